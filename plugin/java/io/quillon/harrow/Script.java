package io.quillon.harrow;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;

/**
 * The fault script: what the desktop plugin answers, how late, and which
 * faults it plays (docs/plugin-script.md has the format). Every choice is
 * drawn from one seeded random source when the call comes in, so the same
 * calls under the same seed get the same answers. A member of the wrong
 * kind, or one the plugin does not know, is a problem (logged as a warning)
 * and its default stays in force.
 */
final class Script {
  static final List<String> AD_TYPES = Arrays.asList("banner", "interstitial", "rewarded", "rewarditial");
  static final List<String> SHOW_OUTCOMES = Arrays.asList("rewarded-closed", "closed-rewarded", "closed", "fail", "silent");
  static final List<String> TYPE_TEXTS = Arrays.asList("lower", "upper", "title");
  static final List<String> ANSWERS = Arrays.asList("true", "false", "silent");
  static final List<String> FETCH_OUTCOMES = Arrays.asList("ok", "fail", "silent");

  /** Seconds: a fixed number or a range drawn evenly. */
  static final class Range {
    final double min, max;

    Range(double min, double max) {
      this.min = min;
      this.max = max;
    }

    double draw(Random random) {
      return max > min ? min + random.nextDouble() * (max - min) : min;
    }
  }

  /** One outcome, fixed or drawn by weight. */
  static final class Choice {
    final Map<String, Double> weights;

    Choice(Map<String, Double> weights) {
      this.weights = weights;
    }

    static Choice of(String outcome) {
      return new Choice(Collections.singletonMap(outcome, 1.0));
    }

    String draw(Random random) {
      double total = 0;
      for (double w : weights.values()) total += w;
      double at = random.nextDouble() * total;
      String last = null;
      for (Map.Entry<String, Double> e : weights.entrySet()) {
        if (e.getValue() <= 0) continue;
        last = e.getKey();
        if (at < e.getValue()) return last;
        at -= e.getValue();
      }
      return last;
    }
  }

  /** The behaviour of one ad type. */
  static final class Ad {
    double fill = 1;
    Range latency = new Range(0.1, 0.3);
    double silence = 0;
    Choice show;
    double duplicates = 0;
    Choice typeText = Choice.of("lower");

    Ad(String type) {
      show = Choice.of(type.equals("rewarded") || type.equals("rewarditial") ? "rewarded-closed" : "closed");
    }
  }

  Long seed;
  Range callbackDelay = new Range(0.01, 0.03);
  final Map<String, Ad> ads = new LinkedHashMap<>();
  Choice signIn = Choice.of("true");
  Choice save = Choice.of("true");
  Choice remoteConfig = Choice.of("ok");
  Choice rateApp = Choice.of("true");
  String consent = "NotRequired";
  final List<String> throwing = new ArrayList<>();
  final List<String> problems = new ArrayList<>();

  Script() {
    for (String type : AD_TYPES) ads.put(type, new Ad(type));
  }

  /** The script in {@code text}; a text that is not a JSON object is an IllegalArgumentException. */
  static Script parse(String text) {
    Object root = Json.parse(text);
    if (!(root instanceof Map)) throw new IllegalArgumentException("the script is not a JSON object");
    Script s = new Script();
    s.read(asMap(root));
    return s;
  }

  boolean throwsIn(String method) {
    return throwing.contains(method);
  }

  private void read(Map<String, Object> root) {
    for (Map.Entry<String, Object> e : root.entrySet()) {
      String key = e.getKey();
      Object v = e.getValue();
      switch (key) {
        case "seed":
          if (v instanceof Long) seed = (Long) v;
          else problem(key, "a whole number");
          break;
        case "callbackDelay": callbackDelay = range(key, v, callbackDelay); break;
        case "ads": readAds(v); break;
        case "signIn": signIn = choice(key, v, ANSWERS, signIn); break;
        case "save": save = choice(key, v, ANSWERS, save); break;
        case "remoteConfig": remoteConfig = choice(key, v, FETCH_OUTCOMES, remoteConfig); break;
        case "rateApp": rateApp = choice(key, v, ANSWERS, rateApp); break;
        case "consent":
          if (v instanceof String) consent = (String) v;
          else problem(key, "a text");
          break;
        case "throws":
          if (v instanceof List) {
            for (Object m : (List<?>) v) {
              if (m instanceof String) throwing.add((String) m);
              else problem(key, "a list of method names");
            }
          } else {
            problem(key, "a list of method names");
          }
          break;
        default: problems.add("unknown member \"" + key + "\"");
      }
    }
  }

  private void readAds(Object v) {
    if (!(v instanceof Map)) {
      problem("ads", "an object");
      return;
    }
    Map<String, Object> all = asMap(v);
    // "all" first, so a type's own members win whatever the order in the file.
    if (all.containsKey("all")) {
      for (String type : AD_TYPES) readAd("ads.all", all.get("all"), ads.get(type), type);
    }
    for (Map.Entry<String, Object> e : all.entrySet()) {
      if (e.getKey().equals("all")) continue;
      Ad ad = ads.get(e.getKey());
      if (ad == null) problems.add("unknown ad type \"" + e.getKey() + "\" in \"ads\"");
      else readAd("ads." + e.getKey(), e.getValue(), ad, e.getKey());
    }
  }

  private void readAd(String where, Object v, Ad ad, String type) {
    if (!(v instanceof Map)) {
      problem(where, "an object");
      return;
    }
    for (Map.Entry<String, Object> e : asMap(v).entrySet()) {
      String key = where + "." + e.getKey();
      Object m = e.getValue();
      switch (e.getKey()) {
        case "fill": ad.fill = chance(key, m, ad.fill); break;
        case "latency": ad.latency = range(key, m, ad.latency); break;
        case "silence": ad.silence = chance(key, m, ad.silence); break;
        case "show": ad.show = choice(key, m, SHOW_OUTCOMES, ad.show); break;
        case "duplicates": ad.duplicates = chance(key, m, ad.duplicates); break;
        case "typeText": ad.typeText = choice(key, m, TYPE_TEXTS, ad.typeText); break;
        default: problems.add("unknown member \"" + key + "\"");
      }
    }
  }

  private double chance(String key, Object v, double fallback) {
    if (v instanceof Number) {
      double d = ((Number) v).doubleValue();
      if (d >= 0 && d <= 1) return d;
    }
    problem(key, "a chance from 0 to 1");
    return fallback;
  }

  private Range range(String key, Object v, Range fallback) {
    if (v instanceof Number && seconds(v)) {
      double d = ((Number) v).doubleValue();
      return new Range(d, d);
    }
    if (v instanceof List && ((List<?>) v).size() == 2) {
      Object a = ((List<?>) v).get(0), b = ((List<?>) v).get(1);
      if (seconds(a) && seconds(b) && ((Number) a).doubleValue() <= ((Number) b).doubleValue())
        return new Range(((Number) a).doubleValue(), ((Number) b).doubleValue());
    }
    problem(key, "seconds from 0 to 60, or [min, max]");
    return fallback;
  }

  private static boolean seconds(Object v) {
    if (!(v instanceof Number)) return false;
    double d = ((Number) v).doubleValue();
    return d >= 0 && d <= 60;
  }

  private Choice choice(String key, Object v, List<String> outcomes, Choice fallback) {
    String fixed = v instanceof Boolean ? v.toString() : v instanceof String ? (String) v : null;
    if (fixed != null) {
      if (outcomes.contains(fixed)) return Choice.of(fixed);
      problem(key, "one of " + outcomes);
      return fallback;
    }
    if (v instanceof Map) {
      Map<String, Double> weights = new LinkedHashMap<>();
      double total = 0;
      for (Map.Entry<String, Object> e : asMap(v).entrySet()) {
        if (!outcomes.contains(e.getKey()) || !(e.getValue() instanceof Number)
            || ((Number) e.getValue()).doubleValue() < 0) {
          problem(key, "weights (numbers from 0) of " + outcomes);
          return fallback;
        }
        double w = ((Number) e.getValue()).doubleValue();
        weights.put(e.getKey(), w);
        total += w;
      }
      if (total > 0) return new Choice(weights);
    }
    problem(key, "one of " + outcomes + " or weights of them");
    return fallback;
  }

  private void problem(String key, String wanted) {
    problems.add("\"" + key + "\" should be " + wanted + "; its default stays");
  }

  @SuppressWarnings("unchecked")
  private static Map<String, Object> asMap(Object v) {
    return (Map<String, Object>) v;
  }
}
