#include <fmt/format.h>

#include <cmath>

#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/send_scope.h"

namespace infrastructure {
namespace {

const platform::Logger kJsonerLog{"Analytics"};

// The members of the event being built, joined by ","; reused, never reallocated per event.
std::string& Members() {
  static std::string members = [] {
    std::string s;
    s.reserve(1024);
    return s;
  }();
  return members;
}

void BeginMember(std::string_view key) {
  std::string& m = Members();
  if (!m.empty()) m += ',';
  m += '"';
  Analytics::Jsoner::AppendEscaped(m, key);
  m += "\":";
}

// Length of the valid UTF-8 sequence at `i`, or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  std::size_t n = b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  unsigned char second = byte(i + 1);
  if (b == 0xE0 && second < 0xA0) return 0;   // overlong
  if (b == 0xED && second > 0x9F) return 0;   // surrogate
  if (b == 0xF0 && second < 0x90) return 0;   // overlong
  if (b == 0xF4 && second > 0x8F) return 0;   // beyond U+10FFFF
  return n;
}

}  // namespace

void Analytics::Jsoner::AppendEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      // A strict reader rejects broken UTF-8, so a bad byte becomes U+FFFD.
      std::size_t n = Utf8Length(text, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) fmt::format_to(std::back_inserter(out), "\\u{:04x}", unsigned(c));
        else out += char(c);
    }
    ++i;
  }
}

void Analytics::Jsoner::Add(std::string_view key, std::string_view value) {
  analytics_detail::SendScope scope;
  BeginMember(key);
  std::string& m = Members();
  m += '"';
  AppendEscaped(m, value);
  m += '"';
}

void Analytics::Jsoner::Add(std::string_view key, std::int32_t value) {
  analytics_detail::SendScope scope;
  BeginMember(key);
  fmt::format_to(std::back_inserter(Members()), "{}", value);
}

void Analytics::Jsoner::Add(std::string_view key, float value) {
  analytics_detail::SendScope scope;
  if (!std::isfinite(value)) {
    // JSON has no NaN or infinity; as text the value still arrives.
    Add(key, std::string_view(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity"));
    return;
  }
  BeginMember(key);
  // fmt ignores the locale unless asked, so the separator is always a point.
  fmt::format_to(std::back_inserter(Members()), "{:.7g}", value);
}

void Analytics::Jsoner::AddParams(std::span<const Value> params) {
  analytics_detail::SendScope scope;
  if (params.size() % 2 != 0) {
    kJsonerLog.Error("Params must contain pair of Key-Value!");
    return;
  }
  for (std::size_t i = 0; i < params.size(); i += 2) {
    const Value& k = params[i];
    const Value& v = params[i + 1];
    std::string key;
    if (k.text()) key = *k.text();
    else if (k.integer()) key = std::to_string(*k.integer());
    else if (k.number()) key = fmt::format("{:.7g}", *k.number());
    else continue;
    if (v.text()) Add(key, std::string_view(*v.text()));
    else if (v.number()) Add(key, *v.number());
    else if (v.integer()) Add(key, *v.integer());
  }
}

std::string Analytics::Jsoner::GetJsonAndClear() {
  analytics_detail::SendScope scope;
  std::string& m = Members();
  std::string json;
  json.reserve(m.size() + 2);
  json += '{';
  json += m;
  json += '}';
  m.clear();
  return json;
}

}  // namespace infrastructure
