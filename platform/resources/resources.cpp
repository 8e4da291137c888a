/*
 * Turns extensionless content paths into files under the asset folder, then under the generated
 * one, and reads them as text or JSON. Parsed JSON stays in a cache whose pointers LoadJson hands
 * out. Changing either folder or clearing the cache ends the life of those pointers.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/log/log.h"
#include "platform/storage/files.h"

namespace platform::resources {
namespace fs = std::filesystem;
namespace {

const Logger kResourcesLog{"Resources"};
fs::path root = BRISK_DEFAULT_ASSET_DIR;
#ifdef BRISK_GENERATED_ASSET_DIR
fs::path generatedRoot = BRISK_GENERATED_ASSET_DIR;
#else
fs::path generatedRoot;
#endif
// An entry without a value records that the file was missing or didn't parse, so LoadJson doesn't
// try again.
std::map<std::string, std::optional<Json>, std::less<>> jsonCache;

}  // namespace

void SetRoot(const fs::path& r) {
  root = r;
  jsonCache.clear();
}

const fs::path& Root() { return root; }

void SetGeneratedRoot(const fs::path& r) {
  generatedRoot = r;
  jsonCache.clear();
}

const fs::path& GeneratedRoot() { return generatedRoot; }

bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The <= admits a trailing slash: for "a/" the last part starts at the end and is empty, which
  // passes.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Compares whole parts, so "a/../b" is refused but "a..b" is not.
    if (part == ".." || part == ".") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return path.find('\0') == std::string_view::npos;
}

std::optional<fs::path> Locate(std::string_view path, std::initializer_list<const char*> extensions) {
  if (!IsSafePath(path)) return std::nullopt;
  std::error_code ec;
  for (const fs::path* base : {&root, &generatedRoot}) {
    // An empty base would make the path relative to the working directory.
    if (base == &generatedRoot && generatedRoot.empty()) continue;
    for (const char* ext : extensions) {
      // The extension is appended, not substituted, so "v1.2" becomes "v1.2.json".
      fs::path p = *base / (std::string(path) + ext);
      if (fs::is_regular_file(p, ec)) return p;
    }
  }
  return std::nullopt;
}

bool Exists(std::string_view path, std::string_view extension) {
  std::string ext(extension);
  return Locate(path, {ext.c_str()}).has_value();
}

std::optional<std::string> LoadText(std::string_view path) {
  auto file = Locate(path, {".txt", ".json", ".csv", ""});
  if (!file) return std::nullopt;
  return files::Read(*file);
}

namespace {
// The parsed file, or none with the reason in `error`.
std::optional<Json> ParseFile(const fs::path& file, std::string& error) {
  auto text = files::Read(file, &error);
  if (!text) return std::nullopt;
  try {
    // The last two arguments make errors throw and comments be skipped.
    return Json::parse(*text, nullptr, true, true);
  } catch (const std::exception& e) {
    error = e.what();
  }
  return std::nullopt;
}
}  // namespace

bool ReloadJson(std::string_view path, std::string& error) {
  auto file = Locate(path, {".json"});
  if (!file) {
    error = "not found";
    return false;
  }
  std::optional<Json> parsed = ParseFile(*file, error);
  if (!parsed) return false;
  // A cached value is assigned in place, so a pointer to the whole document stays valid, while
  // pointers to members inside it do not.
  if (auto it = jsonCache.find(path); it != jsonCache.end()) it->second = std::move(parsed);
  return true;
}

const Json* LoadJson(std::string_view path) {
  auto it = jsonCache.find(path);
  if (it == jsonCache.end()) {
    std::optional<Json> parsed;
    if (auto file = Locate(path, {".json"})) {
      std::string error;
      parsed = ParseFile(*file, error);
      // Only a file that exists but fails is logged; a missing one is left to the caller.
      if (!parsed) kResourcesLog.Error("{}: {}", file->string(), error);
    }
    it = jsonCache.emplace(std::string(path), std::move(parsed)).first;
  }
  return it->second ? &*it->second : nullptr;
}

std::vector<std::string> List(std::string_view folder, std::string_view extension) {
  std::vector<std::string> out;
  if (!folder.empty() && !IsSafePath(folder)) return out;
  std::error_code ec;
  fs::path dir = root / std::string(folder);
  // With ec given, a missing folder yields an empty list instead of a throw.
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    fs::path p = entry.path();
    if (!extension.empty() && p.extension() != extension) continue;
    std::string rel = folder.empty() ? p.stem().string() : std::string(folder) + "/" + p.stem().string();
    out.push_back(rel);
  }
  // Directory order is unspecified, so sorting keeps results stable.
  std::sort(out.begin(), out.end());
  return out;
}

void ClearCache() { jsonCache.clear(); }

}  // namespace platform::resources
