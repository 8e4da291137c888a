#pragma once
// Content under the asset folder, loaded by path without extension:
// "Configs/Config" is <assets>/Configs/Config.json. Paths are relative,
// use "/" and may not climb out of the folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/json.h"

namespace platform::resources {

void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();
// A second folder searched after the asset folder, for content the build
// generates (the resource index); empty turns it off.
void SetGeneratedRoot(const std::filesystem::path& root);
const std::filesystem::path& GeneratedRoot();
// False for paths that are absolute, empty or contain "..".
bool IsSafePath(std::string_view path);
// The file of `path` with one of `extensions` (first that exists), or none.
std::optional<std::filesystem::path> Locate(std::string_view path, std::initializer_list<const char*> extensions);
bool Exists(std::string_view path, std::string_view extension = ".json");

// Text assets (".txt", ".json", ".csv" or no extension).
std::optional<std::string> LoadText(std::string_view path);
// JSON assets are parsed once and kept; comments are allowed. Errors are
// logged with the file's path and give none.
const Json* LoadJson(std::string_view path);
// Reads the JSON asset at `path` again after its file changed. When it
// parses, a cached copy is replaced by it; when it does not, the cache keeps
// the last good version and `error` says why. Not cached yet: nothing to do.
bool ReloadJson(std::string_view path, std::string& error);
// Paths (without extension) of the files directly inside `folder`, sorted.
std::vector<std::string> List(std::string_view folder, std::string_view extension = "");
// Forgets cached JSON (tests that rewrite content).
void ClearCache();

}  // namespace platform::resources
