package io.quillon.harrow;

import java.io.IOException;
import java.nio.file.Path;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The analytics service: every call is one JSON line in
 * "harrow/analytics.jsonl", for example
 * {"method":"logEvent","providers":"firebase","event":"app_loading_open","params":{}}.
 * Event parameters that are not JSON are kept as "paramsText". Any thread
 * may call (the game reports logged errors from where they happen).
 */
public final class Analytics {
  static final String FILE = "analytics.jsonl";

  private final Plugin plugin;
  /** Lines lost since the journal last took one; the first of them is logged, the rest only counted. */
  private long lost;

  Analytics(Plugin plugin) {
    this.plugin = plugin;
  }

  public void setUserProperty(String key, String value) {
    plugin.enter("setUserProperty");
    Map<String, Object> line = line("setUserProperty");
    line.put("key", key);
    line.put("value", value);
    append(line);
  }

  public void earnResource(String currency, long value, String item) {
    plugin.enter("earnResource");
    append(resource("earnResource", currency, value, item));
  }

  public void spendResource(String currency, long value, String item) {
    plugin.enter("spendResource");
    append(resource("spendResource", currency, value, item));
  }

  public void adShowRequest(String adType, String placement) {
    plugin.enter("adShowRequest");
    append(ad("adShowRequest", adType, placement));
  }

  public void adShowSuccess(String adType, String placement) {
    plugin.enter("adShowSuccess");
    append(ad("adShowSuccess", adType, placement));
  }

  public void adShowFailed(String adType, String placement, String reason) {
    plugin.enter("adShowFailed");
    Map<String, Object> line = ad("adShowFailed", adType, placement);
    line.put("reason", reason);
    append(line);
  }

  public void logEvent(String providers, String eventName, String jsonParams) {
    plugin.enter("logEvent");
    Map<String, Object> line = line("logEvent");
    line.put("providers", providers);
    line.put("event", eventName);
    try {
      line.put("params", Json.parse(jsonParams == null ? "" : jsonParams));
    } catch (IllegalArgumentException notJson) {
      line.put("paramsText", jsonParams);
    }
    append(line);
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.Analytics";
  }

  private static Map<String, Object> line(String method) {
    Map<String, Object> line = new LinkedHashMap<>();
    line.put("method", method);
    return line;
  }

  private static Map<String, Object> resource(String method, String currency, long value, String item) {
    Map<String, Object> line = line(method);
    line.put("currency", currency);
    line.put("value", value);
    line.put("item", item);
    return line;
  }

  private static Map<String, Object> ad(String method, String adType, String placement) {
    Map<String, Object> line = line(method);
    line.put("adType", adType);
    line.put("placement", placement);
    return line;
  }

  /**
   * Events come many a second, so a disk that keeps failing is told once,
   * and once more when lines are written again, with how many were lost.
   */
  private void append(Map<String, Object> line) {
    Path file = plugin.folder.resolve(FILE);
    String text = Json.write(line);
    synchronized (this) {
      try {
        DataFiles.appendLine(file, text);
      } catch (IOException e) {
        if (lost++ == 0) plugin.log('E', "Analytics", "can't write " + file + ": " + e.getMessage());
        return;
      }
      if (lost > 0) plugin.log('I', "Analytics", "writing works again; " + lost + " line(s) lost");
      lost = 0;
    }
  }
}
