/*
 * Checks the text form of a colour in both directions: FormatColorText against fixed strings,
 * ParseColorText against accepted and refused input, and the two together in a round trip. The
 * locale test runs both under a decimal comma, since the text must read the same whatever the
 * user's language.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include <locale.h>

#include "Utility/ColorText.h"

namespace dr {
namespace {

TEST(ColorText, FormatsThreeDecimalsWithAPoint) {
    struct Case {
        Color color;
        const char* text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The edge values: 0.0005f lies just above the half and becomes 0.001, 0.9996 rounds up to
    // 1.000, tiny negatives and -0 lose their sign, 12.5 is not clamped, and NaN and infinity are
    // written as 0.000.
    const Case cases[] = {
        {Color::White(), "RGBA(1.000, 1.000, 1.000, 1.000)"},
        {Color::Black(), "RGBA(0.000, 0.000, 0.000, 1.000)"},
        {{0.25f, 0.5f, 0.75f, 1}, "RGBA(0.250, 0.500, 0.750, 1.000)"},
        {{1.0f / 3, 2.0f / 3, 0.0005f, 0.9996f}, "RGBA(0.333, 0.667, 0.001, 1.000)"},
        {{-0.0001f, -0.0f, 0.1234f, 12.5f}, "RGBA(0.000, 0.000, 0.123, 12.500)"},
        {{nan, std::numeric_limits<float>::infinity(), 0, 1}, "RGBA(0.000, 0.000, 0.000, 1.000)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatColorText(c.color), c.text);
}

// A locale whose decimal point is a comma, made in the test so it needs no installed locales.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(ColorText, IgnoresTheLocale) {
    std::ostringstream stream;
    // The locale takes ownership of the facet and deletes it with its last user, so there is no
    // delete here.
    stream.imbue(std::locale(std::locale::classic(), new CommaDecimal));
    stream << 0.5 << ' ' << FormatColorText({0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(stream.str(), "0,5 RGBA(0.250, 0.500, 0.750, 1.000)");

    // With a real comma locale installed, switch this thread (never the whole program) to it.
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(0));
    // Without that locale on the machine the rest of the test is skipped, not failed.
    if (german == static_cast<locale_t>(0)) return;
    const locale_t previous = uselocale(german);
    char buffer[16];
    // A control: only if plain snprintf prints a comma here do the two calls below really run
    // under a comma locale.
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    const std::string printed = buffer;
    const std::string text = FormatColorText({0.25f, 0.5f, 0.75f, 1});
    const auto parsed = ParseColorText("RGBA(0.250, 0.500, 0.750, 1.000)");
    // Restored before the checks, because a failing ASSERT returns at once and would leave the
    // thread in the German locale. It also has to precede freelocale, which must not free a locale
    // still in use.
    uselocale(previous);
    freelocale(german);
    EXPECT_EQ(printed, "0,5");
    EXPECT_EQ(text, "RGBA(0.250, 0.500, 0.750, 1.000)");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->g, 0.5f);
}

TEST(ColorText, ParsesLikeTheColourConverter) {
    struct Case {
        const char* text;
        std::optional<Color> color;
    };
    const Case cases[] = {
        {"RGBA(0.250, 0.500, 0.750, 1.000)", Color{0.25f, 0.5f, 0.75f, 1}},
        {"RGBA(1.000, 1.000, 1.000, 1.000)", Color::White()},
        {"RGBA(1,0,0,1)", Color{1, 0, 0, 1}},
        {"RGBA(  0.1 ,\t0.2 , 0.3 ,0.4 )", Color{0.1f, 0.2f, 0.3f, 0.4f}},
        {"0.1, 0.2, 0.3, 0.4", Color{0.1f, 0.2f, 0.3f, 0.4f}},             // the prefix is only removed
        {"RGBA(0.1, 0.2, 0.3, 0.4, 0.5)", Color{0.1f, 0.2f, 0.3f, 0.4f}},  // parts after the fourth ignored
        {"RGBA(2.000, -1.000, 0.5e0, 1.000)", Color{2, -1, 0.5f, 1}},      // kept as they are
        {"RGBA(1.000, 1.000, 1.000)", std::nullopt},
        {"RGBA(1.000, 1.000, 1.000, )", std::nullopt},
        {"RGBA(1.000,, 1.000, 1.000)", std::nullopt},
        {"RGBA(1.000, red, 1.000, 1.000)", std::nullopt},
        {"RGBA(1.0.0, 1.000, 1.000, 1.000)", std::nullopt},
        {"RGBA(nan, 1.000, 1.000, 1.000)", std::nullopt},
        {"RGBA(1e999, 1.000, 1.000, 1.000)", std::nullopt},
        {"RGBA()", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseColorText(c.text);
        // An ASSERT, so that past this line both sides hold a colour or neither does and *c.color
        // below is valid.
        ASSERT_EQ(parsed.has_value(), c.color.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(*parsed, *c.color) << c.text;
        }
    }
}

TEST(ColorText, ReadsBackWhatItWritesToTheThousandth) {
    // Runs from 0 to 0.994 in steps of 0.007. Three decimals may be off by half a thousandth: v /
    // 2 = 0.0035 comes back as 0.003 or 0.004. The extra 1e-6 covers float rounding.
    for (int i = 0; i <= 1000; i += 7) {
        const float v = static_cast<float>(i) / 1000.0f;
        const auto back = ParseColorText(FormatColorText({v, 1 - v, v / 2, 1}));
        ASSERT_TRUE(back) << v;
        EXPECT_NEAR(back->r, v, 0.0005f + 1e-6f);
        EXPECT_NEAR(back->g, 1 - v, 0.0005f + 1e-6f);
        EXPECT_NEAR(back->b, v / 2, 0.0005f + 1e-6f);
    }
}

}  // namespace
}  // namespace dr
