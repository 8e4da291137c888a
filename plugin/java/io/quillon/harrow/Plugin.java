package io.quillon.harrow;

import brisk.platform.NativeMessages;
import java.io.IOException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Random;
import java.util.concurrent.RejectedExecutionException;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.ThreadFactory;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * What the services of one plugin object share: the settings it was made
 * with, the fault script, the seeded random source, the threads that deliver
 * callbacks, and the way back to the game. Nothing here outlives its plugin
 * object: a new one starts from its files and its script alone.
 *
 * Settings (Java system properties, read when the plugin object is made):
 * "harrow.dataDir" the game's data folder (required; the plugin's files go
 * to its "harrow" folder), "harrow.script" a fault script file (optional),
 * "harrow.seed" the seed when the script names none (default 1).
 */
final class Plugin {
  static final String RECEIVER = "Harrow";
  static final long MAX_SCRIPT_BYTES = 1L << 20;

  final Path folder;
  final Script script;
  private final Random random;
  private final ScheduledExecutorService timers;
  private volatile boolean closed;

  final Ads ads;
  final Analytics analytics;
  final RemoteConfig remoteConfig;
  final PlayServices playServices;
  final RateApp rateApp;
  final Sharing sharing;
  final Privacy privacy;

  Plugin() {
    String dataDir = System.getProperty("harrow.dataDir");
    if (dataDir == null || dataDir.isEmpty()) throw new IllegalStateException("harrow.dataDir is not set");
    folder = Paths.get(dataDir).toAbsolutePath().normalize().resolve("harrow");
    script = readScript(System.getProperty("harrow.script"));
    long seed = script.seed != null ? script.seed : parseSeed(System.getProperty("harrow.seed"));
    random = new Random(seed);
    ScheduledThreadPoolExecutor pool = new ScheduledThreadPoolExecutor(2, new CallbackThreads());
    pool.setRemoveOnCancelPolicy(true);
    timers = pool;
    ads = new Ads(this);
    analytics = new Analytics(this);
    remoteConfig = new RemoteConfig(this);
    playServices = new PlayServices(this);
    rateApp = new RateApp(this);
    sharing = new Sharing(this);
    privacy = new Privacy(this);
    for (String problem : script.problems) log('W', "Script", problem);
    String scriptFile = System.getProperty("harrow.script", "");
    log('I', "Harrow", "desktop plugin ready: files in " + folder + ", seed " + seed
        + (scriptFile.isEmpty() ? ", no script" : ", script " + scriptFile));
  }

  private static Script readScript(String file) {
    if (file == null || file.isEmpty()) return new Script();
    try {
      String text = DataFiles.read(Paths.get(file), MAX_SCRIPT_BYTES);
      if (text == null) throw new IllegalArgumentException("the plugin script " + file + " does not exist");
      return Script.parse(text);
    } catch (IOException e) {
      throw new IllegalArgumentException("the plugin script can't be read: " + e.getMessage(), e);
    } catch (IllegalArgumentException e) {
      throw new IllegalArgumentException("the plugin script " + file + ": " + e.getMessage(), e);
    }
  }

  private static long parseSeed(String text) {
    if (text == null || text.isEmpty()) return 1;
    try {
      return Long.parseLong(text);
    } catch (NumberFormatException e) {
      throw new IllegalArgumentException("harrow.seed is not a whole number: " + text, e);
    }
  }

  /** Throws when the script makes {@code method} fail, as a broken service would. */
  void enter(String method) {
    if (script.throwsIn(method)) {
      log('E', "Harrow", method + " fails as the script says");
      throw new IllegalStateException("scripted failure of " + method);
    }
  }

  synchronized double nextDouble() {
    return random.nextDouble();
  }

  synchronized String draw(Script.Choice choice) {
    return choice.draw(random);
  }

  synchronized double draw(Script.Range range) {
    return range.draw(random);
  }

  /** A new sequence of callbacks, sent in order from the plugin's threads. */
  Flow flow() {
    return new Flow();
  }

  /** One callback after the script's callback delay. */
  void callback(String method, String text) {
    flow().then(method, text).start();
  }

  /** A line of the plugin's log, sent back to the game at once: "I", "W" or "E", the area, the text. */
  void log(char level, String area, String text) {
    send("OnLogReceived", level + " " + area + ": " + text);
  }

  void close() {
    closed = true;
    timers.shutdownNow();
    try {
      timers.awaitTermination(2, TimeUnit.SECONDS);
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  private void send(String method, String text) {
    if (!closed) NativeMessages.send(RECEIVER, method, text);
  }

  /**
   * The plugin's own threads, which never keep the process alive. (Classes
   * rather than lambdas here and below: the VM's first lambda costs a start-up.)
   */
  private static final class CallbackThreads implements ThreadFactory {
    private final AtomicInteger count = new AtomicInteger();

    @Override
    public Thread newThread(Runnable run) {
      Thread t = new Thread(run, "harrow-callbacks-" + count.incrementAndGet());
      t.setDaemon(true);
      return t;
    }
  }

  /**
   * Callbacks that must arrive in order (loaded, then showed, rewarded and
   * closed): each step waits its delay after the one before, on the plugin's threads.
   */
  final class Flow {
    private final List<Runnable> steps = new ArrayList<>();
    private final List<Double> delays = new ArrayList<>();

    /** A callback after the script's callback delay. */
    Flow then(String method, String text) {
      return after(draw(script.callbackDelay), new Runnable() {
        @Override
        public void run() {
          send(method, text);
        }
      });
    }

    /** Any step, {@code seconds} after the one before. */
    Flow after(double seconds, Runnable step) {
      steps.add(step);
      delays.add(seconds);
      return this;
    }

    void start() {
      step(0);
    }

    private void step(int index) {
      if (index >= steps.size() || closed) return;
      try {
        timers.schedule(new Runnable() {
          @Override
          public void run() {
            if (closed) return;
            steps.get(index).run();
            step(index + 1);
          }
        }, Math.round(delays.get(index) * 1e6), TimeUnit.MICROSECONDS);
      } catch (RejectedExecutionException afterClose) {
        // closed meanwhile: nothing more is sent
      }
    }
  }
}
