// The object store's save-and-load of a record, measured beside its floor in
// the same iteration: the same number of bytes written durably (temp file,
// fsync, rename, folder fsync) and read back raw into a sized buffer. The
// counters give both times per save-and-load and `ratio` = store / floor; the
// difference is the record mapping, the scramble and the backup link.
//
// The files go to TMPDIR's folder: TMPDIR=/dev/shm measures on tmpfs, where
// the flushes cost next to nothing and the store's own work shows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "framework/storage/crypto_int.h"
#include "framework/storage/player_prefs_ex.h"
#include "framework/storage/record_text.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// Items are added until the record's text reaches `bytes`; the length is kept
// as items go (each item's text plus its comma) rather than writing the whole
// record again per item, which made the setup quadratic.
ProfileLike RecordOfSize(std::size_t bytes) {
  ProfileLike p;
  p.level = 12;
  p.gems = 3400;
  std::size_t length = platform::ToJsonText(p).size();
  for (int i = 0; length < bytes; ++i) {
    p.items.push_back({"item.sku." + std::to_string(i), i, i * 7});
    length += platform::ToJsonText(p.items.back()).size() + (i > 0 ? 1 : 0);
  }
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

// The plainest whole-file read: one open, a buffer of the file's size, read to the end.
std::string RawRead(const fs::path& file) {
  std::string out;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  struct stat st {};
  ::fstat(fd, &st);
  out.resize(std::size_t(st.st_size));
  std::size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n <= 0) break;
    got += std::size_t(n);
  }
  ::close(fd);
  out.resize(got);
  return out;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Reported time is the store's; the floor runs right after it in each iteration.
void BM_SaveLoadVsFloor(benchmark::State& state) {
  Folder folder;
  const ProfileLike record = RecordOfSize(std::size_t(state.range(0)));
  const std::string text = "{\"obj\":" + platform::ToJsonText(record) + "}";  // what the store writes
  const fs::path raw = folder.path / "raw.json";
  double store = 0, floor = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    tessaro::PlayerPrefsEx::SetObject("Profile.Data", record);
    auto back = tessaro::PlayerPrefsEx::GetObject("Profile.Data", ProfileLike{});
    const auto t1 = Clock::now();
    platform::files::WriteAtomic(raw, text);
    auto bytes = RawRead(raw);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(back.items.size() + bytes.size());
    state.SetIterationTime(Seconds(t1 - t0));
    store += Seconds(t1 - t0);
    floor += Seconds(t2 - t1);
  }
  state.counters["store_us"] = benchmark::Counter(store * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["floor_us"] = benchmark::Counter(floor * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = floor > 0 ? store / floor : 0;
  state.counters["file_bytes"] = double(text.size());
}

// Without the disk, to show what the record mapping costs on its own: the
// document path the store used before, for comparison.
void BM_DocumentCodec(benchmark::State& state) {
  const ProfileLike record = RecordOfSize(std::size_t(state.range(0)));
  for (auto _ : state) {
    platform::Json wrapper = {{"obj", record}};
    std::string text = wrapper.dump();
    ProfileLike back;
    platform::Json::parse(text).at("obj").get_to(back);
    benchmark::DoNotOptimize(back.items.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 2 * state.range(0));
}

// The same without the disk, as the store now does it: the text written from
// the record and read back into one, each half apart.
void BM_DirectWrite(benchmark::State& state) {
  const ProfileLike record = RecordOfSize(std::size_t(state.range(0)));
  for (auto _ : state) {
    platform::ByteBuffer text;  // what the store writes into
    tessaro::storage::AppendJsonText(text, record);
    benchmark::DoNotOptimize(text.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_DirectRead(benchmark::State& state) {
  const std::string text = platform::ToJsonText(RecordOfSize(std::size_t(state.range(0))));
  for (auto _ : state) {
    ProfileLike back;
    bool ok = tessaro::storage::ReadRecordText(text, nullptr, back);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(back.items.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_SaveLoadVsFloor)->Arg(2 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_DocumentCodec)->Arg(2 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectWrite)->Arg(2 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectRead)->Arg(2 << 10)->Arg(64 << 10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("folder", fs::temp_directory_path().string());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
