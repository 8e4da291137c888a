#pragma once
// A disk for tests, over the real one (disk.h). It passes every call on and,
// for the files and folders below its root, keeps what the device itself
// would hold: each file's bytes as of its last completed flush, and each
// folder's entries (files created, linked, renamed, removed) as of the last
// flush of that folder. From that it tells every state a power cut could
// leave; and it can fail any call with an I/O error or a full disk, or make
// a write short. Its account is the device: it never flushes the real disk.
//
//   FaultyDisk disk(root);                        // in use until destroyed
//   disk.FailCall(3, FaultyDisk::Fault::DiskFull);
//   Save();
//   for (const auto& cut : disk.PowerCuts()) {     // with RecordPowerCuts(true) first
//     FaultyDisk::Lay(cut.image, root);
//     ReadItBack();
//   }
//
// What a power cut keeps, in every combination: of a file's unflushed bytes
// none, all, the first half of them, or their length without their content
// (zeros), as file systems do; of the unflushed folder entries the first k,
// for every k, in the order they were made (journaling file systems commit
// metadata in order). Main thread only.
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/storage/disk.h"

namespace platform::files {

class FaultyDisk : public Disk {
 public:
  enum class Fault {
    IoError,     // the call fails with EIO and changes nothing (a close still releases its descriptor)
    DiskFull,    // the call fails with ENOSPC and changes nothing
    ShortWrite,  // a write of more than one byte writes half of them and says so
  };
  enum class Call { Open, Create, Read, Write, Flush, FlushFolder, Close, Rename, Link, Unlink, MakeFolder };
  struct CallMade {
    Call call;
    std::string path;  // below the root
  };
  // The files and folders below the root, by path relative to it.
  struct Image {
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    bool operator==(const Image& o) const { return files == o.files && folders == o.folders; }
    bool operator<(const Image& o) const { return std::tie(files, folders) < std::tie(o.files, o.folders); }
  };
  struct PowerCut {
    int callsDone;  // the cut came after this many calls
    Image image;
  };

  // Puts itself in use; what is below `root` now counts as flushed.
  explicit FaultyDisk(const std::filesystem::path& root);
  // Puts back the disk it replaced.
  ~FaultyDisk() override;
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // --- faults ---
  // The n-th call below the root from now (counting from 1) meets `fault`.
  void FailCall(int n, Fault fault);
  // While set, every write below the root fails with ENOSPC.
  void SetFull(bool full);
  // Calls below the root so far, and what each was.
  int calls() const;
  std::vector<CallMade> callsMade() const;
  static const char* NameOf(Call call);
  // Whether `fault` can happen to such a call: a full disk fails what needs
  // room, a short write is a write.
  static bool CanMeet(Call call, Fault fault);
  static const char* NameOf(Fault fault);
  // Descriptors opened below the root and not closed.
  int openFiles() const;

  // --- power cuts ---
  // Every image a power cut now would leave, each once.
  std::vector<Image> PowerCutImages() const;
  // From now on, remembers the images of a power cut before each call.
  void RecordPowerCuts(bool on);
  // The images remembered, and those of a cut now; an image that several
  // moments could leave is listed once, with the latest of them.
  std::vector<PowerCut> PowerCuts() const;
  // The images of all those moments counted with repeats: every moment times
  // every way the disk could come out of a cut there.
  int powerCutCombinations() const;

  // What is below `root` on the real disk.
  static Image Snapshot(const std::filesystem::path& root);
  // Replaces everything below `root` with `image`.
  static void Lay(const Image& image, const std::filesystem::path& root);

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* into, std::size_t size) override;
  ssize_t Write(int fd, const void* from, std::size_t size) override;
  int Fsync(int fd) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;
  int Link(const char* existing, const char* name) override;
  int Unlink(const char* path) override;
  int Mkdir(const char* path, mode_t mode) override;

 private:
  struct Node {
    bool folder = false;
    std::string bytes;    // as the program sees them
    std::string flushed;  // as the device holds them
  };
  using Names = std::map<std::string, int>;  // path below the root -> node
  // A folder entry made but not yet flushed.
  struct Entry {
    enum Kind { Put, Remove, Move } kind;
    std::string path, to;
    int node = -1;
    bool In(const std::string& folder) const;
  };
  struct OpenFile {
    bool folder = false;
    int node = -1;
    std::string path;
    std::size_t offset = 0;
    bool append = false;  // every write goes to the end, as O_APPEND makes the system do
  };

  // The path below the root, or false for one outside it.
  bool Below(const char* path, std::string& relative) const;
  // Counts the call; true (errno set) when it is to fail.
  bool Fails(Call call, const std::string& path, std::size_t* writeSize = nullptr);
  int NodeOf(const std::string& path);
  int NewNode(bool folder, std::string bytes = {});
  void Make(Entry entry);
  static void Apply(const Entry& entry, Names& names);
  void Remember();
  std::vector<std::pair<std::string, int>> Reachable(const Names& names) const;
  std::vector<Image> ImagesNow() const;

  mutable std::mutex mutex_;
  Disk* previous_ = nullptr;
  std::filesystem::path root_;
  std::vector<Node> nodes_;
  Names now_, durable_;
  std::vector<Entry> pending_;
  std::map<int, OpenFile> open_;
  std::vector<CallMade> calls_;
  std::map<int, Fault> faults_;  // by call number
  bool full_ = false;
  bool recording_ = false;
  std::map<Image, int> remembered_;  // image -> latest calls done
  int combinations_ = 0;
};

}  // namespace platform::files
