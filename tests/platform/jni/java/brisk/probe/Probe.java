package brisk.probe;

import brisk.platform.NativeMessages;

/** What the JNI layer's tests call: plain answers, a failure, and messages sent from Java threads. */
public final class Probe {
  public String echo(String text) {
    return text;
  }

  public String describe(String text, long number, boolean flag) {
    return text + "|" + number + "|" + flag;
  }

  public boolean negate(boolean flag) {
    return !flag;
  }

  public Object self() {
    return this;
  }

  public String nothing() {
    return null;
  }

  public void fail(String message) {
    throw new IllegalStateException(message);
  }

  public static String twice(String text) {
    return text + text;
  }

  public String currentThreadName() {
    return Thread.currentThread().getName();
  }

  /** How many live threads carry this name. */
  public static String liveThreads(String name) {
    int count = 0;
    for (Thread t : Thread.getAllStackTraces().keySet()) {
      if (t.getName().equals(name) && t.isAlive()) count++;
    }
    return Integer.toString(count);
  }

  /** Sends {@code count} messages "0", "1", ... to the object from a new Java thread. */
  public void sendFromThread(String objectName, String method, long count) {
    Thread t = new Thread(() -> {
      for (long i = 0; i < count; i++) NativeMessages.send(objectName, method, Long.toString(i));
    }, "probe-sender");
    t.setDaemon(true);
    t.start();
  }

  @Override
  public String toString() {
    return "a probe";
  }
}
