// What the desktop plugin costs at start-up: the game started headless and
// stopped before its first frame, without the plugin (the baseline) and with
// it (a Java VM started from the JDK, the plugin's main object made and its
// seven services obtained). Each iteration is a fresh process, as a launch
// is. The run also says how much of it was the VM's own start
// ("vm_start_ms", as the game logs it).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path Brisk() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "brisk"; }

// Runs the game to the end of start-up; its output, or empty when it failed.
std::string StartOnce(bool plugin, const fs::path& data) {
  const fs::path out = data / "out.txt";
  std::vector<std::string> args = {Brisk().string(), "--headless", "--frames", "0", "--data-dir", data.string(),
                                   plugin ? "--plugin" : "--no-plugin"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  if (error != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::ifstream in(out);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void StartUp(benchmark::State& state, bool plugin) {
  const fs::path data = fs::temp_directory_path() / ("brisk-bench-start-" + std::to_string(std::random_device()()));
  fs::create_directories(data);
  double vmMs = 0;
  int vmRuns = 0;
  for (auto _ : state) {
    const std::string out = StartOnce(plugin, data);
    if (out.empty()) {
      state.SkipWithError("the game did not start (is it built beside bench/?)");
      break;
    }
    std::smatch m;
    if (static const std::regex started(R"(Java VM started in (\d+) ms)"); std::regex_search(out, m, started)) {
      vmMs += std::stod(m[1]);
      ++vmRuns;
    } else if (plugin) {
      state.SkipWithError("the plugin did not load (no JDK?)");
      break;
    }
  }
  if (vmRuns > 0) state.counters["vm_start_ms"] = vmMs / vmRuns;
  std::error_code ec;
  fs::remove_all(data, ec);
}

void BM_StartUpWithoutThePlugin(benchmark::State& state) { StartUp(state, false); }
void BM_StartUpWithThePlugin(benchmark::State& state) { StartUp(state, true); }

BENCHMARK(BM_StartUpWithoutThePlugin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_StartUpWithThePlugin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
