#pragma once
// Records of the studio configuration asset.
#include "platform/records/record.h"

namespace infrastructure::model {

// How the loading popup treats an outdated build. Only Force has an effect.
struct Update {
  enum Mode { Null = 0, Soft = 1, Force = 2 };
  Mode mode = Null;

  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void to_json(J& j, const Update& t) {
    j = J::object();
    j["mode"] = static_cast<int>(t.mode);
  }
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>
  friend void from_json(const J& j, Update& t) {
    int mode = t.mode;
    ::platform::record::ReadMember(j, "mode", mode);
    if (mode < Null || mode > Force) {
      ::platform::RecordIssues::Report("mode: " + std::to_string(mode) + " is not 0, 1 or 2");
      return;
    }
    t.mode = static_cast<Mode>(mode);
  }
};

}  // namespace infrastructure::model
