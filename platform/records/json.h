#pragma once
// JSON for records and content: nlohmann's ordered_json keeps member order.
//
// Every value read into an integer goes through `JsonSerializer`, which
// refuses a number the integer cannot hold (3e74 into an int, 2.5 into a
// count, -1 into an unsigned) with the library's own type error, instead of
// a cast with undefined behaviour. Content readers already report type errors
// as problems of the file and member, so an out-of-range number is reported
// the same way and the default is kept.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform {

template <typename T, typename = void>
struct JsonSerializer {
  template <typename BasicJson, typename U = T>
  static auto from_json(BasicJson&& j, U& value)
      -> decltype(nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j), value), void()) {
    if constexpr (std::is_integral_v<U> && !std::is_same_v<U, bool>) CheckInteger<U>(j);
    nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j), value);
  }

  template <typename BasicJson>
  static auto from_json(BasicJson&& j) -> decltype(nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j))) {
    return nlohmann::adl_serializer<T>::from_json(std::forward<BasicJson>(j));
  }

  template <typename BasicJson, typename U = T>
  static auto to_json(BasicJson& j, U&& value)
      -> decltype(nlohmann::adl_serializer<T>::to_json(j, std::forward<U>(value)), void()) {
    nlohmann::adl_serializer<T>::to_json(j, std::forward<U>(value));
  }

 private:
  template <typename I, typename BasicJson>
  static void CheckInteger(const BasicJson& j) {
    using Limits = std::numeric_limits<I>;
    bool fits = true;
    if (j.is_number_float()) {
      const double d = j.template get_ref<const typename std::decay_t<BasicJson>::number_float_t&>();
      // The bounds as doubles: min is a power of two (exact), max + 1 too.
      const double low = double(Limits::min()), highExclusive = double(Limits::max() / 2 + 1) * 2.0;
      fits = std::isfinite(d) && d == std::trunc(d) && d >= low && d < highExclusive;
    } else if (j.is_number_unsigned()) {
      const auto u = j.template get_ref<const typename std::decay_t<BasicJson>::number_unsigned_t&>();
      fits = u <= static_cast<std::make_unsigned_t<I>>(Limits::max());
    } else if (j.is_number_integer()) {
      const auto i = j.template get_ref<const typename std::decay_t<BasicJson>::number_integer_t&>();
      if constexpr (std::is_signed_v<I>) fits = i >= Limits::min() && i <= Limits::max();
      else fits = i >= 0 && static_cast<std::uint64_t>(i) <= Limits::max();
    }
    if (!fits)
      throw nlohmann::detail::type_error::create(302, "number " + j.dump() + " does not fit the integer it is read into", &j);
  }
};

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  double, std::allocator, JsonSerializer>;
}  // namespace platform
