package io.quillon.harrow;

import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;

/**
 * The ad service. A load answers "loaded" or "failed to load" after its
 * latency (or never, as the script's silence says); a show of a loaded ad
 * plays the script's callback order (showed, then rewarded and closed in
 * either order, or closed alone), fails, or stays silent; a show with nothing
 * loaded fails. Any callback may come twice, and ad type texts come in the
 * script's letter case. The banner loads and shows in one step.
 */
public final class Ads {
  private final Plugin plugin;
  private final Map<String, Boolean> loaded = new HashMap<>();
  private int impressions;

  Ads(Plugin plugin) {
    this.plugin = plugin;
  }

  public void showBannerAd() {
    plugin.enter("showBannerAd");
    load("banner");
  }

  public void hideBannerAd() {
    plugin.enter("hideBannerAd");
    synchronized (loaded) {
      loaded.put("banner", false);
    }
    plugin.log('I', "Ads", "banner hidden");
  }

  public void loadInterstitialAd() {
    plugin.enter("loadInterstitialAd");
    load("interstitial");
  }

  public void showInterstitialAd(String placement) {
    plugin.enter("showInterstitialAd");
    show("interstitial", placement);
  }

  public void loadRewardedAd() {
    plugin.enter("loadRewardedAd");
    load("rewarded");
  }

  public void showRewardedAd(String placement) {
    plugin.enter("showRewardedAd");
    show("rewarded", placement);
  }

  public void loadRewarditialAd() {
    plugin.enter("loadRewarditialAd");
    load("rewarditial");
  }

  public void showRewarditialAd(String placement) {
    plugin.enter("showRewarditialAd");
    show("rewarditial", placement);
  }

  public void showAdMobDebugger() {
    plugin.enter("showAdMobDebugger");
    plugin.log('I', "Ads", "the AdMob debugger has no desktop screen");
  }

  public void showMaxDebugger() {
    plugin.enter("showMaxDebugger");
    plugin.log('I', "Ads", "the MAX debugger has no desktop screen");
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.Ads";
  }

  private void load(String type) {
    Script.Ad ad = plugin.script.ads.get(type);
    String text = typeText(ad, type);
    if (plugin.nextDouble() < ad.silence) {
      plugin.log('W', "Ads", type + " load gets no answer, as the script says");
      return;
    }
    boolean filled = plugin.nextDouble() < ad.fill;
    double latency = plugin.draw(ad.latency);
    plugin.log('I', "Ads", "loading " + type);
    synchronized (loaded) {
      loaded.put(type, false);
    }
    // The ad is ready from its answer on, not before.
    Plugin.Flow flow = plugin.flow().after(latency, new Runnable() {
      @Override
      public void run() {
        synchronized (loaded) {
          loaded.put(type, filled);
        }
      }
    });
    send(flow, ad, filled ? "OnAdLoaded" : "OnAdFailedToLoad", text);
    if (filled && type.equals("banner")) send(flow, ad, "OnAdShowed", showReport(text));
    flow.start();
  }

  private void show(String type, String placement) {
    Script.Ad ad = plugin.script.ads.get(type);
    String text = typeText(ad, type);
    boolean ready;
    synchronized (loaded) {
      ready = Boolean.TRUE.equals(loaded.get(type));
      loaded.put(type, false);
    }
    Plugin.Flow flow = plugin.flow();
    if (!ready) {
      plugin.log('W', "Ads", "show of " + type + " for " + placement + " with nothing loaded");
      send(flow, ad, "OnAdFailedToShow", failure(text, "No " + type + " ad is loaded"));
      flow.start();
      return;
    }
    String outcome = plugin.draw(ad.show);
    plugin.log('I', "Ads", "showing " + type + " for " + placement + ": " + outcome);
    switch (outcome) {
      case "fail":
        send(flow, ad, "OnAdFailedToShow", failure(text, "The ad network could not show the ad"));
        break;
      case "silent":
        return;
      default:
        send(flow, ad, "OnAdShowed", showReport(text));
        if (outcome.equals("rewarded-closed")) send(flow, ad, "OnAdRewarded", text);
        send(flow, ad, "OnAdClosed", text);
        if (outcome.equals("closed-rewarded")) send(flow, ad, "OnAdRewarded", text);
    }
    flow.start();
  }

  private void send(Plugin.Flow flow, Script.Ad ad, String method, String text) {
    flow.then(method, text);
    if (plugin.nextDouble() < ad.duplicates) flow.then(method, text);
  }

  private String showReport(String typeText) {
    Map<String, Object> report = new LinkedHashMap<>();
    report.put("format", typeText);
    report.put("network", "desktop");
    synchronized (loaded) {
      report.put("response_id", "desktop-" + (++impressions));
    }
    return Json.write(report);
  }

  private static String failure(String typeText, String reason) {
    Map<String, Object> report = new LinkedHashMap<>();
    report.put("format", typeText);
    report.put("reason", reason);
    return Json.write(report);
  }

  private String typeText(Script.Ad ad, String type) {
    switch (plugin.draw(ad.typeText)) {
      case "upper": return type.toUpperCase(Locale.ROOT);
      case "title": return Character.toUpperCase(type.charAt(0)) + type.substring(1);
      default: return type;
    }
  }
}
