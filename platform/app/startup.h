#pragma once
// The application's four start-up moments, raised in order by the executable:
// before the splash screen, when the code is loaded, before the first scene
// loads, and after the first scene's objects were created. Hooks run in the
// order they were added within a moment; one that throws is logged.
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class StartupMoment { BeforeSplash = 1, CodeLoaded = 2, BeforeFirstScene = 3, AfterFirstScene = 4 };

class Startup {
 public:
  using Hook = std::function<void()>;
  void Add(StartupMoment moment, std::string name, Hook hook);
  void Run(StartupMoment moment);
  // Names of the hooks of a moment, in run order.
  std::vector<std::string> Names(StartupMoment moment) const;

 private:
  struct Entry {
    StartupMoment moment;
    std::string name;
    Hook hook;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
