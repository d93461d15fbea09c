#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dr {

/// Ticks are 100-nanosecond units counted from midnight at the start of 1 January of year 1,
/// of LOCAL wall-clock time (the device's time zone and daylight saving included), as the
/// daily reward and the rewarded advertisement keep their reference times.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
/// Ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
inline constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;

/// The current local time in ticks.
std::int64_t LocalTicksNow();

/// The tick count as its text form: decimal digits, no sign, no separators. `ticks` >= 0.
std::string TicksToText(std::int64_t ticks);

/// Reads a tick text: one or more decimal digits and nothing else (no sign, no spaces), whose
/// value fits a signed 64-bit count. Anything else gives nothing.
std::optional<std::int64_t> ParseTicksText(std::string_view text);

}  // namespace dr
