/*
 * Keeps typed settings in memory and mirrors them in a small text file. Construction loads the
 * file; after that, each accepted change rewrites it whole through an atomic replacement, so no
 * separate commit is needed. Reading and writing must agree on the line form, which is why keys
 * are checked and texts escaped. With an empty path the store lives in memory only and saving
 * reports success.
 */
#include "platform/Preferences.h"

#include <charconv>
#include <cstdint>
#include <sstream>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace dr {

// File form: one entry per line, "i key value", "f key value" or "s key value"; keys carry no
// spaces or line breaks (they are the game's own constants), texts are escaped.
namespace {

// The backslash is doubled as well; otherwise a text holding a backslash followed by "n" would
// come back as a line break.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// Takes pairs from left to right, so a doubled backslash is used up before the character after it
// is looked at. A single backslash at the very end is kept as it is.
std::string Unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            out += s[i + 1] == 'n' ? '\n' : s[i + 1];
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool ValidKey(const std::string& key) {
    return !key.empty() && key.find_first_of(" \n\r\t") == std::string::npos;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

// A line that does not parse is skipped and the others still load. If a key appears twice, the
// later valid entry wins.
void Preferences::Load() {
    std::string error;
    auto bytes = ReadWholeFile(file_, error);
    if (!bytes) return;   // no store yet
    std::string text(bytes->begin(), bytes->end());
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The shortest entry has a one-letter key and an empty text: "s k " is 4 characters.
        if (line.size() < 4 || line[1] != ' ') continue;
        // The first space after the type ends the key and later ones belong to the value: "s title
        // Big Race" gives "title" and "Big Race".
        const auto space = line.find(' ', 2);
        if (space == std::string::npos) continue;
        std::string key = line.substr(2, space - 2);
        std::string_view value(line.data() + space + 1, line.size() - space - 1);
        if (line[0] == 'i') {
            int v = 0;
            // A number too large for the type also fails here, leaving the key unset rather than
            // clipped.
            if (std::from_chars(value.data(), value.data() + value.size(), v).ec == std::errc{}) values_[key] = v;
        } else if (line[0] == 'f') {
            float v = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), v).ec == std::errc{}) values_[key] = v;
        } else if (line[0] == 's') {
            values_[key] = Unescape(value);
        }
    }
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// Types are not converted: asking for an int where a float or a text is stored gives the fallback,
// just like a missing key. The other getters follow the same rule.
int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

// An invalid key changes nothing. With a valid one the new value holds in memory even if the save
// fails, and the next successful save writes it out.
void Preferences::SetInt(const std::string& key, int value) {
    if (!ValidKey(key)) return;
    values_[key] = value;
    Save();
}

void Preferences::SetFloat(const std::string& key, float value) {
    if (!ValidKey(key)) return;
    values_[key] = value;
    Save();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    if (!ValidKey(key)) return;
    values_[key] = value;
    Save();
}

void Preferences::DeleteKey(const std::string& key) {
    // The file is rewritten only if the key was there.
    if (values_.erase(key)) Save();
}

bool Preferences::Save() {
    if (file_.empty()) return true;
    std::string text;
    for (const auto& [key, value] : values_) {
        char buffer[64];
        if (auto* i = std::get_if<int>(&value)) {
            auto r = std::to_chars(buffer, buffer + sizeof buffer, *i);
            text += "i " + key + " " + std::string(buffer, r.ptr) + "\n";
        } else if (auto* f = std::get_if<float>(&value)) {
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // float, whatever the locale. It adds no terminator, so `r.ptr` marks the end.
            auto r = std::to_chars(buffer, buffer + sizeof buffer, *f);
            text += "f " + key + " " + std::string(buffer, r.ptr) + "\n";
        } else {
            text += "s " + key + " " + Escape(std::get<std::string>(value)) + "\n";
        }
    }
    std::string error;
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!ReplaceFileAtomically(file_, std::span<const std::uint8_t>(data, text.size()), error)) {
        Log::Errorf("preferences not saved: {}", error);
        return false;
    }
    return true;
}

}  // namespace dr
