// The ad limits as the remote configuration sets them, read once when
// start-up has completed. Changes stay in memory; the asset is not saved.
#include <cctype>
#include <charconv>

#include "infrastructure/ad/ad_state.h"
#include "infrastructure/ad/rewarditial.h"
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/config/config.h"
#include "platform/log/log.h"

namespace infrastructure {
namespace {

constexpr platform::Logger kAdRemoteConfigLog{"Ad"};

// Returns a view into the caller's text, so that text must outlive it. The casts to unsigned char
// are needed because isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A whole decimal integer with at most one sign, else 0.
int PieceValue(std::string_view piece) {
  piece = Trimmed(piece);
  // from_chars takes a leading minus but no plus, so one plus is removed first: "+7" gives 7.
  // "+-7" keeps its plus and "++7" still has one left, so both end as 0.
  if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-') piece.remove_prefix(1);
  int value = 0;
  const char* end = piece.data() + piece.size();
  const auto result = std::from_chars(piece.data(), end, value);
  // The end check rejects trailing characters, as in "5x", and the error code catches empty text
  // and numbers too large for int.
  return result.ec == std::errc() && result.ptr == end ? value : 0;
}

// Adds to the points already there. The early return matters: ParsePoints would turn empty text
// into a single 0.
void AppendPoints(const char* key, std::vector<int>& points) {
  const std::string text = Analytics::RemoteConfig::Get(key, "");
  if (text.empty()) return;
  for (int value : Ad::ParsePoints(text)) points.push_back(value);
}

}  // namespace

// Gives one entry for each piece between commas, readable or not: "3, 10,x" becomes 3, 10, 0, and
// empty text becomes a single 0.
std::vector<int> Ad::ParsePoints(const std::string& text) {
  std::vector<int> points;
  std::string_view rest = text;
  while (true) {
    const auto comma = rest.find(',');
    points.push_back(PieceValue(rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return points;
}

// Each limit passes its present value as the fallback, so a key without a remote value is meant to
// leave the limit as it was.
void Ad::CheckRemoteConfig() {
  kAdRemoteConfigLog.Info("Check advertisement remote config");
  using Remote = Analytics::RemoteConfig;
  auto& places = Config::AdPlaces();
  places.bannerHeight = Remote::Get("ad_banner_height", places.bannerHeight);
  places.bannerMinLevel = Remote::Get("ad_banner_minlevel", places.bannerMinLevel);
  places.rewardedMinLevel = Remote::Get("ad_rewarded_minlevel", places.rewardedMinLevel);
  places.rewarditialMinLevel = Remote::Get("ad_rewarditial_minlevel", places.rewarditialMinLevel);
  places.interstitialMinLevel = Remote::Get("ad_interstitial_minlevel", places.interstitialMinLevel);
  // Unlike the limits above, the delay is written to the preferences and so outlasts this run. The
  // write happens even when the fallback comes back.
  Rewarditial::SetDelay(Remote::Get("ad_rewarditial_delay", Rewarditial::Delay()));
  // A repeated call would append the same points again; the milestone check only asks whether a
  // count is listed, so duplicates change nothing there.
  AppendPoints("ad_interstitial_event_points", ad_detail::S().interstitialPoints);
  AppendPoints("ad_rewarded_event_points", ad_detail::S().rewardedPoints);
}

}  // namespace infrastructure
