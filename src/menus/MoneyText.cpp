/*
 * Formats whole amounts through a wide stream carrying the caller's locale, then encodes the
 * result character by character as UTF-8.
 */
#include "menus/MoneyText.h"

#include <sstream>

namespace dr {

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // A lone surrogate has no valid UTF-8 form, so U+FFFD replaces it. Other values here take
        // three bytes: U+202F becomes E2 80 AF.
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        AppendUtf8(out, 0xFFFD);
    }
}

std::locale MakeMachineLocale() {
    try {
        // The constructor throws when the environment names an unknown locale; catching that keeps
        // the menu's text working.
        return std::locale("");
    } catch (const std::exception&) {
        return std::locale::classic();
    }
}

}  // namespace

const std::locale& MachineLocale() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::locale machine = MakeMachineLocale();
    return machine;
}

std::string FormatWithThousands(long long amount, const std::locale& locale) {
    // The wide facet carries separators that do not fit one byte (a narrow char facet would cut
    // a multi-byte separator to its first byte).
    std::wostringstream stream;
    // Must come before the insertion, which takes its grouping from the stream's own locale.
    stream.imbue(locale);
    stream << amount;
    std::string out;
    for (wchar_t c : stream.str()) AppendUtf8(out, static_cast<char32_t>(c));
    return out;
}

std::string MoneyText(int amount, const std::locale& locale) { return FormatWithThousands(amount, locale) + " $"; }

}  // namespace dr
