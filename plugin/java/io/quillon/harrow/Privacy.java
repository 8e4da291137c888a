package io.quillon.harrow;

import java.io.IOException;
import java.nio.file.Path;

/** GDPR consent: whether it is required comes from the script; the player's answer is kept in "harrow/consent.json". */
public final class Privacy {
  static final String FILE = "consent.json";

  private final Plugin plugin;

  Privacy(Plugin plugin) {
    this.plugin = plugin;
  }

  public String isGdprConsentRequired() {
    plugin.enter("isGdprConsentRequired");
    return plugin.script.consent;
  }

  public void setGdprConsent(boolean accepted) {
    plugin.enter("setGdprConsent");
    Path file = plugin.folder.resolve(FILE);
    try {
      DataFiles.writeAtomic(file, "{\"accepted\":" + accepted + "}\n");
      plugin.log('I', "Privacy", "consent " + (accepted ? "given" : "refused"));
    } catch (IOException e) {
      plugin.log('W', "Privacy", "can't write " + file + ": " + e.getMessage());
    }
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.Privacy";
  }
}
