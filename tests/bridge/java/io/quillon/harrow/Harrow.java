package io.quillon.harrow;

/** A test build of the plugin's main object that lacks getRateApp. */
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

  public Object getSharing() {
    return plugin.sharing;
  }

  public Object getPrivacy() {
    return plugin.privacy;
  }

  public void close() {
    plugin.close();
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.Harrow (without getRateApp)";
  }
}
