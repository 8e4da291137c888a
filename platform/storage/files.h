#pragma once
// Files that survive crashes and bad content.
//
// WriteAtomic writes a temporary file in the same folder, flushes it, renames
// it over the target and flushes the folder: a crash or a power cut leaves the
// old file or the new one, never a torn one. WriteKeepingBackup also keeps the
// previous version as "<name>.bak". ReadChecked reads a file through a check;
// a file that fails it is reported, moved aside ("<name>.bad") and the backup
// is tried.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::files {

std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
bool WriteAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);
bool WriteKeepingBackup(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);
std::filesystem::path BackupOf(const std::filesystem::path& path);
// Deletes the temporary files of `path` that writers left when they died
// mid-write (their process is gone). WriteKeepingBackup calls it on its first
// write of each path in a process, so crashes don't pile files up.
void RemoveStaleTemps(const std::filesystem::path& path);

// `check` returns true when the bytes are good, setting `reason` otherwise.
using Check = std::function<bool(const std::string& bytes, std::string& reason)>;
struct CheckedRead {
  std::optional<std::string> bytes;  // none when neither the file nor its backup was good
  bool fromBackup = false;
  std::vector<std::string> problems;  // one per bad file, "path: reason"
};
CheckedRead ReadChecked(const std::filesystem::path& path, const Check& check);

}  // namespace platform::files
