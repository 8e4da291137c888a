#pragma once
// An Xvfb server of a test's own, stopped with the test, for real windows
// on a machine without a display.
#include <sys/types.h>

#include <string>

namespace testing_support {

bool OnPath(const char* program);

class VirtualServer {
 public:
  ~VirtualServer() { Stop(); }
  // Starts the server and learns its display; false when it cannot.
  bool Start();
  void Stop();
  bool alive() const;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_support
