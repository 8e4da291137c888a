package brisk.platform;

/**
 * The way Java code reaches the game: one message (a scene object's name, a
 * method name and one text) delivered to that object's receiver. Any thread
 * may call it; the receiver runs on the calling thread and only queues work
 * for the game's main thread.
 */
public final class NativeMessages {
  private NativeMessages() {}

  /** Delivers {@code text} to {@code methodName} of the scene object named {@code objectName}. */
  public static native void send(String objectName, String methodName, String text);
}
