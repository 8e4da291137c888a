#include "platform/storage/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <unordered_set>

#include "platform/storage/byte_buffer.h"
#include "platform/storage/disk.h"

namespace platform::files {
namespace fs = std::filesystem;
namespace {

// Reads errno when called, so callers build the message before close or unlink can overwrite it.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

Disk& D() { return CurrentDisk(); }

// One read, retried when a signal interrupts it; -1 (errno set) on failure.
ssize_t ReadSome(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t n = D().Read(fd, into, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::string TooLarge(std::string_view size, std::size_t maxBytes) {
  return "too large: " + std::string(size) + " bytes, the limit for this file is " + std::to_string(maxBytes);
}

std::string FolderOf(const fs::path& path) {
  return path.parent_path().empty() ? std::string(".") : path.parent_path().string();
}

// Makes the folder's entries (files created, renamed, removed in it) survive
// a power cut; false with the reason in `error` when it could not.
bool SyncFolder(const fs::path& folder, std::string* error) {
  const char* name = folder.empty() ? "." : folder.c_str();
  int fd = D().Open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = Errno("can't open the folder " + std::string(name) + " to flush it");
    return false;
  }
  bool ok = D().Fsync(fd) == 0;
  if (!ok && error) *error = Errno("flushing the folder " + std::string(name) + " failed");
  D().Close(fd);
  return ok;
}

std::string TempName(const fs::path& path) {
  // One generator per thread needs no lock. A forked child copies its state, but its process id
  // keeps the names apart.
  static thread_local std::mt19937 rng{std::random_device{}()};
  return path.string() + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(rng());
}

// The writer's process id from a temporary name "<prefix><pid>.<n>", or 0.
pid_t WriterOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t dot = name.find('.', prefix.size());
  // With prefix "save.dat.tmp", the name "save.dat.tmp4120.938" yields 4120; a name with no digits
  // before the dot is rejected.
  if (dot == std::string::npos || dot == prefix.size()) return 0;
  pid_t pid = 0;
  for (std::size_t i = prefix.size(); i < dot; ++i) {
    // The limit is tested before multiplying, so the largest result is 1000000009, which fits in
    // 32 bits.
    if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// Once per path and process: a forked child cleans again for itself.
bool FirstWriteOf(const fs::path& path) {
  static std::mutex mutex;
  static std::unordered_set<std::string> seen;
  static pid_t owner = 0;
  std::lock_guard lock(mutex);
  const pid_t self = ::getpid();  // a call to the system each time: asked once
  if (owner != self) {
    owner = self;
    seen.clear();
  }
  return seen.insert(path.string()).second;
}

// ReadLimited, telling a failure of the device (`ioFailed`) from a file that
// is missing, too large or not a file. `regular`: the caller has just seen a
// regular file there (not a link), which spares asking again. `Bytes` is
// std::string or a ByteBuffer, which is sized without clearing.
template <class Bytes>
std::optional<Bytes> ReadUpTo(const fs::path& path, std::size_t maxBytes, std::string* error, bool* ioFailed,
                              bool regular = false) {
  std::error_code ec;
  if (!regular && !fs::is_regular_file(path, ec)) {
    if (error) *error = fs::exists(path, ec) ? "not a regular file" : "no such file";
    return std::nullopt;
  }
  auto failed = [&](const std::string& what) -> std::optional<Bytes> {
    if (error) *error = Errno(what);
    if (ioFailed) *ioFailed = true;
    return std::nullopt;
  };
  int fd = D().Open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed("can't open");
  struct stat st {};
  std::size_t expected = 0;
  if (D().Fstat(fd, &st) == 0 && st.st_size > 0) {
    if (std::uintmax_t(st.st_size) > maxBytes) {
      D().Close(fd);
      if (error) *error = TooLarge(std::to_string(st.st_size), maxBytes);
      return std::nullopt;
    }
    expected = std::size_t(st.st_size);
  }
  // Straight into a buffer of the file's size.
  Bytes out;
  out.resize(expected);
  std::size_t got = 0;
  while (got < expected) {
    const ssize_t n = ReadSome(fd, out.data() + got, expected - got);
    if (n < 0) {
      auto none = failed("read failed");
      D().Close(fd);
      return none;
    }
    if (n == 0) break;
    got += std::size_t(n);
  }
  out.resize(got);
  // The file may have grown since (or had no size to tell): read on, never
  // holding more than the limit plus one chunk.
  if (got == expected) {
    char chunk[64 * 1024];
    for (;;) {
      const ssize_t n = ReadSome(fd, chunk, sizeof chunk);
      if (n < 0) {
        auto none = failed("read failed");
        D().Close(fd);
        return none;
      }
      if (n == 0) break;
      out.append(chunk, std::size_t(n));
      if (out.size() > maxBytes) {
        D().Close(fd);
        if (error) *error = TooLarge("more than " + std::to_string(maxBytes), maxBytes);
        return std::nullopt;
      }
    }
  }
  D().Close(fd);
  return out;
}

}  // namespace

std::optional<std::string> Read(const fs::path& path, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    if (error) *error = fs::exists(path, ec) ? "not a regular file" : "no such file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = Errno("can't open");
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // Copying an empty file sets the fail bit on ss, not on the input, so it returns an empty string
  // and no error.
  if (in.bad()) {
    if (error) *error = "read failed";
    return std::nullopt;
  }
  return ss.str();
}

std::optional<std::string> ReadLimited(const fs::path& path, std::size_t maxBytes, std::string* error) {
  return ReadUpTo<std::string>(path, maxBytes, error, nullptr);
}

bool WriteAtomic(const fs::path& path, std::string_view bytes, std::string* error) {
  std::string tmp = TempName(path);
  int fd = D().Open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error) *error = Errno("can't create a file in " + FolderOf(path));
    return false;
  }
  // The temporary file goes with any failure; its descriptor is closed on every path.
  auto fail = [&](const std::string& what, bool open) {
    if (error) *error = Errno(what);
    if (open) D().Close(fd);
    D().Unlink(tmp.c_str());
    return false;
  };
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = D().Write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write failed", true);
    }
    p += n;
    left -= std::size_t(n);
  }
  // Only flushed bytes may take the target's name: renamed unflushed, a power
  // cut could leave the new name on an empty or torn file.
  if (D().Fsync(fd) != 0) return fail("flush failed", true);
  if (D().Close(fd) != 0) return fail("flush failed", false);
  if (D().Rename(tmp.c_str(), path.c_str()) != 0) return fail("can't replace the file", false);
  // Until the folder is flushed the rename may still be undone by a power cut:
  // a save is only reported once it will survive one.
  return SyncFolder(path.parent_path(), error);
}

bool CreateFolders(const fs::path& folder, std::string* error) {
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return true;
  if (!CreateFolders(folder.parent_path(), error)) return false;
  if (D().Mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = Errno("can't create the folder " + folder.string());
    return false;
  }
  // The new folder's entry lives in its parent: flushed there, the folder
  // and what is saved in it survive a power cut.
  return SyncFolder(folder.parent_path(), error);
}

fs::path BackupOf(const fs::path& path) { return fs::path(path.string() + ".bak"); }

void RemoveStaleTemps(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::string prefixes[] = {name + ".tmp", BackupOf(path).filename().string() + ".tmp"};
  std::error_code ec;
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    for (const auto& prefix : prefixes) {
      pid_t pid = WriterOf(entry, prefix);
      if (pid <= 0 || pid == ::getpid()) continue;
      if (::kill(pid, 0) != 0 && errno == ESRCH) D().Unlink(it->path().c_str());
    }
  }
}

bool WriteKeepingBackup(const fs::path& path, std::string_view bytes, std::string* error) {
  if (FirstWriteOf(path)) RemoveStaleTemps(path);
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    // The backup is a second name for the current file, swapped in atomically,
    // so at every moment the target and a backup both exist.
    // Its name is built once: a path is a string made afresh on every save.
    const fs::path backup = BackupOf(path);
    std::string link = TempName(backup);
    if (D().Link(path.c_str(), link.c_str()) == 0) {
      if (D().Rename(link.c_str(), backup.c_str()) != 0) D().Unlink(link.c_str());
    }
  }
  return WriteAtomic(path, bytes, error);
}

namespace {

// The file, else its backup, read into `Bytes` and put through `check`
// (which gets the bytes and the reason to fill); `problems` gets one line per
// bad file, and a bad file is moved aside. Returns the good bytes, if any.
template <class Bytes, class CheckBytes>
std::optional<Bytes> ReadFirstGood(const fs::path& path, const CheckBytes& check, std::size_t maxBytes,
                                   bool& fromBackup, std::vector<std::string>& problems) {
  std::error_code ec;
  for (int attempt = 0; attempt < 2; ++attempt) {
    fs::path p = attempt == 0 ? path : BackupOf(path);
    const fs::file_status status = fs::symlink_status(p, ec);
    if (!fs::exists(status)) continue;
    const bool regular = fs::is_regular_file(status);
    std::string reason;
    bool ioFailed = false;
    auto bytes = ReadUpTo<Bytes>(p, maxBytes, &reason, &ioFailed, regular);
    // A device that failed once may read the next time.
    if (!bytes && ioFailed) {
      ioFailed = false;
      bytes = ReadUpTo<Bytes>(p, maxBytes, &reason, &ioFailed, regular);
    }
    if (bytes && check(*bytes, reason)) {
      fromBackup = attempt == 1;
      return bytes;
    }
    problems.push_back(p.string() + ": " + reason);
    // A file the device could not read may well be good: it stays where it is.
    if (ioFailed) continue;
    // Keep the bad file for a look, out of the way of the next write.
    fs::path aside = fs::path(p.string() + ".bad");
    if (D().Unlink(aside.c_str()) != 0 && errno != ENOENT) fs::remove_all(aside, ec);
    D().Rename(p.c_str(), aside.c_str());
  }
  return std::nullopt;
}

}  // namespace

CheckedRead ReadChecked(const fs::path& path, const Check& check, std::size_t maxBytes) {
  CheckedRead result;
  result.bytes = ReadFirstGood<std::string>(path, check, maxBytes, result.fromBackup, result.problems);
  return result;
}

CheckedInPlace ReadCheckedInPlace(const fs::path& path, const CheckInPlace& check, std::size_t maxBytes) {
  CheckedInPlace result;
  auto inPlace = [&check](ByteBuffer& bytes, std::string& reason) {
    return check(std::span<char>(bytes.data(), bytes.size()), reason);
  };
  result.good = ReadFirstGood<ByteBuffer>(path, inPlace, maxBytes, result.fromBackup, result.problems).has_value();
  return result;
}

}  // namespace platform::files
