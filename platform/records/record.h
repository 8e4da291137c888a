#pragma once
// Records are plain structs with public fields, mapped to JSON by member name
// with one declaration inside the struct:
//
//   struct Level { int number = 1; std::string name; std::vector<int> gates;
//                  BRISK_RECORD(Level, number, name, gates) };
//   struct Model : Database { int skill = 0; BRISK_RECORD_DERIVED(Model, Database, skill) };
//
// Reading keeps the default of every member the text lacks and ignores
// members it does not know; a member of the wrong type keeps its default and
// is reported to the active RecordIssues, so content checks can name it.
// Numbers are written and read the same under every locale.
#include <string>
#include <vector>

#include "platform/records/json.h"

namespace platform {

// Collects the members that could not be read while it lives (per thread).
class RecordIssues {
 public:
  RecordIssues();
  ~RecordIssues();
  RecordIssues(const RecordIssues&) = delete;
  RecordIssues& operator=(const RecordIssues&) = delete;
  const std::vector<std::string>& issues() const { return issues_; }
  bool empty() const { return issues_.empty(); }
  static void Report(std::string issue);

 private:
  std::vector<std::string> issues_;
  RecordIssues* outer_;
};

namespace record {

template <class J, class T>
void ReadMember(const J& j, const char* name, T& member) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  try {
    // Starts from the current value, so a nested record or vector that the
    // text gives only in part keeps the defaults of what it leaves out.
    T value = member;
    it->get_to(value);
    member = std::move(value);
  } catch (const std::exception& e) {
    RecordIssues::Report(std::string(name) + ": " + e.what());
  }
}

}  // namespace record

// Parses `text` into a record; false (with `error` set) when it is not JSON
// or not an object. Members are read as above.
template <class T>
bool FromJsonText(const std::string& text, T& out, std::string* error = nullptr) {
  Json j = Json::parse(text, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    return false;
  }
  j.get_to(out);
  return true;
}

template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
  Json j = value;
  return j.dump(indent);
}

}  // namespace platform

#define BRISK_RECORD_TO(field) j[#field] = t.field;
#define BRISK_RECORD_FROM(field) ::platform::record::ReadMember(j, #field, t.field);

#define BRISK_RECORD(Type, ...)                                                                     \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void to_json(J& j, const Type& t) {                                                       \
    if (!j.is_object()) j = J::object();                                                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_TO, __VA_ARGS__))                        \
  }                                                                                                \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void from_json(const J& j, Type& t) {                                                     \
    if (!j.is_object()) {                                                                          \
      ::platform::RecordIssues::Report(#Type ": not an object");                                   \
      return;                                                                                      \
    }                                                                                              \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_FROM, __VA_ARGS__))                      \
  }

#define BRISK_RECORD_DERIVED(Type, Base, ...)                                                       \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void to_json(J& j, const Type& t) {                                                       \
    to_json(j, static_cast<const Base&>(t));                                                       \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_TO, __VA_ARGS__))                        \
  }                                                                                                \
  template <class J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0>          \
  friend void from_json(const J& j, Type& t) {                                                     \
    from_json(j, static_cast<Base&>(t));                                                           \
    if (!j.is_object()) return;                                                                    \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BRISK_RECORD_FROM, __VA_ARGS__))                      \
  }
