/*
 * Sets up the process-wide state the fuzz targets run on. Engine() calls Prepare(), which calls
 * Scratch(), so asking for the engine also creates the folder and sets the data path first. Each
 * step sits in a function-local static and runs once per process. Failures to create the folder or
 * write a file end in Broken(), which aborts.
 */
#include "fuzz/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "game/app/startup_hooks.h"
#include "platform/app/engine.h"
#include "platform/log/log.h"
#include "platform/storage/paths.h"

namespace brisk_fuzz {
namespace fs = std::filesystem;

namespace {

struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    const char* base = std::getenv("BRISK_FUZZ_SCRATCH");
    // An empty variable counts as unset; the process id keeps parallel runs in separate folders.
    path = (base && *base ? fs::path(base) : fs::temp_directory_path()) /
           ("brisk-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) Broken("can't make the scratch folder " + path.string() + ": " + ec.message());
  }
  ~ScratchFolder() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path, ec);
  }
};

}  // namespace

const fs::path& Scratch() {
  static ScratchFolder folder;
  return folder.path;
}

void Prepare() {
  static const bool prepared = [] {
    const char* keep = std::getenv("BRISK_FUZZ_LOG");
    platform::log::SetConsoleOutput(keep && *keep == '1');
    platform::log::SetInfoStackTraces(false);
    platform::paths::SetDataDir(Scratch() / "data");
    return true;
  }();
  (void)prepared;
}

platform::Engine& Engine() {
  // Kept to the very end: destroyed among the other statics at exit, it would
  // reach services whose state is already gone.
  static platform::Engine* engine = [] {
    Prepare();
    auto* made = new platform::Engine();
    brisk::RegisterContentTypes();
    return made;
  }();
  return *engine;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing flushes the buffer, so a late write error is visible to the check below.
  out.close();
  if (!out) Broken("can't write " + path.string());
}

void Broken(std::string_view what) {
  std::fprintf(stderr, "fuzz: %.*s\n", int(what.size()), what.data());
  std::abort();
}

}  // namespace brisk_fuzz
