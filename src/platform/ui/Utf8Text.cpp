/*
 * Handles UTF-8 text by whole characters instead of bytes. Counting and deleting only tell
 * continuation bytes from the rest, so they rely on well-formed strings. Appending decodes its
 * input strictly and copies only what passes, so a well-formed string stays well-formed for the
 * next count or delete.
 */
#include "platform/ui/Utf8Text.h"

#include <cstdint>

namespace dr::ui::utf8 {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Length of the well-formed sequence at `at` and its code point; 0 if malformed.
std::size_t Decode(std::string_view s, std::size_t at, std::uint32_t& codePoint) {
    const unsigned char c0 = static_cast<unsigned char>(s[at]);
    std::size_t length = 0;
    std::uint32_t cp = 0, minimum = 0;
    if (c0 < 0x80) {
        codePoint = c0;
        return 1;
    } else if ((c0 & 0xE0) == 0xC0) {
        // The minimum is the smallest code point that needs this length: C0 80 decodes to 0, below
        // 0x80, and is refused at the end as over-long.
        length = 2, cp = c0 & 0x1F, minimum = 0x80;
    } else if ((c0 & 0xF0) == 0xE0) {
        length = 3, cp = c0 & 0x0F, minimum = 0x800;
    } else if ((c0 & 0xF8) == 0xF0) {
        length = 4, cp = c0 & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(s[at + i]);
        if (!IsContinuation(c)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

bool IsPrintable(std::uint32_t cp) {
    if (cp < 0x20 || cp == 0x7F) return false;           // C0 controls, delete
    if (cp >= 0x80 && cp < 0xA0) return false;           // C1 controls
    if (cp == 0x2028 || cp == 0x2029) return false;      // line and paragraph separators
    return true;
}
}  // namespace

std::size_t CountCharacters(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

void PopLastCharacter(std::string& text) {
    // Bytes go from the back until a lead byte has gone: for C3 A9, first A9, then C3.
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!IsContinuation(c)) return;
    }
}

bool AppendPrintable(std::string& out, std::string_view input, std::size_t limit) {
    std::size_t count = CountCharacters(out);
    bool appended = false;
    std::size_t i = 0;
    while (i < input.size()) {
        // Checked before decoding, so a string already at the limit gets nothing more.
        if (limit != 0 && count >= limit) break;
        std::uint32_t cp = 0;
        const std::size_t length = Decode(input, i, cp);
        if (length == 0) {
            ++i;   // skip the bad byte and try again at the next one
            continue;
        }
        if (IsPrintable(cp)) {
            out.append(input.substr(i, length));
            ++count;
            appended = true;
        }
        i += length;
    }
    return appended;
}

}  // namespace dr::ui::utf8
