/*
 * Records events and user properties in memory and appends each as one JSON line to a file in the
 * data folder; remote configuration is answered from a JSON file in the same folder. A fetch
 * parses that file into remote_, and the typed getters read from there, giving the caller's
 * default for a missing or unsuitable value. One mutex guards the lists, the fetch state and the
 * file writes. Problems are carried out of the locked block as text and logged afterwards, because
 * a log line can come back through the log hook as a new event.
 */
#include "infrastructure/analytics/recording_analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "framework/util/mono_ex.h"
#include "platform/app/engine.h"
#include "platform/app/summary.h"
#include "platform/log/log.h"
#include "platform/storage/files.h"
#include "platform/storage/paths.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kRecordingAnalyticsLog{"Analytics"};
// Weak, so this pointer doesn't keep the recorder alive after the facade lets go of it.
std::weak_ptr<RecordingAnalytics> registered;

std::string ErrnoText() { return std::strerror(errno); }

// The events file opened for appending: never through a symbolic link (a
// link planted there would send the events into any file of the user's), and
// only when it is a regular file; private to the user.
int OpenEventsFile(const std::filesystem::path& path, std::string& reason) {
  // O_NONBLOCK keeps the open from hanging when the path is a FIFO without a reader. The mode 0600
  // counts only for a file created here; an existing one is handled below.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = errno == ELOOP ? "is a symbolic link" : ErrnoText();
    return -1;
  }
  struct stat st {};
  // Checks the open descriptor rather than the path, so the file examined is the one that will be
  // written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    ::close(fd);
    return -1;
  }
  // The mask picks the group and other bits: 0644 leaves 044, so the mode is reduced to 0600,
  // while 0600 leaves 0 and needs no change.
  if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) {
    reason = "can't make it private: " + ErrnoText();
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  // A write may take only part of the text: if 60 of 100 bytes go out, the next round starts at
  // byte 60 with 40 left. On failure errno is left for the caller's message.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= std::size_t(n);
  }
  return true;
}

// The whole file when it is a regular file of at most `limit` bytes; a
// missing file (or a data folder that is missing or not a folder) gives none
// with an empty `reason`.
std::optional<std::string> ReadLimited(const std::filesystem::path& path, std::size_t limit, std::string& reason) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  return platform::files::ReadLimited(path, limit, &reason);
}

// The answer comes on a later frame, as a real service's would.
platform::Task<> Deliver(std::function<void(bool)> onReceived, bool success) {
  // The callback is a by-value parameter, so the coroutine keeps its own copy across the wait.
  co_await platform::NextFrame();
  onReceived(success);
}

}  // namespace

RecordingAnalytics::RecordingAnalytics(std::filesystem::path folder) : folder_(std::move(folder)) {}

void RecordingAnalytics::OnRuntimeInitialize() {
  auto recorder = std::make_shared<RecordingAnalytics>(platform::paths::DataDir());
  Analytics::Initialize(recorder);
  // Initialize ignores a second back end; in that case this recorder is dropped and no summary
  // section is added.
  if (Analytics::Backend() != recorder) return;
  registered = recorder;
  platform::summary::Add("analytics", [] {
    platform::Json j = platform::Json::object();
    // Looked up each time the summary is made, so a recorder that is gone or replaced gives an
    // empty object.
    auto r = Registered();
    if (!r) return j;
    auto events = r->Events();
    j["events"] = events.size();
    platform::Json names = platform::Json::object();
    // A name not seen yet counts as 0, so the events a, b, a give a: 2 and b: 1.
    for (const auto& e : events) names[e.name] = names.value(e.name, 0) + 1;
    j["byName"] = std::move(names);
    j["userProperties"] = r->UserProperties();
    j["remoteConfigReceived"] = Analytics::RemoteConfigReceived();
    return j;
  });
}

std::shared_ptr<RecordingAnalytics> RecordingAnalytics::Registered() {
  auto r = registered.lock();
  if (r && Analytics::Backend() == r) return r;
  return nullptr;
}

void RecordingAnalytics::SetUserProperty(const std::string& key, const std::string& value) {
  std::string problem;
  {
    std::lock_guard lock(mutex_);
    userProperties_[key] = value;
    // Appended under the lock, so the lines in the file keep the order of the changes in memory.
    problem = Append({{"userProperty", key}, {"value", value}});
  }
  ReportFileProblem(problem);
}

void RecordingAnalytics::LogEvent(const std::string& providers, const std::string& eventName,
                                  const std::string& jsonParams) {
  std::string problem;
  {
    std::lock_guard lock(mutex_);
    events_.push_back({providers, eventName, jsonParams});
    platform::Json line = {{"providers", providers}, {"event", eventName}};
    // Parsed without exceptions, so text that isn't valid JSON is kept as it came under
    // "paramsText" instead of losing the line.
    platform::Json params = platform::Json::parse(jsonParams, nullptr, false);
    if (params.is_discarded()) line["paramsText"] = jsonParams;
    else line["params"] = std::move(params);
    problem = Append(line);
  }
  ReportFileProblem(problem);
}

// Writes one line and returns the problem as text, empty on success or without a folder. The
// caller must hold mutex_, since the size check, the move and the write belong together, and must
// report the result after releasing it.
std::string RecordingAnalytics::Append(const platform::Json& line) {
  if (folder_.empty()) return {};
  // Without indentation, line breaks inside strings are escaped, so one record is one line. Broken
  // UTF-8 is replaced, where the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, platform::Json::error_handler_t::replace) + '\n';
  const std::filesystem::path path = folder_ / kEventsFile;
  std::string reason;
  int fd = OpenEventsFile(path, reason);
  if (fd < 0) return "Can't write events: " + path.string() + ": " + reason;
  struct stat st {};
  // An empty file takes the line whatever its length, so one oversized line can't cause endless
  // moving. The rename replaces an earlier ".1" file, leaving at most two files.
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && std::uintmax_t(st.st_size) + text.size() > kMaxEventsFileBytes) {
    // Full: the file becomes the older one and a new one starts.
    ::close(fd);
    const std::filesystem::path older = path.string() + ".1";
    if (::rename(path.c_str(), older.c_str()) != 0)
      return "Can't write events: can't move " + path.string() + " aside: " + ErrnoText();
    fd = OpenEventsFile(path, reason);
    if (fd < 0) return "Can't write events: " + path.string() + ": " + reason;
  }
  const bool written = WriteAll(fd, text);
  // The message is made before the close, which could change errno.
  std::string problem = written ? "" : "Can't write events: " + path.string() + ": " + ErrnoText();
  ::close(fd);
  return problem;
}

void RecordingAnalytics::ReportFileProblem(const std::string& problem) {
  {
    std::lock_guard lock(mutex_);
    // A lasting problem is logged once. A later success passes an empty text and resets this, so
    // the next failure is told again. The text is stored before the warning goes out: if that
    // warning returns as an event and fails the same way, it stops here.
    if (problem == reportedFileProblem_) return;
    reportedFileProblem_ = problem;
  }
  // A warning: the events stay in memory, and a data folder that can't be
  // written is already told to the player once by the save status.
  if (!problem.empty()) kRecordingAnalyticsLog.Warning("{}", problem);
}

// Reads the file under the lock but logs and answers after it, so the callback can use the
// getters. A missing file counts as success and leaves remote_ as it was; a bad one fails and also
// keeps the earlier values.
void RecordingAnalytics::FetchRemoteConfig(std::function<void(bool success)> onReceived) {
  bool success = true;
  std::string problem;  // logged after the lock: the log hook sends through this recorder
  {
    std::lock_guard lock(mutex_);
    ++fetches_;
    // Forced failures come before the file is looked at: with a count of 2, two fetches fail and
    // the third reads the file.
    if (failFetches_ > 0) {
      --failFetches_;
      success = false;
    } else if (!folder_.empty()) {
      const auto path = folder_ / kRemoteConfigFile;
      std::string reason;
      auto text = ReadLimited(path, kMaxRemoteConfigBytes, reason);
      if (text) {
        platform::Json j = platform::Json::parse(*text, nullptr, false, true);
        if (!j.is_discarded() && j.is_object()) remote_ = std::move(j);
        else reason = "not a JSON object";
      }
      if (!reason.empty()) {
        success = false;
        problem = "Can't read file: " + path.string() + ": " + reason;
      }
    }
  }
  if (!problem.empty()) kRecordingAnalyticsLog.Error("{}", problem);
  // Without an engine there is no later frame to wait for, so the callback runs before this call
  // returns.
  if (platform::HasEngine()) platform::CurrentScheduler().Spawn(Deliver(std::move(onReceived), success));
  else onReceived(success);
}

std::optional<platform::Json> RecordingAnalytics::RemoteValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = remote_.find(key);
  // A JSON null counts as absent, so the getters return their default for it.
  if (it == remote_.end() || it->is_null()) return std::nullopt;
  return *it;
}

std::string RecordingAnalytics::GetRemoteConfigValue(const std::string& key, const std::string& defaultValue) {
  auto v = RemoteValue(key);
  if (!v) return defaultValue;
  if (v->is_string()) return v->get<std::string>();
  // Numbers and booleans come back as their JSON text, such as 5 or true; arrays and objects give
  // the default.
  if (v->is_primitive()) return v->dump();
  return defaultValue;
}

float RecordingAnalytics::GetRemoteConfigValue(const std::string& key, float defaultValue) {
  auto v = RemoteValue(key);
  if (!v) return defaultValue;
  if (v->is_number()) {
    double d = v->get<double>();
    // The bound is checked before narrowing, since a double outside the float range can't be
    // converted safely; 1e39 gives the default.
    return std::isfinite(d) && std::fabs(d) <= 3.4e38 ? float(d) : defaultValue;
  }
  if (v->is_string()) return tessaro::MonoEx::ToFloat(v->get<std::string>(), defaultValue);
  return defaultValue;
}

std::int32_t RecordingAnalytics::GetRemoteConfigValue(const std::string& key, std::int32_t defaultValue) {
  auto v = RemoteValue(key);
  if (!v) return defaultValue;
  // A number with a fraction, such as 3.5, is not rounded but gives the default, as does
  // 3000000000, which is above the int32 range.
  if (v->is_number_integer()) {
    auto n = v->get<std::int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX ? std::int32_t(n) : defaultValue;
  }
  if (v->is_string()) return tessaro::MonoEx::ToInt(v->get<std::string>(), defaultValue);
  return defaultValue;
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

// Exact name matches, copied in the order they were logged; empty when there are none.
std::vector<RecordingAnalytics::Event> RecordingAnalytics::Events(const std::string& name) const {
  std::lock_guard lock(mutex_);
  std::vector<Event> out;
  for (const auto& e : events_)
    if (e.name == name) out.push_back(e);
  return out;
}

std::map<std::string, std::string> RecordingAnalytics::UserProperties() const {
  std::lock_guard lock(mutex_);
  return userProperties_;
}

void RecordingAnalytics::FailNextFetches(int count) {
  std::lock_guard lock(mutex_);
  // Replaces what is left of an earlier count rather than adding to it; 0 ends the forced
  // failures.
  failFetches_ = count;
}

int RecordingAnalytics::fetches() const {
  std::lock_guard lock(mutex_);
  return fetches_;
}

}  // namespace infrastructure
