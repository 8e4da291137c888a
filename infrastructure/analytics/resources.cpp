/*
 * Batches currency gains and spendings so that a burst becomes one event. Earn and Spend go
 * through Collect, which adds to a matching cache entry or appends a new one, without sending.
 * CheckAndSend empties the cache in passes a second apart through SendCached, which hands the
 * totals to Design::NewEvent.
 */
#include "infrastructure/analytics/analytics.h"
#include "infrastructure/analytics/events.h"
#include "infrastructure/analytics/send_scope.h"
#include "platform/tasks/waits.h"

namespace infrastructure {
namespace {

const platform::Logger kLog{"Analytics"};

struct CacheItem {
  Analytics::Provider providers = Analytics::Provider::Default;
  std::string eventName;
  std::string item;
  std::string currency;
  std::int32_t value = 0;
};

// Main thread only; kept in the order the keys first appeared.
std::vector<std::pair<std::string, CacheItem>>& Cache() {
  static std::vector<std::pair<std::string, CacheItem>> cache = [] {
    std::vector<std::pair<std::string, CacheItem>> c;
    c.reserve(16);
    return c;
  }();
  return cache;
}

// Amounts merge when direction, item, currency and providers all match: earning 50 and then 30
// gems for "chest" leaves one entry of 80. Spendings have their own key, so they are never netted
// against earnings.
void Collect(const char* direction, const char* eventName, std::string_view item, std::string_view currency,
             std::int32_t value, Analytics::Provider providers) {
  std::string key = direction;
  key += item;
  key += currency;
  key += std::to_string(std::int32_t(providers));
  for (auto& [k, cached] : Cache())
    if (k == key) {
      cached.value += value;
      return;
    }
  Cache().emplace_back(std::move(key),
                       CacheItem{providers, eventName, std::string(item), std::string(currency), value});
}

}  // namespace

namespace analytics_detail {
// Drops the waiting totals without sending them.
void ResetResources() { Cache().clear(); }
}  // namespace analytics_detail

void Analytics::Resources::Earn(std::string_view item, std::string_view currency, std::int32_t value,
                                Provider providers) {
  Collect("earn", events::kEarnVirtualCurrency, item, currency, value, providers);
}

void Analytics::Resources::Spend(std::string_view item, std::string_view currency, std::int32_t value,
                                 Provider providers) {
  Collect("spend", events::kSpendVirtualCurrency, item, currency, value, providers);
}

// Counts distinct entries, not the calls merged into them.
std::size_t Analytics::Resources::CachedCount() { return Cache().size(); }

void Analytics::Resources::SendCached() {
  std::vector<std::pair<std::string, CacheItem>> batch;
  // Emptied before sending, so an amount collected during a send goes into the fresh cache for the
  // next pass and can't disturb this loop. The swap also gives away the reserved capacity, hence
  // the new reserve.
  batch.swap(Cache());
  Cache().reserve(16);
  for (const auto& [key, c] : batch) {
    // One event that cannot be sent must not cost the others (or later passes).
    try {
      Design::NewEvent(c.providers, c.eventName, true,
                       {events::kCurrency, c.currency, events::kValue, c.value, events::kItemCategory, c.item});
    } catch (const std::exception& e) {
      kLog.Error("Can't send {}: {}", c.eventName, e.what());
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
