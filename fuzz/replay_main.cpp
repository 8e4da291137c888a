// Runs a fuzz target over saved inputs once each, without the fuzzer: the
// corpus becomes a regression test of the normal build.
//
//   fuzz_replay_<target> [--except FILE]... FILE_OR_FOLDER...
//
// Folders are read recursively, in path order. A crash, an abort or an
// escaping exception ends the run (the input is named first); otherwise it
// prints how many inputs ran and exits 0. An input listed with --except is
// left out (a known fault whose fix has not landed yet).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
namespace fs = std::filesystem;

int Usage(const std::string& problem) {
  std::fprintf(stderr, "replay: %s\nusage: replay [--except FILE]... FILE_OR_FOLDER...\n", problem.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> roots;
  std::set<fs::path> except;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--except") {
      if (i + 1 >= argc) return Usage("--except needs a file");
      except.insert(fs::weakly_canonical(argv[++i]));
    } else if (arg.starts_with('-')) {
      return Usage("unknown option " + std::string(arg));
    } else {
      roots.emplace_back(arg);
    }
  }
  if (roots.empty()) return Usage("no inputs given");

  std::vector<fs::path> inputs;
  for (const fs::path& root : roots) {
    std::error_code ec;
    if (fs::is_directory(root, ec)) {
      for (const auto& entry : fs::recursive_directory_iterator(root, ec))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else if (fs::is_regular_file(root, ec)) {
      inputs.push_back(root);
    } else {
      return Usage("no such file or folder: " + root.string());
    }
  }
  std::sort(inputs.begin(), inputs.end());

  int ran = 0, left = 0;
  for (const fs::path& input : inputs) {
    if (except.count(fs::weakly_canonical(input))) {
      std::printf("replay: left out %s\n", input.c_str());
      ++left;
      continue;
    }
    std::ifstream in(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) return Usage("can't read " + input.string());
    // Named before it runs, so a crash shows which input it was.
    std::printf("replay: %s\n", input.c_str());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++ran;
  }
  if (ran == 0) return Usage("every input was left out");
  std::printf("replay: %d inputs ran cleanly, %d left out\n", ran, left);
  return 0;
}
