package io.quillon.harrow;

/** The store's rating screen: its answer comes from the script. */
public final class RateApp {
  private final Plugin plugin;

  RateApp(Plugin plugin) {
    this.plugin = plugin;
  }

  public void show() {
    plugin.enter("show");
    String answer = plugin.draw(plugin.script.rateApp);
    plugin.log('I', "RateApp", "rating screen answers " + answer);
    if (!answer.equals("silent")) plugin.callback("OnRateAppResult", answer);
  }

  @Override
  public String toString() {
    return "io.quillon.harrow.RateApp";
  }
}
