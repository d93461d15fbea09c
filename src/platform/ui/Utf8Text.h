#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dr::ui::utf8 {

/// Characters (code points) in well-formed UTF-8.
std::size_t CountCharacters(std::string_view text);
/// Removes the last character (all of its bytes); nothing on an empty string.
void PopLastCharacter(std::string& text);
/// Appends the printable characters of `input` to `out` until `out` holds `limit` characters
/// (0 = no limit). Malformed sequences, control characters (line breaks, tabs, escapes) and
/// over-long or surrogate encodings are dropped: a name field holds one line of real text.
/// Returns whether anything was appended.
bool AppendPrintable(std::string& out, std::string_view input, std::size_t limit);

}  // namespace dr::ui::utf8
