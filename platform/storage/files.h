#pragma once
// Files that survive crashes and bad content.
//
// WriteAtomic writes a temporary file in the same folder, flushes it, renames
// it over the target and flushes the folder: a crash or a power cut leaves the
// old file or the new one, never a torn one, and a write reported as done
// survives a power cut. WriteKeepingBackup also keeps the previous version as
// "<name>.bak". ReadChecked reads a file through a check; a file that fails it
// is reported, moved aside ("<name>.bad") and the backup is tried. A read the
// device fails is tried once more, and such a file is never moved aside.
//
// Every call to the system goes through the disk in use (disk.h), so tests can
// fail any of them or cut the power between two.
//
// Files that come from outside the program's control (saved data, settings)
// are read with a size limit for their kind: ReadLimited refuses a larger
// file with a reason instead of reading it all into memory.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::files {

// The whole file, however large: for files the program itself ships.
std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
// The whole file if it holds at most `maxBytes` bytes; otherwise none, with
// `error` saying how large it is and what the limit is.
std::optional<std::string> ReadLimited(const std::filesystem::path& path, std::size_t maxBytes,
                                       std::string* error = nullptr);
bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
// Creates `folder` and its missing parents, each flushed into its parent so
// that it survives a power cut; false with the reason when one can't be made.
bool CreateFolders(const std::filesystem::path& folder, std::string* error = nullptr);
bool WriteKeepingBackup(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);
std::filesystem::path BackupOf(const std::filesystem::path& path);
// Deletes the temporary files of `path` that writers left when they died
// mid-write (their process is gone). WriteKeepingBackup calls it on its first
// write of each path in a process, so crashes don't pile files up.
void RemoveStaleTemps(const std::filesystem::path& path);

// `check` returns true when the bytes are good, setting `reason` otherwise.
// It may decode them in place: the result then holds what it made of them.
using Check = std::function<bool(std::string& bytes, std::string& reason)>;
struct CheckedRead {
  std::optional<std::string> bytes;  // none when neither the file nor its backup was good
  bool fromBackup = false;
  std::vector<std::string> problems;  // one per bad file, "path: reason"
};
// Files over `maxBytes` count as bad ones (reported, moved aside, backup tried).
CheckedRead ReadChecked(const std::filesystem::path& path, const Check& check, std::size_t maxBytes);

// ReadChecked for a caller that takes all it needs from the bytes inside its
// check, which may change them in place: they are read into storage of the
// file's size that is not cleared first, and none of them is kept after.
// Files are tried, reported and moved aside exactly as by ReadChecked.
using CheckInPlace = std::function<bool(std::span<char> bytes, std::string& reason)>;
struct CheckedInPlace {
  bool good = false;  // the file or its backup passed the check
  bool fromBackup = false;
  std::vector<std::string> problems;  // one per bad file, "path: reason"
};
CheckedInPlace ReadCheckedInPlace(const std::filesystem::path& path, const CheckInPlace& check, std::size_t maxBytes);

}  // namespace platform::files
