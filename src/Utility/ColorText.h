#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Color.h"

namespace dr {

/// The colour's text form as the save files and the car information message carry it:
/// "RGBA(r, g, b, a)", each component rounded to exactly three decimals with "." as the decimal
/// point whatever the locale, e.g. "RGBA(1.000, 1.000, 1.000, 1.000)". A component that is not
/// a finite number is written as 0.000, so the text always reads back.
std::string FormatColorText(const Color& color);

/// Reads a colour text the way the colour converter does: every "RGBA(" and every ")" is
/// removed, the rest is split at each ",", and parts 0 to 3 are read as decimal numbers ("."
/// as the decimal point, surrounding white space ignored) into r, g, b, a; further parts are
/// ignored. Fewer than four parts, or a part that is not a finite number, gives nothing.
/// Values outside 0..1 are kept as they are.
std::optional<Color> ParseColorText(std::string_view text);

}  // namespace dr
