#pragma once
// Small helpers over strings, lists and multicast handlers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"
#include "platform/random/random.h"

namespace tessaro::MonoEx {

// Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int ToInt(float value);
bool IsNullOrEmpty(const std::optional<std::string>& text);
inline bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
inline bool HasContent(std::string_view text) { return !text.empty(); }
// Not empty and at least `minLength` characters (code points) long.
bool HasContent(std::string_view text, int minLength);
std::vector<std::uint8_t> GetBytes(std::string_view text);
// True when the lower-cased text is "true".
bool ToBoolean(std::string_view text);
// Parsed the same under every locale; `defaultValue` for empty or bad text.
int ToInt(std::string_view text, int defaultValue);
float ToFloat(std::string_view text, float defaultValue);
// The text without a leading UTF-8 byte-order mark.
std::string GetWithoutBOM(std::string_view text);
// Every double quote becomes a single quote.
std::string CleanFromCode(std::string_view text);

template <class T>
int LastIndex(const std::vector<T>& list) { return int(list.size()) - 1; }
template <class T>
std::optional<T> LastOne(const std::vector<T>& list) {
  if (list.empty()) return std::nullopt;
  return list.back();
}
template <class T>
T RandomOne(const std::vector<T>& list, T defaultValue) {
  if (list.empty()) return defaultValue;
  return list[std::size_t(platform::Rng().Range(0, 2147483647)) % list.size()];
}

// Calls each handler separately; one that throws is logged and the rest run.
template <class... A>
void SafeInvoke(const std::vector<std::function<void(A...)>>& handlers, A... args) {
  for (const auto& h : handlers) {
    if (!h) continue;
    try {
      h(args...);
    } catch (...) {
      platform::log::ReportException("SafeInvoke", std::current_exception());
    }
  }
}
template <class... A>
void SafeInvoke(const std::function<void(A...)>& handler, A... args) {
  if (!handler) return;
  try {
    handler(args...);
  } catch (...) {
    platform::log::ReportException("SafeInvoke", std::current_exception());
  }
}

}  // namespace tessaro::MonoEx
