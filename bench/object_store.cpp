// The object store's save-and-load of a record against the same JSON bytes
// written atomically (temp file, fsync, rename) and read back raw: the
// difference is the scramble, the backup link and the record mapping.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "framework/storage/crypto_int.h"
#include "framework/storage/player_prefs_ex.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace {

namespace fs = std::filesystem;

// Sends a sample record on a round trip in three ways: through PlayerPrefsEx, as ready-made JSON
// through a plain file, and through JSON text in memory alone. RecordOfSize grows the record to a
// wanted size before timing starts. Folder points the data directory at a scratch place, so it
// must exist before the first store call. Throughput counts the nominal size twice per iteration,
// once out and once back.
struct Entry {
  std::string sku;
  int count = 0;
  tessaro::CryptoInt value;
  BRISK_RECORD(Entry, sku, count, value)
};

struct ProfileLike {
  tessaro::CryptoInt level, gems, coins;
  std::vector<Entry> items;
  BRISK_RECORD(ProfileLike, level, gems, coins, items)
};

// Adds items until the JSON text reaches the target, so it overshoots by less than one item. The
// text is rebuilt for each check, which is slow for big targets but happens outside the timed
// loops.
ProfileLike RecordOfSize(std::size_t bytes) {
  ProfileLike p;
  p.level = 12;
  p.gems = 3400;
  for (int i = 0; platform::ToJsonText(p).size() < bytes; ++i) p.items.push_back({"item.sku." + std::to_string(i), i, i * 7});
  return p;
}

// The process id in the name keeps parallel runs apart, and the destructor deletes everything the
// benchmark wrote.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("brisk-bench-" + std::to_string(::getpid()));
  Folder() {
    fs::create_directories(path);
    platform::paths::SetDataDir(path);
    platform::log::SetConsoleOutput(false);
  }
  ~Folder() { fs::remove_all(path); }
};

void BM_ObjectStoreSetGet(benchmark::State& state) {
  Folder folder;
  const ProfileLike record = RecordOfSize(std::size_t(state.range(0)));
  for (auto _ : state) {
    tessaro::PlayerPrefsEx::SetObject("Profile.Data", record);
    auto back = tessaro::PlayerPrefsEx::GetObject("Profile.Data", ProfileLike{});
    benchmark::DoNotOptimize(back.items.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * state.range(0));
}

void BM_RawAtomicWriteRead(benchmark::State& state) {
  Folder folder;
  // Serialised once up front, so the loop times only the file work.
  const std::string json = platform::ToJsonText(RecordOfSize(std::size_t(state.range(0))));
  const fs::path file = folder.path / "raw.json";
  for (auto _ : state) {
    platform::files::WriteAtomic(file, json);
    auto back = platform::files::Read(file);
    benchmark::DoNotOptimize(back->size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * state.range(0));
}

// Without the disk flushes, to show what the store itself costs.
void BM_ObjectStoreCodecOnly(benchmark::State& state) {
  const ProfileLike record = RecordOfSize(std::size_t(state.range(0)));
  for (auto _ : state) {
    // The double braces make an object with the single key "obj", which the parse below looks up.
    platform::Json wrapper = {{"obj", record}};
    std::string text = wrapper.dump();
    std::string name = tessaro::PlayerPrefsEx::EncryptName("Profile.Data");
    ProfileLike back;
    platform::Json::parse(text).at("obj").get_to(back);
    benchmark::DoNotOptimize(name.size() + back.items.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * state.range(0));
}

// Measured in wall time, because waiting for the disk uses hardly any CPU time. The sizes are 2048
// and 65536 bytes.
BENCHMARK(BM_ObjectStoreSetGet)->Arg(2 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RawAtomicWriteRead)->Arg(2 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ObjectStoreCodecOnly)->Arg(2 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
