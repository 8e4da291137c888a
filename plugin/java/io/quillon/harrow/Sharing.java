package io.quillon.harrow;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.LinkedHashMap;
import java.util.Map;

/** Sharing: each share is one JSON line in "harrow/shares.jsonl" (a shared file's path is recorded, not opened). */
public final class Sharing {
  static final String FILE = "shares.jsonl";

  private final Plugin plugin;

  Sharing(Plugin plugin) {
    this.plugin = plugin;
  }

  public void shareText(String text) {
    plugin.enter("shareText");
    Map<String, Object> line = line("shareText");
    line.put("text", text);
    append(line);
  }

  public void shareFile(String path, String text) {
    plugin.enter("shareFile");
    Map<String, Object> line = line("shareFile");
    line.put("path", path);
    line.put("text", text);
    boolean exists;
    try {
      exists = path != null && Files.isRegularFile(Paths.get(path));
    } catch (java.nio.file.InvalidPathException e) {
      exists = false;
    }
    line.put("exists", exists);
    append(line);
  }

  public void shareLog() {
    plugin.enter("shareLog");
    append(line("shareLog"));
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.Sharing";
  }

  private static Map<String, Object> line(String method) {
    Map<String, Object> line = new LinkedHashMap<>();
    line.put("method", method);
    return line;
  }

  private void append(Map<String, Object> line) {
    Path file = plugin.folder.resolve(FILE);
    try {
      DataFiles.appendLine(file, Json.write(line));
      plugin.log('I', "Sharing", "shared: " + line.get("method"));
    } catch (IOException e) {
      plugin.log('W', "Sharing", "can't write " + file + ": " + e.getMessage());
    }
  }
}
