/*
 * Checks a clock count of 100-nanosecond ticks from the start of year one in local time, and its
 * conversion to decimal text and back, where only unsigned digits that fit 64 signed bits are
 * read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "core/TickTime.h"

namespace dr {
namespace {

TEST(TickTime, NowIsLocalWallClockTicksSinceYearOne) {
    using namespace std::chrono;
    const std::int64_t ticks = LocalTicksNow();
    // The same instant computed with the calendar: whole days from 0001-01-01, plus the local offset.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ASSERT_NE(localtime_r(&now, &local), nullptr);
    const auto sinceYearOne = sys_seconds{seconds{now}} - sys_days{year{1} / January / 1};
    // A second holds 10'000'000 ticks, and tm_gmtoff is seconds east of UTC, so UTC+1 adds 3600
    // before scaling.
    const std::int64_t expected = (duration_cast<seconds>(sinceYearOne).count() + local.tm_gmtoff) * 10'000'000;
    // The clock is read twice and time() drops the fraction of a second, so two seconds either way
    // are allowed.
    EXPECT_GE(ticks, expected - 20'000'000);
    EXPECT_LE(ticks, expected + 20'000'000);
}

TEST(TickTime, TextIsPlainDecimalDigits) {
    EXPECT_EQ(TicksToText(0), "0");
    EXPECT_EQ(TicksToText(638712345678901234), "638712345678901234");
    const std::int64_t now = LocalTicksNow();
    EXPECT_EQ(ParseTicksText(TicksToText(now)), now);

    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // Leading zeros are read, and INT64_MAX is the last value that fits.
    const Case cases[] = {
        {"0", 0},
        {"007", 7},
        {"638712345678901234", 638712345678901234},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},  // does not fit
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1,000", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt},  // a full-width digit one
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTicksText(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace dr
