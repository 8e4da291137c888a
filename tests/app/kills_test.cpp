// Kills at every screen: the game executable plays with the bot over one data
// folder, is killed (SIGKILL, from inside at a chosen frame or just before a
// chosen file change from that frame on, so kills land inside saves too) and
// is started again on the same folder, many times over. After every restart
// what was saved is read back through the game itself (a short run's state
// summary) and held against what was saved before:
//
//  - every file reads (no file moved aside, no read problem, the run ends well);
//  - the level never goes back and no hero is lost;
//  - keys never go down without a chest opened for each, and no more come
//    than the levels won can give;
//  - gems never go down by more than the heroes bought cost, and never rise
//    without a level won or a chest opened;
//  - a chest's hero comes only with a chest opened.
//
// Each chain ends with a run that is not killed; its summary must account for
// the bot's own chests, purchases and the saved counters exactly, and its
// gems for what the analytics record says it earned and spent. (Within a
// killed run that record is no ledger: it sends currency events in batches,
// and a kill drops the batch not yet sent.)
//
// The suite runs a seeded handful; scripts/kills runs many on every core
// (BRISK_KILLS=N, BRISK_KILLS_JOBS, BRISK_KILLS_SEED, BRISK_KILLS_PER_CHAIN;
// BRISK_KILLS_KEEP=DIR keeps the folders of chains that went wrong) and
// prints a "[kills]" line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/records/json.h"
#include "support/brisk_program.h"
#include "support/engine_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using testing_support::kBrisk;
const fs::path kConfig = fs::path(BRISK_SOURCE_DIR) / "assets/Configs/Config.json";

// Runs the game with `args`, its output into `log`, and BRISK_TEST_KILL_AT
// set to `killAt` when not empty. Returns the wait status.
int RunGame(const std::vector<std::string>& args, const fs::path& log, const std::string& killAt) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("BRISK_TEST_KILL_AT=", 0) != 0) env.emplace_back(*e);
  if (!killAt.empty()) env.push_back("BRISK_TEST_KILL_AT=" + killAt);
  std::vector<char*> argv{const_cast<char*>(kBrisk.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kBrisk.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the game reads back from a data folder.
struct Saved {
  int level = 1, gems = 0, keys = 0, chests = 0;
  std::set<int> owned{0};
};

// The shop's facts the checks need: the price of each gem set and the most
// keys a won level can give.
struct Rules {
  std::vector<int> prices;
  std::vector<bool> byGems;
  int keysPerWin = 1;
  int setSize = 9;

  static Rules Read() {
    Rules r;
    const platform::Json config = platform::Json::parse(std::ifstream(kConfig), nullptr, false);
    const platform::Json* shop = nullptr;
    const platform::Json* ends = nullptr;
    // Found wherever the configuration nests them.
    std::function<void(const platform::Json&)> find = [&](const platform::Json& j) {
      if (!j.is_object()) return;
      if (j.contains("herosPrices")) shop = &j;
      if (j.contains("levelEnds")) ends = &j["levelEnds"];
      for (const auto& [k, v] : j.items()) find(v);
    };
    find(config);
    if (shop) r.prices = (*shop)["herosPrices"].get<std::vector<int>>();
    if (ends && (*ends).contains("chanceKeys")) r.keysPerWin = std::max(1, (*ends)["chanceKeys"].value("z", 1));
    // The first set is sold for gems, the second comes from chests (the heroes' content).
    r.byGems = {true, false};
    return r;
  }
  bool BoughtWithGems(int hero) const {
    const std::size_t set = static_cast<std::size_t>(hero / setSize);
    return set < byGems.size() && byGems[set];
  }
  int PriceOf(int hero) const {
    const std::size_t set = static_cast<std::size_t>(hero / setSize);
    return set < prices.size() ? prices[set] : 0;
  }
};

struct Check {
  std::string problem;  // empty: all held
  Saved saved;
  platform::Json summary;
};

// Starts the game on the folder for two seconds (its start-up done), as a
// player reopening it would, and reads what it found from its summary.
Check ReadBack(const fs::path& work, const fs::path& data) {
  Check c;
  const fs::path state = work / "check.json", log = work / "check.log";
  fs::remove(state);
  const int status = RunGame({"--headless", "--frames", "120", "--data-dir", data.string(), "--state-out", state.string()},
                             log, "");
  const std::string text = ReadText(log);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    c.problem = "the game did not start cleanly (status " + std::to_string(status) + ")";
    return c;
  }
  if (text.find("Can't read file") != std::string::npos) {
    c.problem = "a file did not read: " + text.substr(text.find("Can't read file"), 200);
    return c;
  }
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(data, ec))
    if (entry.path().extension() == ".bad") {
      c.problem = "a file was moved aside: " + entry.path().filename().string();
      return c;
    }
  c.summary = platform::Json::parse(std::ifstream(state), nullptr, false);
  if (!c.summary.is_object() || !c.summary.contains("profile") || !c.summary.contains("game")) {
    c.problem = "no summary";
    return c;
  }
  const auto& profile = c.summary["profile"];
  const auto& heroes = c.summary["game"]["heroes"];
  c.saved.level = profile.value("level", 0);
  c.saved.gems = profile.value("gems", 0);
  c.saved.keys = profile.value("keys", 0);
  c.saved.chests = heroes.value("chestsOpened", 0);
  c.saved.owned.clear();
  for (int h : heroes["owned"].get<std::vector<int>>()) c.saved.owned.insert(h);
  return c;
}

// The problems between what was saved before a kill and what reads after it.
std::string Compare(const Rules& rules, const Saved& before, const Saved& after) {
  std::ostringstream why;
  const int won = after.level - before.level;
  const int opened = after.chests - before.chests;
  if (won < 0) why << "the level went back from " << before.level << " to " << after.level << "; ";
  if (opened < 0) why << "the chest count went back from " << before.chests << " to " << after.chests << "; ";
  int spent = 0, fromChests = 0;
  for (int h : before.owned)
    if (!after.owned.count(h)) why << "hero " << h << " was lost; ";
  for (int h : after.owned)
    if (!before.owned.count(h)) {
      if (rules.BoughtWithGems(h)) spent += rules.PriceOf(h);
      else ++fromChests;
    }
  // Each chest opened spent a key; the rest came with levels won.
  const int keysEarned = after.keys - before.keys + std::max(opened, 0);
  if (keysEarned < 0)
    why << "keys went from " << before.keys << " to " << after.keys << " with " << opened << " chest(s) opened; ";
  if (keysEarned > std::max(won, 0) * rules.keysPerWin)
    why << keysEarned << " key(s) came with " << won << " level(s) won; ";
  if (after.gems < before.gems - spent)
    why << "gems went from " << before.gems << " to " << after.gems << " with " << spent << " spent; ";
  if (after.gems > before.gems - spent && won <= 0 && opened <= 0)
    why << "gems rose from " << before.gems << " to " << after.gems << " with no level won and no chest opened; ";
  if (fromChests > std::max(opened, 0)) why << fromChests << " chest hero(es) with " << opened << " chest(s) opened; ";
  return why.str();
}

// Where a kill landed: the screen on top, as the game's last line names it
// ("[kill] frame N on SCREEN ...").
std::string ScreenOf(const std::string& log) {
  const auto at = log.rfind("[kill] frame ");
  if (at == std::string::npos) return "unknown";
  std::istringstream line(log.substr(at));
  std::string tag, frame, number, on, screen;
  line >> tag >> frame >> number >> on >> screen;
  return screen.empty() ? "unknown" : screen;
}

struct Tally {
  std::mutex mutex;
  std::map<std::string, int> outcomes;  // "recovered" or the first problem's kind
  std::map<std::string, int> screens;   // where the kills landed
  std::vector<std::string> problems;
  int kills = 0, inSaves = 0, purchasesSeen = 0, chestsSeen = 0, winsSeen = 0;
};

struct ChainOptions {
  int kills = 6;
  std::uint32_t seed = 1;
  int maxFrame = 2400;
  int longFrame = 14000;
};

// One data folder, killed `kills` times, then a last run left to finish.
void RunChain(const Rules& rules, const ChainOptions& o, Tally& tally) {
  testing_support::TempDir folder;
  const fs::path data = folder.path() / "data";
  std::mt19937 rng(o.seed);
  Saved before;
  bool fresh = true;
  auto fail = [&](const std::string& kind, const std::string& what) {
    // BRISK_KILLS_KEEP=DIR keeps the folder of a chain that went wrong, for a look.
    if (const char* keep = std::getenv("BRISK_KILLS_KEEP"); keep && *keep) {
      std::error_code ec;
      fs::copy(folder.path(), fs::path(keep) / ("chain-" + std::to_string(o.seed)), fs::copy_options::recursive, ec);
    }
    std::lock_guard lock(tally.mutex);
    ++tally.outcomes[kind];
    if (tally.problems.size() < 20) tally.problems.push_back("chain " + std::to_string(o.seed) + ": " + what);
  };
  for (int k = 0; k < o.kills; ++k) {
    // Two kills in five fall in the first seconds after a start: the menu,
    // the chest room it opens on three keys, the heroes bought there and
    // their rewards; two anywhere in the first levels; one in a long run,
    // whose ninth and tenth levels the bot plays carelessly (the second
    // chance, the pause menu, a loss).
    const int pick = std::uniform_int_distribution<int>(0, 4)(rng);
    const int last = pick < 2 ? 360 : pick < 4 ? o.maxFrame : o.longFrame;
    const int frame = std::uniform_int_distribution<int>(fresh ? 0 : 1, last)(rng);
    // A third of the kills wait for a file change: inside a save.
    const bool inSave = std::uniform_int_distribution<int>(0, 2)(rng) == 0;
    const int change = inSave ? std::uniform_int_distribution<int>(1, 24)(rng) : 0;
    const std::string killAt = std::to_string(frame) + (inSave ? ":" + std::to_string(change) : "");
    const std::string seed = std::to_string(rng() % 100000);
    const fs::path log = folder.path() / "run.log";
    const int status = RunGame({"--headless", "--autoplay", "--seed", seed, "--frames", std::to_string(last + 600),
                                "--data-dir", data.string()},
                               log, killAt);
    const std::string where = ScreenOf(ReadText(log));
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    {
      std::lock_guard lock(tally.mutex);
      ++tally.kills;
      if (inSave) ++tally.inSaves;
      ++tally.screens[killed ? where + (inSave ? " (in a save)" : "") : "not reached"];
    }
    if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
      fail("the killed run failed", "kill " + std::to_string(k) + " at " + killAt + ": status " + std::to_string(status));
      return;
    }
    const Check c = ReadBack(folder.path(), data);
    if (!c.problem.empty()) {
      fail("unreadable after a kill", "kill " + std::to_string(k) + " at " + killAt + " (" + where + "): " + c.problem);
      return;
    }
    const std::string why = Compare(rules, before, c.saved);
    if (!why.empty()) {
      fail("counters wrong after a kill", "kill " + std::to_string(k) + " at " + killAt + " (" + where + "): " + why);
      return;
    }
    {
      std::lock_guard lock(tally.mutex);
      ++tally.outcomes["recovered"];
      tally.winsSeen += c.saved.level - before.level;
      tally.chestsSeen += c.saved.chests - before.chests;
      for (int h : c.saved.owned)
        if (!before.owned.count(h) && rules.BoughtWithGems(h)) ++tally.purchasesSeen;
    }
    before = c.saved;
    fresh = false;
  }
  // The last run ends by itself: what the bot did in it is what was saved,
  // and its gems are what the analytics record says it earned and spent.
  const fs::path events = data / "analytics_events.jsonl";
  std::error_code sizeError;
  const auto recordedBefore = fs::exists(events) ? fs::file_size(events, sizeError) : 0;
  const fs::path state = folder.path() / "last.json";
  const int status = RunGame({"--headless", "--autoplay", "--seed", std::to_string(o.seed), "--frames",
                              std::to_string(o.maxFrame), "--data-dir", data.string(), "--state-out", state.string()},
                             folder.path() / "last.log", "");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fail("the last run failed", "status " + std::to_string(status));
    return;
  }
  const platform::Json run = platform::Json::parse(std::ifstream(state), nullptr, false);
  const Check c = ReadBack(folder.path(), data);
  if (!c.problem.empty() || !run.is_object()) {
    fail("unreadable after the last run", c.problem);
    return;
  }
  std::ostringstream why;
  why << Compare(rules, before, c.saved);
  const auto& bot = run["autoplay"];
  const int chests = bot.value("chests", 0), purchases = bot.value("purchases", 0);
  if (c.saved.chests - before.chests != chests)
    why << "the bot opened " << chests << " chest(s), the count moved " << c.saved.chests - before.chests << "; ";
  int bought = 0;
  for (int h : c.saved.owned)
    if (!before.owned.count(h) && rules.BoughtWithGems(h)) ++bought;
  if (bought != purchases) why << "the bot bought " << purchases << " hero(es), " << bought << " came; ";
  if (run["profile"].value("gems", -1) != c.saved.gems || run["profile"].value("keys", -1) != c.saved.keys ||
      run["profile"].value("level", -1) != c.saved.level)
    why << "the run ended with " << run["profile"].dump() << ", the next start read gems " << c.saved.gems << " keys "
        << c.saved.keys << " level " << c.saved.level << "; ";
  const std::string recorded = ReadText(events);
  if (recorded.size() >= recordedBefore) {
    int earned = 0, spentGems = 0;
    std::istringstream lines(recorded.substr(recordedBefore));
    for (std::string line; std::getline(lines, line);) {
      const platform::Json e = platform::Json::parse(line, nullptr, false);
      if (!e.is_object() || !e.contains("params") || e["params"].value("currency", "") != "gems") continue;
      const int value = e["params"].value("value", 0);
      if (e.value("event", "") == "earn_virtual_currency") earned += value;
      if (e.value("event", "") == "spend_virtual_currency") spentGems += value;
    }
    if (c.saved.gems - before.gems != earned - spentGems)
      why << "gems moved " << c.saved.gems - before.gems << ", the analytics record earned " << earned << " and spent "
          << spentGems << "; ";
  } else {
    why << "the analytics record shrank; ";
  }
  if (!why.str().empty()) {
    fail("the last run's accounts differ", why.str());
    return;
  }
  std::lock_guard lock(tally.mutex);
  ++tally.outcomes["last run accounted"];
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST(BriskKills, EveryKillLeavesReadableFilesAndCountersThatAddUp) {
  ASSERT_TRUE(fs::exists(kBrisk)) << kBrisk << " is not built";
  const Rules rules = Rules::Read();
  ASSERT_FALSE(rules.prices.empty()) << "no hero prices in " << kConfig;
  // The suite's sample: a few chains of a few kills each, seeded.
  const int total = EnvInt("BRISK_KILLS", 12);
  const int jobs = std::max(1, EnvInt("BRISK_KILLS_JOBS", 3));
  const std::uint32_t seed = static_cast<std::uint32_t>(EnvInt("BRISK_KILLS_SEED", 7));
  const int perChain = std::max(1, EnvInt("BRISK_KILLS_PER_CHAIN", 6));
  const int chains = (total + perChain - 1) / perChain;
  Tally tally;
  std::atomic<int> next{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int j = 0; j < std::min(jobs, chains); ++j)
    workers.emplace_back([&] {
      for (int i = next++; i < chains; i = next++) {
        ChainOptions o;
        o.seed = seed * 7919u + static_cast<std::uint32_t>(i);
        o.kills = std::min(perChain, total - i * perChain);
        RunChain(rules, o, tally);
      }
    });
  for (auto& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::ostringstream line;
  line << "[kills] " << tally.kills << " kills (" << tally.inSaves << " inside a file change), " << chains
       << " chains, " << std::min(jobs, chains) << " jobs, " << seconds << " s, "
       << (tally.kills ? seconds * std::min(jobs, chains) / tally.kills : 0) << " s per kill per job;";
  for (const auto& [k, n] : tally.outcomes) line << " " << k << ": " << n << ";";
  line << " landed:";
  for (const auto& [k, n] : tally.screens) line << " " << k << " " << n << ",";
  line << " seen between kills: " << tally.winsSeen << " levels won, " << tally.chestsSeen << " chests, "
       << tally.purchasesSeen << " heroes bought";
  std::cout << line.str() << std::endl;
  for (const auto& p : tally.problems) ADD_FAILURE() << p;
  EXPECT_EQ(tally.outcomes["recovered"], tally.kills) << line.str();
  EXPECT_EQ(tally.outcomes["last run accounted"], chains) << line.str();
}

}  // namespace
