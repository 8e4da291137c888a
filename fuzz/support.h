#pragma once
// What the fuzz targets share: a quiet log, a data folder of the process's
// own and a headless engine over the source tree's assets, each made once.
//
// A target calls only what outside data reaches in the game, and catches
// nothing that the API does not say it throws: an exception escaping to the
// fuzzer is a finding, like a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace brisk_fuzz {

// The input's bytes as they are.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process (under BRISK_FUZZ_SCRATCH, else the temporary
// folder), removed when the process ends normally.
const std::filesystem::path& Scratch();

// Quiets the log (BRISK_FUZZ_LOG=1 keeps it on stderr) and points the data
// folder into Scratch(). Every target calls it first; later calls do nothing.
void Prepare();

// A headless engine with every content type registered, made on first use.
platform::Engine& Engine();

// Writes `bytes` to `path` (folders made), or stops the run: the harness
// itself could not work.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// A promise of the code under test was broken: reports it and aborts, so the
// fuzzer keeps the input.
[[noreturn]] void Broken(std::string_view what);

}  // namespace brisk_fuzz
