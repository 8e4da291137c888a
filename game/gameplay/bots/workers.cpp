/*
 * Forks up to `jobs` processes that each compute a fixed stride of the items and stream the
 * answers back over a pipe of their own. The parent polls all the pipes at once, cuts the bytes
 * back into answers as they arrive, and waits for the workers only after reading. A failure in the
 * parent or a worker ends up in one `problem` text, and the call then returns no answers at all.
 */
#include "game/gameplay/bots/workers.h"

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

namespace brisk {
namespace {

// An answer travels as its item number and its length, then its bytes.
struct Header {
  std::int32_t item;
  std::uint32_t length;
};

// A pipe may accept only part of the data, so the loop goes on from the first unsent byte, and a
// write interrupted by a signal is repeated.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

// Strides through the items by `jobs`: with 3 jobs and 8 items, worker 1 takes 1, 4 and 7. The
// parent learns of a failure from the exit status, 2 for a failed write and 3 for an exception.
[[noreturn]] void Work(int worker, int count, int jobs, int fd, const std::function<std::string(int)>& work) {
  int status = 0;
  try {
    for (int i = worker; i < count; i += jobs) {
      const std::string answer = work(i);
      const Header header{i, std::uint32_t(answer.size())};
      if (!WriteAll(fd, &header, sizeof header) || !WriteAll(fd, answer.data(), answer.size())) {
        status = 2;
        break;
      }
    }
  } catch (...) {
    status = 3;
  }
  ::close(fd);
  // The fork's copy of the caller (a test runner, buffered streams) must not
  // run its exit handlers.
  ::_exit(status);
}

// Takes the whole answers out of one worker's bytes.
bool TakeAnswers(std::string& buffer, std::vector<std::optional<std::string>>& answers) {
  std::size_t at = 0;
  // One read can hold several answers or end inside one. The unfinished tail stays in the buffer
  // until more bytes come.
  while (buffer.size() - at >= sizeof(Header)) {
    Header header;
    // Copied out because a header can start at any byte offset, aligned or not.
    std::memcpy(&header, buffer.data() + at, sizeof header);
    if (buffer.size() - at - sizeof header < header.length) break;
    // An item outside the range or already answered means the stream can't be relied on.
    if (header.item < 0 || header.item >= int(answers.size()) || answers[header.item]) return false;
    answers[header.item] = buffer.substr(at + sizeof header, header.length);
    at += sizeof header + header.length;
  }
  buffer.erase(0, at);
  return true;
}

}  // namespace

// The library may report 0 when it can't tell the number of cores.
int CoreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

std::optional<std::vector<std::string>> RunInWorkers(int count, int jobs, const std::function<std::string(int)>& work,
                                                     std::string* error) {
  auto fail = [&](std::string message) -> std::optional<std::vector<std::string>> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  std::vector<std::string> answers;
  if (count <= 0) return answers;
  // No worker is started without an item: 8 jobs for 3 items become 3.
  jobs = std::clamp(jobs, 1, count);
  // In this process an exception from `work` reaches the caller instead of becoming an error text.
  if (jobs == 1) {
    for (int i = 0; i < count; ++i) answers.push_back(work(i));
    return answers;
  }
  // Whatever is buffered would be written once per fork.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
  };
  std::vector<Worker> workers(jobs);
  std::string problem;
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    if (::pipe(fds) != 0) {
      // Workers already started are still read to the end and reaped below.
      problem = std::string("cannot open a pipe: ") + std::strerror(errno);
      break;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
      problem = std::string("cannot start a worker: ") + std::strerror(errno);
      ::close(fds[0]);
      ::close(fds[1]);
      break;
    }
    if (pid == 0) {
      ::close(fds[0]);
      // The read ends of the workers before this one belong to the caller.
      for (int before = 0; before < w; ++before) ::close(workers[before].fd);
      Work(w, count, jobs, fds[1], work);
    }
    ::close(fds[1]);
    // The parent's write end is closed before the next fork, so no later worker inherits it and
    // end of file arrives when this worker ends.
    workers[w] = {pid, fds[0], {}};
  }
  std::vector<std::optional<std::string>> got(count);
  std::vector<pollfd> open;
  for (const Worker& w : workers)
    if (w.fd >= 0) open.push_back({w.fd, POLLIN, 0});
  char chunk[1 << 16];
  while (!open.empty()) {
    if (::poll(open.data(), open.size(), -1) < 0) {
      if (errno == EINTR) continue;
      problem = std::string("cannot wait for the workers: ") + std::strerror(errno);
      break;
    }
    // `k` advances only past entries that stay, since erasing one moves the next into its place.
    for (std::size_t k = 0; k < open.size();) {
      if (!(open[k].revents & (POLLIN | POLLHUP | POLLERR))) {
        ++k;
        continue;
      }
      Worker& w = *std::find_if(workers.begin(), workers.end(), [&](const Worker& x) { return x.fd == open[k].fd; });
      ssize_t n = ::read(w.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.buffer.append(chunk, std::size_t(n));
        if (!TakeAnswers(w.buffer, got)) problem = "a worker answered out of turn";
        open[k].revents = 0;
        ++k;
        continue;
      }
      ::close(w.fd);
      // Marks the pipe as closed, so the cleanup below doesn't close a descriptor number twice.
      w.fd = -1;
      open.erase(open.begin() + std::ptrdiff_t(k));
    }
  }
  for (Worker& w : workers) {
    // Pipes are still open here only after a failed poll. Closing them first makes a worker's
    // blocked write fail, so the wait below can't hang on it.
    if (w.fd >= 0) ::close(w.fd);
    if (w.pid <= 0) continue;
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An earlier problem is kept, being nearer the cause than the exit status.
    if (problem.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      problem = WIFSIGNALED(status) ? "a worker died of signal " + std::to_string(WTERMSIG(status))
                                    : "a worker failed with status " + std::to_string(WEXITSTATUS(status));
  }
  if (!problem.empty()) return fail(problem);
  for (int i = 0; i < count; ++i) {
    if (!got[i]) return fail("no answer for item " + std::to_string(i));
    answers.push_back(std::move(*got[i]));
  }
  return answers;
}

}  // namespace brisk
