package io.quillon.harrow;

import java.io.IOException;
import java.nio.file.Path;

/**
 * Cloud save: sign-in answers from the script, and one file per name in
 * "harrow/cloud/", written atomically. File names are checked: a name that
 * could leave the folder is an IllegalArgumentException of the call. A save
 * or load before a successful sign-in answers false or the empty text.
 */
public final class PlayServices {
  static final String FOLDER = "cloud";
  static final long MAX_BYTES = 16L << 20;

  private final Plugin plugin;
  private volatile boolean signedIn;
  /** Whether the latest write failed, so the next one that works says saving works again. */
  private boolean failing;

  PlayServices(Plugin plugin) {
    this.plugin = plugin;
  }

  public void signIn() {
    plugin.enter("signIn");
    String answer = plugin.draw(plugin.script.signIn);
    if (answer.equals("silent")) {
      plugin.log('W', "PlayServices", "sign-in gets no answer, as the script says");
      return;
    }
    signedIn = answer.equals("true");
    plugin.log('I', "PlayServices", "signed in: " + signedIn);
    plugin.callback("OnSignInResult", answer);
  }

  public void load(String filename) {
    plugin.enter("load");
    Path file = DataFiles.child(folder(), filename);
    String data = "";
    if (!signedIn) {
      plugin.log('W', "PlayServices", "load of " + filename + " before signing in");
    } else {
      try {
        String text = DataFiles.read(file, MAX_BYTES);
        data = text == null ? "" : text;
      } catch (IOException e) {
        plugin.log('E', "PlayServices", "can't read " + file + ": " + e.getMessage());
      }
    }
    plugin.callback("OnLoadResult", data);
  }

  public void save(String filename, String data, String description) {
    plugin.enter("save");
    Path file = DataFiles.child(folder(), filename);
    String answer = signedIn ? plugin.draw(plugin.script.save) : "false";
    if (!signedIn) plugin.log('W', "PlayServices", "save of " + filename + " before signing in");
    if (answer.equals("silent")) {
      plugin.log('W', "PlayServices", "save of " + filename + " gets no answer, as the script says");
      return;
    }
    if (answer.equals("true") && !write(file, filename, data, description)) answer = "false";
    plugin.callback("OnSaveResult", answer);
  }

  /** One error line per failed write, one line when writing works again after a failure. */
  private synchronized boolean write(Path file, String filename, String data, String description) {
    try {
      DataFiles.writeAtomic(file, data == null ? "" : data);
    } catch (IOException e) {
      plugin.log('E', "PlayServices", "can't write " + file + ": " + e.getMessage());
      failing = true;
      return false;
    }
    plugin.log('I', "PlayServices", "saved " + filename + " (" + description + ")");
    if (failing) plugin.log('I', "PlayServices", "saving works again");
    failing = false;
    return true;
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.PlayServices";
  }

  private Path folder() {
    return plugin.folder.resolve(FOLDER);
  }
}
