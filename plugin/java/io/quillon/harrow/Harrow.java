package io.quillon.harrow;

/**
 * The plugin's main object, made with no arguments. Its getters answer the
 * service objects; they are declared to answer Object, the JNI type the
 * game's bridge asks for ("()Ljava/lang/Object;").
 */
public final class Harrow {
  private final Plugin plugin = new Plugin();

  public Object getAd() {
    return plugin.ads;
  }

  public Object getAnalytics() {
    return plugin.analytics;
  }

  public Object getRemoteConfig() {
    return plugin.remoteConfig;
  }

  public Object getPlayServices() {
    return plugin.playServices;
  }

  public Object getRateApp() {
    return plugin.rateApp;
  }

  public Object getSharing() {
    return plugin.sharing;
  }

  public Object getPrivacy() {
    return plugin.privacy;
  }

  /**
   * The desktop's own: no callback of this object is sent after it returns.
   * A run's end calls it, so a later run in the same VM hears only its own plugin.
   */
  public void close() {
    plugin.close();
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.Harrow";
  }
}
