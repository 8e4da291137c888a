#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/analytics/send_scope.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kResourcesLog{"Analytics"};

struct CacheItem {
  Analytics::Provider providers = Analytics::Provider::Default;
  std::string eventName;
  std::string item;
  std::string currency;
  std::int32_t value = 0;
};

// Main thread only; kept in the order the items first appeared. An item is
// keyed by its event, item, currency and providers as separate fields: joined
// into one text, ("a", "bgems") and ("ab", "gems") would merge.
std::vector<CacheItem>& Cache() {
  static std::vector<CacheItem> cache = [] {
    std::vector<CacheItem> c;
    c.reserve(16);
    return c;
  }();
  return cache;
}

void Collect(const char* eventName, std::string_view item, std::string_view currency, std::int32_t value,
             Analytics::Provider providers) {
  for (auto& cached : Cache())
    if (cached.eventName == eventName && cached.item == item && cached.currency == currency &&
        cached.providers == providers) {
      cached.value += value;
      return;
    }
  Cache().push_back(CacheItem{providers, eventName, std::string(item), std::string(currency), value});
}

}  // namespace

namespace analytics_detail {
// Drops the waiting totals without sending them.
void ResetResources() { Cache().clear(); }
}  // namespace analytics_detail

void Analytics::Resources::Earn(std::string_view item, std::string_view currency, std::int32_t value,
                                Provider providers) {
  Collect(events::kEarnVirtualCurrency, item, currency, value, providers);
}

void Analytics::Resources::Spend(std::string_view item, std::string_view currency, std::int32_t value,
                                 Provider providers) {
  Collect(events::kSpendVirtualCurrency, item, currency, value, providers);
}

// Counts distinct entries, not the calls merged into them.
std::size_t Analytics::Resources::CachedCount() { return Cache().size(); }

void Analytics::Resources::SendCached() {
  std::vector<CacheItem> batch;
  batch.swap(Cache());
  Cache().reserve(16);
  for (const auto& c : batch) {
    // One event that cannot be sent must not cost the others (or later passes).
    try {
      Design::NewEvent(c.providers, c.eventName, true,
                       {events::kCurrency, c.currency, events::kValue, c.value, events::kItemCategory, c.item});
    } catch (const std::exception& e) {
      kResourcesLog.Error("Can't send {}: {}", c.eventName, e.what());
    }
  }
}

// Sends at once, then after each wait; the loop has no exit of its own.
platform::Task<> Analytics::Resources::CheckAndSend() {
  for (;;) {
    SendCached();
    co_await platform::RealSeconds(1);
  }
}

}  // namespace infrastructure
