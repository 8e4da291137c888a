/*
 * Passes each Disk call straight to the system call beneath it and keeps one atomic pointer to the
 * disk in use, where null stands for the real one.
 */
#include "platform/storage/disk.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace platform::files {
namespace {

Disk& RealDisk() {
  // Built on first use, so it is ready even for a caller that runs during static initialization.
  static Disk real;
  return real;
}

std::atomic<Disk*> current{nullptr};

}  // namespace

int Disk::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t Disk::Read(int fd, void* into, std::size_t size) { return ::read(fd, into, size); }
ssize_t Disk::Write(int fd, const void* from, std::size_t size) { return ::write(fd, from, size); }
int Disk::Fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int Disk::Fsync(int fd) { return ::fsync(fd); }
int Disk::Close(int fd) { return ::close(fd); }
int Disk::Rename(const char* from, const char* to) { return ::rename(from, to); }
int Disk::Link(const char* existing, const char* name) { return ::link(existing, name); }
int Disk::Unlink(const char* path) { return ::unlink(path); }
int Disk::Mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

Disk& CurrentDisk() {
  Disk* d = current.load(std::memory_order_acquire);
  return d ? *d : RealDisk();
}

// Returns the raw pointer, null for the real disk, so handing it to a later SetDisk restores that
// state.
Disk* SetDisk(Disk* disk) { return current.exchange(disk, std::memory_order_acq_rel); }

}  // namespace platform::files
