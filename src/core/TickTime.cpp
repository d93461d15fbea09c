/*
 * Reads the device clock as local-time ticks and converts non-negative tick counts to decimal text
 * and back without loss.
 */
#include "core/TickTime.h"

#include <charconv>
#include <ctime>

namespace dr {

std::int64_t LocalTicksNow() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    const std::time_t seconds = now.tv_sec;
    long offset = 0;  // seconds east of UTC, daylight saving included
    if (::localtime_r(&seconds, &local) != nullptr) offset = local.tm_gmtoff;
    // One second past the Unix epoch in a zone at UTC+1 gives kTicksAtUnixEpoch + 3601 *
    // 10,000,000. If the zone lookup fails, the offset stays 0 and the result is UTC.
    return kTicksAtUnixEpoch + (static_cast<std::int64_t>(now.tv_sec) + offset) * kTicksPerSecond +
           now.tv_nsec / 100;
}

std::string TicksToText(std::int64_t ticks) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, ticks);
    return std::string(buffer, result.ptr);
}

std::optional<std::int64_t> ParseTicksText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // from_chars accepts a leading minus, so signs have to be refused here.
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace dr
