/*
 * Stands in for the file calls below one root and keeps a model of the device beside the real
 * files. A path is matched by Below, a descriptor by open_; Fails then records the call and may
 * refuse it, and what succeeds on the real disk is entered in the model. Names map to nodes by
 * index: now_ is the program's view, durable_ the device's, and pending_ holds the entry changes
 * between them in order. Fsync moves bytes or entries to the durable side, and ImagesNow replays
 * prefixes of pending_ over durable_ to list what a power cut could leave.
 */
#include "platform/storage/faulty_disk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform::files {
namespace fs = std::filesystem;
namespace {

std::string ParentOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// The slash test keeps a sibling with the same beginning out: "ab/x" is not below "a".
bool IsBelow(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// A file that cannot be opened reads as an empty string, with no error reported.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Normal(const fs::path& path) {
  fs::path p = (path.is_absolute() ? path : fs::current_path() / path).lexically_normal();
  // A trailing slash leaves an empty last component, which would spoil the component match in
  // Below, so "/t/root/" becomes "/t/root".
  if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// What a power cut may leave of a file whose device holds `flushed` while
// the program wrote `bytes`: nothing of the new bytes, all of them, the first
// half of them, or their length with zeros in place of their content.
std::vector<std::string> Outcomes(const std::string& flushed, const std::string& bytes) {
  const std::size_t shorter = std::min(flushed.size(), bytes.size());
  // Bytes equal in both versions up to here cannot differ after a cut, so only the part past them
  // is halved or zeroed.
  const std::size_t common = std::size_t(
      std::mismatch(flushed.begin(), flushed.begin() + std::ptrdiff_t(shorter), bytes.begin()).first - flushed.begin());
  // With flushed "abcdef" and bytes "abXY", common is 2 and cut is 2 + 2 / 2 = 3, so the
  // half-written outcome is "abX" followed by the old "def", and the zeroed one is "ab" with two
  // zero bytes.
  const std::size_t cut = common + (bytes.size() - std::min(common, bytes.size())) / 2;
  const std::string candidates[] = {
      flushed, bytes, bytes.substr(0, cut) + (flushed.size() > cut ? flushed.substr(cut) : std::string()),
      bytes.substr(0, common) + std::string(bytes.size() - std::min(common, bytes.size()), '\0')};
  std::vector<std::string> out;
  // Candidates can coincide, as when a single new byte makes the half equal to the old content;
  // dropping repeats keeps ImagesNow from multiplying them.
  for (const auto& c : candidates)
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

}  // namespace

// A move belongs to both its folders, so flushing either one commits the whole move.
bool FaultyDisk::Entry::In(const std::string& folder) const {
  return ParentOf(path) == folder || (kind == Move && ParentOf(to) == folder);
}

FaultyDisk::FaultyDisk(const fs::path& root) : root_(Normal(root)) {
  std::error_code ec;
  std::map<std::pair<dev_t, ino_t>, int> byInode;  // hard links share their node
  for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(root_).string();
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      now_[rel] = NewNode(true);
      continue;
    }
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    // A second name of a known inode finds the slot filled and reuses its node, so a write through
    // one name shows under the other.
    auto [slot, fresh] = byInode.try_emplace({st.st_dev, st.st_ino}, -1);
    if (fresh) slot->second = NewNode(false, ReadAll(it->path()));
    now_[rel] = slot->second;
  }
  durable_ = now_;
  // Installed last, once both name maps are filled, so that no call reaches a half-built model.
  previous_ = SetDisk(this);
}

// Nested disks must be destroyed in the reverse order of their making, or a pointer to a dead disk
// is put back in use.
FaultyDisk::~FaultyDisk() { SetDisk(previous_); }

// --- faults ------------------------------------------------------------------------

void FaultyDisk::FailCall(int n, Fault fault) {
  std::lock_guard lock(mutex_);
  // Keys are absolute call numbers: after 5 calls, FailCall(1) stores 6, the count Fails sees once
  // it has recorded the next call. A second fault for the same call replaces the first.
  faults_[int(calls_.size()) + n] = fault;
}

void FaultyDisk::SetFull(bool full) {
  std::lock_guard lock(mutex_);
  full_ = full;
}

int FaultyDisk::calls() const {
  std::lock_guard lock(mutex_);
  return int(calls_.size());
}

std::vector<FaultyDisk::CallMade> FaultyDisk::callsMade() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

const char* FaultyDisk::NameOf(Call call) {
  switch (call) {
    case Call::Open: return "open";
    case Call::Create: return "create";
    case Call::Read: return "read";
    case Call::Write: return "write";
    case Call::Flush: return "flush";
    case Call::FlushFolder: return "flush folder";
    case Call::Close: return "close";
    case Call::Rename: return "rename";
    case Call::Link: return "link";
    case Call::Unlink: return "unlink";
    case Call::MakeFolder: return "make folder";
  }
  return "?";
}

const char* FaultyDisk::NameOf(Fault fault) {
  switch (fault) {
    case Fault::IoError: return "I/O error";
    case Fault::DiskFull: return "disk full";
    case Fault::ShortWrite: return "short write";
  }
  return "?";
}

bool FaultyDisk::CanMeet(Call call, Fault fault) {
  switch (fault) {
    case Fault::IoError: return true;
    case Fault::ShortWrite: return call == Call::Write;
    case Fault::DiskFull:
      // Delayed allocation can report a full disk at the flush; new entries can need a folder block.
      return call == Call::Create || call == Call::Write || call == Call::Flush || call == Call::Rename ||
             call == Call::Link || call == Call::MakeFolder;
  }
  return false;
}

int FaultyDisk::openFiles() const {
  std::lock_guard lock(mutex_);
  return int(open_.size());
}

// The caller must hold mutex_, as for the other private helpers that touch the model; the mutex is
// not recursive, so none of them may lock it again.
bool FaultyDisk::Fails(Call call, const std::string& path, std::size_t* writeSize) {
  // Comes before the call is recorded, so the images are those of a cut with this call not yet
  // begun.
  if (recording_) Remember();
  calls_.push_back({call, path});
  auto it = faults_.find(int(calls_.size()));
  if (it != faults_.end()) {
    switch (it->second) {
      case Fault::IoError: errno = EIO; return true;
      case Fault::DiskFull: errno = ENOSPC; return true;
      case Fault::ShortWrite:
        // Changes the caller's size and lets the call go on, so the real write and the model both
        // see the shorter length: 7 bytes become 3, while a single byte stays whole.
        if (call == Call::Write && writeSize && *writeSize > 1) *writeSize /= 2;
        return false;
    }
  }
  if (full_ && call == Call::Write && writeSize && *writeSize > 0) {
    errno = ENOSPC;
    return true;
  }
  return false;
}

// --- the model -----------------------------------------------------------------------

bool FaultyDisk::Below(const char* path, std::string& relative) const {
  fs::path p = Normal(path);
  // Compares whole path components, so "/t/root2" does not count as below "/t/root". The match is
  // by text after normalizing; symbolic links are not resolved.
  auto [r, q] = std::mismatch(root_.begin(), root_.end(), p.begin(), p.end());
  if (r != root_.end()) return false;
  relative = p.lexically_relative(root_).string();
  // The root itself is the empty string, which is also what ParentOf gives for a top-level name,
  // so a flush of the root folder matches those entries.
  if (relative == ".") relative.clear();
  return true;
}

// Nodes are not removed, even when their last name goes: open descriptors and pending entries
// refer to them by index. Bytes given here count as flushed; a caller with unflushed content sets
// bytes afterwards.
int FaultyDisk::NewNode(bool folder, std::string bytes) {
  Node n;
  n.folder = folder;
  n.flushed = bytes;
  n.bytes = std::move(bytes);
  nodes_.push_back(std::move(n));
  return int(nodes_.size()) - 1;
}

// A file made below the root without this disk counts as flushed.
int FaultyDisk::NodeOf(const std::string& path) {
  if (auto it = now_.find(path); it != now_.end()) return it->second;
  std::error_code ec;
  const fs::path real = root_ / path;
  if (!fs::exists(fs::symlink_status(real, ec))) return -1;
  const int node = fs::is_directory(real, ec) ? NewNode(true) : NewNode(false, ReadAll(real));
  now_[path] = durable_[path] = node;
  return node;
}

void FaultyDisk::Apply(const Entry& e, Names& names) {
  // Starts at path + "/" because names such as "a-b" sort between "a" and "a/x"; from there the
  // names below the folder stand together.
  auto eraseTree = [&names](const std::string& path) {
    names.erase(path);
    for (auto it = names.lower_bound(path + "/"); it != names.end() && IsBelow(it->first, path);) it = names.erase(it);
  };
  switch (e.kind) {
    case Entry::Put:
      names[e.path] = e.node;
      break;
    case Entry::Remove:
      eraseTree(e.path);
      break;
    case Entry::Move: {
      // The content of a moved folder is gathered before anything is erased. Moving "a" to "b"
      // with "a/x" at node 3 saves "/x" with 3, clears both trees, then names "b" and "b/x".
      std::vector<std::pair<std::string, int>> inside;
      for (auto it = names.lower_bound(e.path + "/"); it != names.end() && IsBelow(it->first, e.path); ++it)
        inside.emplace_back(it->first.substr(e.path.size()), it->second);
      eraseTree(e.path);
      eraseTree(e.to);
      names[e.to] = e.node;
      for (auto& [rest, node] : inside) names[e.to + rest] = node;
      break;
    }
  }
}

void FaultyDisk::Make(Entry entry) {
  Apply(entry, now_);
  pending_.push_back(std::move(entry));
}

// Only what hangs below the root through folders that made it.
std::vector<std::pair<std::string, int>> FaultyDisk::Reachable(const Names& names) const {
  std::vector<std::pair<std::string, int>> reachable;
  for (const auto& [path, node] : names) {
    bool hangs = true;
    // Walks up through the parents: "a/b/c" needs "a/b" and "a" to be present as folders. A
    // flushed file in a folder whose own entry is not durable is therefore lost.
    for (std::string up = ParentOf(path); hangs && !up.empty(); up = ParentOf(up)) {
      auto it = names.find(up);
      hangs = it != names.end() && nodes_[std::size_t(it->second)].folder;
    }
    if (hangs) reachable.emplace_back(path, node);
  }
  return reachable;
}

std::vector<FaultyDisk::Image> FaultyDisk::ImagesNow() const {
  std::set<Image> images;
  // Two pending entries give three rounds, with none, the first, or both of them applied to a
  // fresh copy of the durable names.
  for (std::size_t kept = 0; kept <= pending_.size(); ++kept) {
    Names names = durable_;
    for (std::size_t i = 0; i < kept; ++i) Apply(pending_[i], names);
    const auto reachable = Reachable(names);
    std::vector<int> unflushed;
    for (const auto& [path, node] : reachable) {
      const Node& n = nodes_[std::size_t(node)];
      // Listed by node rather than by name, so two hard links to one file get the same outcome
      // within an image.
      if (!n.folder && n.bytes != n.flushed && std::find(unflushed.begin(), unflushed.end(), node) == unflushed.end())
        unflushed.push_back(node);
    }
    std::vector<std::vector<std::string>> outcomes;
    for (int node : unflushed) {
      const Node& n = nodes_[std::size_t(node)];
      outcomes.push_back(Outcomes(n.flushed, n.bytes));
    }
    // Every combination of the files' outcomes, as a counter in mixed radix.
    std::vector<std::size_t> choice(unflushed.size(), 0);
    for (;;) {
      Image image;
      for (const auto& [path, node] : reachable) {
        const Node& n = nodes_[std::size_t(node)];
        if (n.folder) {
          image.folders.insert(path);
          continue;
        }
        const auto u = std::size_t(std::find(unflushed.begin(), unflushed.end(), node) - unflushed.begin());
        image.files[path] = u == unflushed.size() ? n.flushed : outcomes[u][choice[u]];
      }
      images.insert(std::move(image));
      // Steps the first digit and carries into the next: with 4 and 2 outcomes the choices run
      // (0,0) to (3,0), then (0,1) to (3,1), 8 images in all. With no unflushed files there are no
      // digits, and the loop ends after one image.
      std::size_t digit = 0;
      while (digit < choice.size() && ++choice[digit] == outcomes[digit].size()) choice[digit++] = 0;
      if (digit == choice.size()) break;
    }
  }
  return {images.begin(), images.end()};
}

void FaultyDisk::Remember() {
  const int done = int(calls_.size());
  auto images = ImagesNow();
  // Counted before merging with earlier moments, so an image seen at two calls adds 2 here but
  // holds one place in remembered_.
  combinations_ += int(images.size());
  for (auto& image : images) {
    auto [it, fresh] = remembered_.try_emplace(std::move(image), done);
    if (!fresh) it->second = std::max(it->second, done);
  }
}

std::vector<FaultyDisk::Image> FaultyDisk::PowerCutImages() const {
  std::lock_guard lock(mutex_);
  return ImagesNow();
}

void FaultyDisk::RecordPowerCuts(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

std::vector<FaultyDisk::PowerCut> FaultyDisk::PowerCuts() const {
  std::lock_guard lock(mutex_);
  std::map<Image, int> all = remembered_;
  // Overwrites without comparing, since no remembered count can exceed the number of calls made by
  // now.
  for (auto& image : ImagesNow()) all[std::move(image)] = int(calls_.size());
  std::vector<PowerCut> cuts;
  for (auto& [image, done] : all) cuts.push_back({done, image});
  // The map yields images in their own order, and the stable sort keeps it among cuts with equal
  // counts, so the listing is repeatable.
  std::stable_sort(cuts.begin(), cuts.end(),
                   [](const PowerCut& a, const PowerCut& b) { return a.callsDone < b.callsDone; });
  return cuts;
}

int FaultyDisk::powerCutCombinations() const {
  std::lock_guard lock(mutex_);
  return combinations_ + int(ImagesNow().size());
}

FaultyDisk::Image FaultyDisk::Snapshot(const fs::path& root) {
  Image image;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(root).string();
    // A symbolic link to a folder is not entered as a folder; it falls to the file branch.
    if (it->is_directory(ec) && !it->is_symlink(ec)) image.folders.insert(rel);
    else image.files[rel] = ReadAll(it->path());
  }
  return image;
}

// Works through the standard library and not CurrentDisk, so laying an image adds no calls and
// leaves the model of a disk still in use as it was.
void FaultyDisk::Lay(const Image& image, const fs::path& root) {
  std::error_code ec;
  fs::create_directories(root, ec);
  // Paths are collected before removal, because whether a directory iterator notices changes made
  // during the walk is unspecified.
  std::vector<fs::path> old;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) old.push_back(it->path());
  for (const auto& p : old) fs::remove_all(p, ec);
  // Folders go before files, since opening a stream for writing does not create missing parents.
  for (const auto& folder : image.folders) fs::create_directories(root / folder, ec);
  for (const auto& [path, bytes] : image.files) {
    std::ofstream out(root / path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
}

// --- the calls ---------------------------------------------------------------------------

int FaultyDisk::Open(const char* path, int flags, mode_t mode) {
  std::string rel;
  if (!Below(path, rel)) return Disk::Open(path, flags, mode);
  std::lock_guard lock(mutex_);
  // A folder is recognised only by O_DIRECTORY; Fsync relies on this to choose between flushing
  // entries and flushing bytes.
  const bool folder = (flags & O_DIRECTORY) != 0;
  // Decided before the real disk is touched, so a refused open creates and truncates nothing.
  if (Fails((flags & O_CREAT) ? Call::Create : Call::Open, rel)) return -1;
  struct stat st {};
  const bool existed = ::lstat(path, &st) == 0;
  // Must precede the real open: a file not yet in the model is read here, and O_TRUNC would
  // already have emptied it.
  const int node = existed && !folder ? NodeOf(rel) : -1;
  const int fd = Disk::Open(path, flags, mode);
  if (fd < 0) return fd;
  OpenFile file{folder, node, rel, 0, (flags & O_APPEND) != 0};
  if (!folder) {
    if (!existed) {
      file.node = NewNode(false);
      Make({Entry::Put, rel, {}, file.node});
    } else if ((flags & O_TRUNC) && node >= 0) {
      // Only the program's view is emptied; the flushed bytes stay, so a cut before the next flush
      // can still bring the old content back.
      nodes_[std::size_t(node)].bytes.clear();
    }
  }
  open_[fd] = file;
  return fd;
}

ssize_t FaultyDisk::Read(int fd, void* into, std::size_t size) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return Disk::Read(fd, into, size);
  if (Fails(Call::Read, it->second.path)) return -1;
  const ssize_t n = Disk::Read(fd, into, size);
  // Disk has no seek, so adding up the bytes read and written is enough to follow the descriptor's
  // position.
  if (n > 0) it->second.offset += std::size_t(n);
  return n;
}

ssize_t FaultyDisk::Write(int fd, const void* from, std::size_t size) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return Disk::Write(fd, from, size);
  if (Fails(Call::Write, it->second.path, &size)) return -1;
  const ssize_t n = Disk::Write(fd, from, size);
  OpenFile& f = it->second;
  if (n > 0 && f.node >= 0) {
    std::string& bytes = nodes_[std::size_t(f.node)].bytes;
    if (f.append) f.offset = bytes.size();
    // The file may have been truncated through another descriptor; the gap up to this one's offset
    // then reads as zeros.
    if (bytes.size() < f.offset) bytes.resize(f.offset, '\0');
    // Overwrites what exists and extends past the end: "XYZ" at offset 4 of "abcdef" replaces 2
    // bytes with 3 and gives "abcdXYZ".
    bytes.replace(f.offset, std::min(std::size_t(n), bytes.size() - f.offset), static_cast<const char*>(from),
                  std::size_t(n));
    f.offset += std::size_t(n);
  }
  return n;
}

int FaultyDisk::Fsync(int fd) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return Disk::Fsync(fd);
  const OpenFile& f = it->second;
  if (Fails(f.folder ? Call::FlushFolder : Call::Flush, f.path)) return -1;
  // The account kept here is the device: the real disk is not flushed, which
  // keeps sweeps of thousands of saves fast.
  if (!f.folder) {
    // Commits the content only. The name of a new file stays pending until its folder is flushed,
    // so a cut can still lose the file.
    if (f.node >= 0) nodes_[std::size_t(f.node)].flushed = nodes_[std::size_t(f.node)].bytes;
    return 0;
  }
  // Entries of this folder are applied in the order they were made, and the others keep their
  // order for later flushes and for ImagesNow.
  std::vector<Entry> still;
  for (auto& e : pending_) {
    if (e.In(f.path)) Apply(e, durable_);
    else still.push_back(std::move(e));
  }
  pending_ = std::move(still);
  return 0;
}

int FaultyDisk::Close(int fd) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(fd);
  if (it == open_.end()) return Disk::Close(fd);
  const bool fails = Fails(Call::Close, it->second.path);
  // The real close below may change errno, so the injected value is kept and put back.
  const int saved = errno;
  // The descriptor is released whatever the close reports.
  const int r = Disk::Close(fd);
  open_.erase(it);
  if (fails) {
    errno = saved;
    return -1;
  }
  return r;
}

int FaultyDisk::Rename(const char* from, const char* to) {
  std::string relFrom, relTo;
  const bool fromBelow = Below(from, relFrom) && !relFrom.empty();
  const bool toBelow = Below(to, relTo) && !relTo.empty();
  if (!fromBelow && !toBelow) return Disk::Rename(from, to);
  std::lock_guard lock(mutex_);
  if (Fails(Call::Rename, fromBelow ? relFrom : relTo)) return -1;
  // Looked up before the rename, while the old name still exists on the real disk; afterwards an
  // unknown file could no longer be read under it.
  const int node = fromBelow ? NodeOf(relFrom) : -1;
  const int r = Disk::Rename(from, to);
  if (r != 0) return r;
  if (fromBelow && toBelow) {
    Make({Entry::Move, relFrom, relTo, node});
  } else if (fromBelow) {
    Make({Entry::Remove, relFrom, {}, -1});
  } else {
    // Came from outside: its entry and bytes are not flushed here yet.
    const int moved = NewNode(false);
    // Set after NewNode so that flushed stays empty and the content counts as not yet on the
    // device.
    nodes_[std::size_t(moved)].bytes = ReadAll(to);
    Make({Entry::Put, relTo, {}, moved});
  }
  return 0;
}

int FaultyDisk::Link(const char* existing, const char* name) {
  std::string relExisting, relName;
  const bool existingBelow = Below(existing, relExisting) && !relExisting.empty();
  // A link whose new name is outside the root changes no entry in the model, even if the existing
  // file is below.
  if (!Below(name, relName) || relName.empty()) return Disk::Link(existing, name);
  std::lock_guard lock(mutex_);
  if (Fails(Call::Link, relName)) return -1;
  const int node = existingBelow ? NodeOf(relExisting) : -1;
  const int r = Disk::Link(existing, name);
  if (r != 0) return r;
  if (node >= 0) {
    // Shares the node, so flushing the file through either name covers both.
    Make({Entry::Put, relName, {}, node});
  } else {
    const int linked = NewNode(false);
    nodes_[std::size_t(linked)].bytes = ReadAll(name);
    Make({Entry::Put, relName, {}, linked});
  }
  return 0;
}

int FaultyDisk::Unlink(const char* path) {
  std::string rel;
  if (!Below(path, rel) || rel.empty()) return Disk::Unlink(path);
  std::lock_guard lock(mutex_);
  if (Fails(Call::Unlink, rel)) return -1;
  const int r = Disk::Unlink(path);
  // Until the folder is flushed this is only pending, so the file may return after a cut.
  if (r == 0) Make({Entry::Remove, rel, {}, -1});
  return r;
}

int FaultyDisk::Mkdir(const char* path, mode_t mode) {
  std::string rel;
  if (!Below(path, rel) || rel.empty()) return Disk::Mkdir(path, mode);
  std::lock_guard lock(mutex_);
  if (Fails(Call::MakeFolder, rel)) return -1;
  const int r = Disk::Mkdir(path, mode);
  // The new folder's own entry waits for a flush of its parent, and until then Reachable can drop
  // whatever was flushed inside it.
  if (r == 0) Make({Entry::Put, rel, {}, NewNode(true)});
  return r;
}

}  // namespace platform::files
