#pragma once
// The prefab fields both animation players share: "target" (a child path to
// the clip player) and "animations" (their entry list).
#include <exception>
#include <string>

#include "platform/records/record.h"

namespace tessaro::animation {

template <class List>
void LoadPlayerFields(const platform::Json& j, std::string& targetPath, List& animations) {
  if (!j.is_object()) return;
  if (auto it = j.find("target"); it != j.end() && it->is_string()) targetPath = it->get<std::string>();
  if (auto it = j.find("animations"); it != j.end()) {
    try {
      it->get_to(animations);
    } catch (const std::exception&) {
      platform::RecordIssues::Report("animations: not a list of entries");
    }
  }
}

}  // namespace tessaro::animation
