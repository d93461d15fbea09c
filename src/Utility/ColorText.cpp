/*
 * Turns colours into "RGBA(...)" text and back without touching the locale, since to_chars and
 * from_chars ignore it. Writing joins four components; reading strips the wrapping, cuts at the
 * commas and gives up at the first bad part, so callers get a whole colour or none.
 */
#include "Utility/ColorText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace dr {
namespace {

void AppendComponent(std::string& out, float value) {
    if (!std::isfinite(value)) value = 0;
    // Sign, 39 digits, point and three decimals make 44 characters, so 64 are enough and the
    // conversion cannot run out of room.
    char buffer[64];
    // Fixed notation with three decimals; a float's largest value needs 39 digits before the point.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // For example, -0.0004 is formatted as "-0.000" and stored as "0.000".
    if (text == "-0.000") text = "0.000";  // a tiny negative rounds to zero; no sign on zero
    out += text;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::optional<float> ParseComponent(std::string_view part) {
    while (!part.empty() && IsWhite(part.front())) part.remove_prefix(1);
    while (!part.empty() && IsWhite(part.back())) part.remove_suffix(1);
    if (part.empty()) return std::nullopt;
    float value = 0;
    const auto result = std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::general);
    // The number must fill the whole part: for "1.5x" parsing stops at the x, so the part is
    // refused.
    if (result.ec != std::errc{} || result.ptr != part.data() + part.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Copies the stretches between matches in one pass; text that joins up into a new match is kept.
// `what` must not be empty, or the search would stay at the same place for ever.
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (;;) {
        const std::size_t found = text.find(what, at);
        if (found == std::string_view::npos) break;
        out.append(text.substr(at, found - at));
        at = found + what.size();
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

std::string FormatColorText(const Color& color) {
    std::string out = "RGBA(";
    AppendComponent(out, color.r);
    out += ", ";
    AppendComponent(out, color.g);
    out += ", ";
    AppendComponent(out, color.b);
    out += ", ";
    AppendComponent(out, color.a);
    out += ')';
    return out;
}

std::optional<Color> ParseColorText(std::string_view text) {
    // The result is kept in a named string because `rest` and its parts are views into it.
    const std::string stripped = RemoveAll(RemoveAll(text, "RGBA("), ")");
    const std::string_view rest = stripped;
    std::array<float, 4> values{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (at > rest.size()) return std::nullopt;  // fewer than four parts
        std::size_t comma = rest.find(',', at);
        if (comma == std::string_view::npos) comma = rest.size();
        const auto value = ParseComponent(rest.substr(at, comma - at));
        if (!value) return std::nullopt;
        values[i] = *value;
        // After the last part this lands one past the end: "1,2,3" has length 5, `at` becomes 6
        // and the fourth round stops. With "1,2,3," it equals the length, and the empty fourth
        // part is refused instead.
        at = comma + 1;
    }
    return Color{values[0], values[1], values[2], values[3]};
}

}  // namespace dr
