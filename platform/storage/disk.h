#pragma once
// The operating system's file calls beneath files.cpp, the one place every
// durable write of the program goes through. The real disk passes each call
// on; a test puts a FaultyDisk (faulty_disk.h) in its place to fail calls,
// shorten writes and cut the power. Calls keep the system's form: -1 with
// errno set on failure.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform::files {

class Disk {
 public:
  virtual ~Disk() = default;
  virtual int Open(const char* path, int flags, mode_t mode = 0);
  virtual ssize_t Read(int fd, void* into, std::size_t size);
  virtual ssize_t Write(int fd, const void* from, std::size_t size);
  virtual int Fstat(int fd, struct stat* st);
  // Flushes a file's bytes, or a folder's entries (created, renamed, removed), to the device.
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Link(const char* existing, const char* name);
  virtual int Unlink(const char* path);
  virtual int Mkdir(const char* path, mode_t mode);
};

// The disk in use: the real one unless a test put another in its place.
Disk& CurrentDisk();
// Puts `disk` in use (none: the real one) and returns the one it replaces.
// Tests only, while no other thread writes files.
Disk* SetDisk(Disk* disk);

}  // namespace platform::files
