package io.quillon.harrow;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Collections;
import java.util.List;
import java.util.Map;

/**
 * Remote configuration from "harrow/remote_config.json", a JSON object read
 * again at each fetch. A missing file is an empty configuration; a file that
 * is not a JSON object (or too large) fails the fetch and keeps the values
 * of the last good one. Values answer as text: texts as they are, numbers and
 * booleans as written, objects and arrays as their JSON.
 */
public final class RemoteConfig {
  static final String FILE = "remote_config.json";
  static final long MAX_BYTES = 1L << 20;

  private final Plugin plugin;
  private volatile Map<String, Object> values = Collections.emptyMap();

  RemoteConfig(Plugin plugin) {
    this.plugin = plugin;
  }

  public void fetchRemoteConfig() {
    plugin.enter("fetchRemoteConfig");
    String outcome = plugin.draw(plugin.script.remoteConfig);
    if (outcome.equals("silent")) {
      plugin.log('W', "RemoteConfig", "fetch gets no answer, as the script says");
      return;
    }
    if (outcome.equals("fail")) {
      plugin.callback("OnRemoteConfigFetchFailed", "The script fails this fetch");
      return;
    }
    Path file = plugin.folder.resolve(FILE);
    try {
      String text = DataFiles.read(file, MAX_BYTES);
      Object parsed = text == null ? Collections.emptyMap() : Json.parse(text);
      if (!(parsed instanceof Map)) throw new IllegalArgumentException("not a JSON object");
      @SuppressWarnings("unchecked")
      Map<String, Object> fetched = (Map<String, Object>) parsed;
      values = fetched;
      plugin.log('I', "RemoteConfig", "fetched " + fetched.size() + " value(s)");
      plugin.callback("OnRemoteConfigFetched", Json.write(fetched));
    } catch (IOException | IllegalArgumentException e) {
      plugin.log('W', "RemoteConfig", "can't read " + file + ": " + e.getMessage());
      plugin.callback("OnRemoteConfigFetchFailed", "Can't read " + file + ": " + e.getMessage());
    }
  }

  public String getRemoteConfigValue(String key, String defaultValue) {
    plugin.enter("getRemoteConfigValue");
    Object v = values.get(key);
    if (v == null) return defaultValue;
    if (v instanceof String) return (String) v;
    if (v instanceof Double) return Json.numberText((Double) v);
    if (v instanceof Map || v instanceof List) return Json.write(v);
    return v.toString();
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.RemoteConfig";
  }
}
