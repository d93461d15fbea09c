/*
 * Converts the four save records to and from NRBF bytes and dumps a save file as JSON. Encoding
 * walks a record with ForEachMember and writes each member by its C++ type. Decoding first parses
 * the bytes into a document, then walks a new record the same way, finds each member by name and
 * ends with CheckRecord. The JSON dump uses the same parsing and matching as its test, but prints
 * from the document. No state is kept between calls.
 */
#include "core/SaveRecordCodec.h"

#include "Utility/JsonText.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "Utility/ColorText.h"
#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"
#include "core/SaveRecordMembers.h"
#include "core/TickTime.h"

namespace dr {
namespace {

// Recognises an Int32 array of whatever length, so the array branches below need no list of sizes.
template <class T> struct IsInt32Array : std::false_type {};
template <std::size_t N> struct IsInt32Array<std::array<std::int32_t, N>> : std::true_type {};

// The order of ForEachMember's visits becomes the member order in the file. The branch is picked
// at compile time by exact type.
template <class Record>
std::vector<std::uint8_t> Encode(const Record& record) {
    NrbfWriter writer(kRecordName<Record>);
    ForEachMember(record, [&](std::string_view name, const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) writer.Bool(name, value);
        else if constexpr (std::is_same_v<T, std::int32_t>) writer.Int32(name, value);
        else if constexpr (std::is_same_v<T, float>) writer.Single(name, value);
        else if constexpr (std::is_same_v<T, SharedText>) writer.Text(name, value);
        else {
            // A record member of a type not handled above stops the build here instead of being
            // written in a wrong form.
            static_assert(IsInt32Array<T>::value);
            writer.Int32Array(name, value);
        }
    });
    return writer.Finish();
}

// Names the type found in the file for the wrong-type message, such as "is an array of Int32,
// expected Int32".
std::string TypeText(const NrbfMember& m) {
    switch (m.type) {
        case NrbfBinaryType::String: return "a text";
        case NrbfBinaryType::PrimitiveArray:
            return "an array of " + std::string(NrbfPrimitiveTypeName(m.primitiveType));
        default: return std::string(NrbfPrimitiveTypeName(m.primitiveType));
    }
}

/// A text for a one-line message: at most 40 characters, control characters escaped.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so the
        // two bytes C3 A9 count as one. The cut falls where the 41st character would start, so no
        // character is split.
        if ((c & 0xC0) != 0x80 && ++shown > 40) {
            out += "...";
            break;
        }
        // The two nibbles become hex digits: a line feed, 0x0A, gives 0 and 10 and is written as
        // \x0a, which keeps the message on one line.
        if (c < 0x20 || c == 0x7F) {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

template <class Record>
bool FromDocument(const NrbfDocument& doc, Record& out, std::string& error) {
    if (doc.recordName != kRecordName<Record>) {
        error = "the file holds the record " + Quoted(doc.recordName) + ", not " + std::string(kRecordName<Record>);
        return false;
    }
    // Filled locally and moved to out only after all checks pass, so a failure halfway leaves the
    // caller's record alone.
    Record record{};
    bool ok = true;
    ForEachMember(record, [&](std::string_view name, auto& value) {
        // ForEachMember cannot be stopped early. After the first fault the remaining visits do
        // nothing, so error keeps naming that first fault.
        if (!ok) return;
        using T = std::decay_t<decltype(value)>;
        const NrbfMember* m = doc.Find(name);
        if (m == nullptr) {
            error = "member " + std::string(name) + " is missing";
            ok = false;
            return;
        }
        auto wrongType = [&](std::string_view expected) {
            error = "member " + std::string(name) + " is " + TypeText(*m) + ", expected " + std::string(expected);
            ok = false;
        };
        if constexpr (std::is_same_v<T, bool>) {
            // Both type tags are checked before std::get, which throws when the variant holds
            // another alternative. The branches below follow the same order.
            if (m->type != NrbfBinaryType::Primitive || m->primitiveType != NrbfPrimitiveType::Boolean)
                return wrongType("Boolean");
            value = std::get<bool>(m->scalar);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            if (m->type != NrbfBinaryType::Primitive || m->primitiveType != NrbfPrimitiveType::Int32)
                return wrongType("Int32");
            // The document holds the number as 64 bits; the Int32 tag checked above is what makes
            // narrowing it lossless.
            value = static_cast<std::int32_t>(std::get<std::int64_t>(m->scalar));
        } else if constexpr (std::is_same_v<T, float>) {
            if (m->type != NrbfBinaryType::Primitive || m->primitiveType != NrbfPrimitiveType::Single)
                return wrongType("Single");
            value = std::get<float>(m->scalar);
        } else if constexpr (std::is_same_v<T, SharedText>) {
            if (m->type != NrbfBinaryType::String) return wrongType("a text");
            // A null text passes at this point; CheckRecord later refuses it for the colour and
            // tick members.
            value = m->text;
        } else {
            static_assert(IsInt32Array<T>::value);
            if (m->type != NrbfBinaryType::PrimitiveArray || m->primitiveType != NrbfPrimitiveType::Int32)
                return wrongType("an array of Int32");
            // A null array counts as 0 entries, so the copy loop below is not reached with a null
            // pointer unless there is nothing to copy. For a record array of 5, a file array of 3
            // is refused, while one of 7 passes and its last two entries are ignored.
            const std::size_t have = m->array ? m->array->length : 0;
            if (have < value.size()) {
                error = "array " + std::string(name) + " has " + (m->array ? std::to_string(have) : "no") +
                        " entries, expected " + std::to_string(value.size());
                ok = false;
                return;
            }
            for (std::size_t i = 0; i < value.size(); ++i) value[i] = m->array->Int32At(i);
        }
    });
    // CheckRecord runs only when all members were read, so it cannot overwrite an earlier error.
    if (!ok || !CheckRecord(record, error)) return false;
    out = std::move(record);
    return true;
}

// Parsing is kept apart from matching so that DumpSaveFileJson can run FromDocument on a document
// it has already parsed.
template <class Record>
bool Decode(std::span<const std::uint8_t> bytes, Record& out, std::string& error) {
    NrbfDocument doc;
    if (!ReadNrbf(bytes, doc, error)) return false;
    return FromDocument(doc, out, error);
}

// Null is tested first because the text is dereferenced afterwards. The parsed colour is dropped:
// only whether it parses matters, and the record keeps the text itself.
bool CheckColor(std::string_view name, const SharedText& text, std::string& error) {
    if (!text) {
        error = "member " + std::string(name) + " has no colour text";
        return false;
    }
    if (!ParseColorText(*text)) {
        error = "member " + std::string(name) + " is not a colour text: " + Quoted(*text);
        return false;
    }
    return true;
}

bool CheckTicks(std::string_view name, const SharedText& text, std::string& error) {
    if (!text) {
        error = "member " + std::string(name) + " has no tick text";
        return false;
    }
    if (!ParseTicksText(*text)) {
        error = "member " + std::string(name) + " is not a tick text: " + Quoted(*text);
        return false;
    }
    return true;
}

// Both limits are allowed values. A customStickerIndex of 15 gives "member customStickerIndex is
// 15, outside 0..14 (decals 0..13, 14 = no decal)".
bool CheckRange(std::string_view name, std::int32_t value, std::int32_t lowest, std::int32_t highest,
                std::string_view meaning, std::string& error) {
    if (value >= lowest && value <= highest) return true;
    error = "member " + std::string(name) + " is " + std::to_string(value) + ", outside " + std::to_string(lowest) +
            ".." + std::to_string(highest) + " (" + std::string(meaning) + ")";
    return false;
}

// ---- JSON of the dump ----


void AppendScalar(std::string& out, const NrbfScalar& scalar) {
    // Alternatives other than bool and text go to AppendJsonNumber, so a new one in the variant
    // must be a number or get its own branch.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) out += v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>) AppendJsonString(out, v);
            else AppendJsonNumber(out, v);
        },
        scalar);
}

// Prints the parsed document, not a decoded record. Members the record does not know and array
// entries past its length therefore still show up, although loading ignores them.
std::string DocumentJson(const NrbfDocument& doc) {
    std::string out = "{\"record\": ";
    AppendJsonString(out, doc.recordName);
    out += ", \"members\": {";
    bool first = true;
    for (const NrbfMember& m : doc.members) {
        if (!first) out += ", ";
        first = false;
        AppendJsonString(out, m.name);
        out += ": ";
        switch (m.type) {
            case NrbfBinaryType::String:
                if (m.text) AppendJsonString(out, *m.text);
                else out += "null";
                break;
            case NrbfBinaryType::PrimitiveArray:
                if (!m.array) {
                    out += "null";
                    break;
                }
                out += '[';
                for (std::size_t i = 0; i < m.array->length; ++i) {
                    if (i > 0) out += ", ";
                    AppendScalar(out, m.array->At(i));
                }
                out += ']';
                break;
            default: AppendScalar(out, m.scalar); break;
        }
    }
    out += "}}";
    return out;
}

}  // namespace

// These overloads are the public entry; the templates behind them stay private to this file.
std::vector<std::uint8_t> EncodeRecord(const PlayerData& record) { return Encode(record); }
std::vector<std::uint8_t> EncodeRecord(const PlayerStatsData& record) { return Encode(record); }
std::vector<std::uint8_t> EncodeRecord(const SettingsData& record) { return Encode(record); }
std::vector<std::uint8_t> EncodeRecord(const AchievementData& record) { return Encode(record); }

bool DecodeRecord(std::span<const std::uint8_t> bytes, PlayerData& out, std::string& error) {
    return Decode(bytes, out, error);
}
bool DecodeRecord(std::span<const std::uint8_t> bytes, PlayerStatsData& out, std::string& error) {
    return Decode(bytes, out, error);
}
bool DecodeRecord(std::span<const std::uint8_t> bytes, SettingsData& out, std::string& error) {
    return Decode(bytes, out, error);
}
bool DecodeRecord(std::span<const std::uint8_t> bytes, AchievementData& out, std::string& error) {
    return Decode(bytes, out, error);
}

// The && chain stops at the first refused value, so error describes just that one, in the order
// written here.
bool CheckRecord(const PlayerData& r, std::string& error) {
    return CheckColor("bodyColor", r.bodyColor, error) && CheckColor("rimsColor", r.rimsColor, error) &&
           CheckColor("discColor", r.discColor, error) && CheckColor("breakColor", r.breakColor, error) &&
           CheckColor("stickerColor", r.stickerColor, error) &&
           CheckRange("customStickerIndex", r.customStickerIndex, 0, 14, "decals 0..13, 14 = no decal", error) &&
           CheckRange("rimsIndex", r.rimsIndex, 0, 13, "rims 0..13", error) &&
           CheckTicks("tempTime", r.tempTime, error) && CheckTicks("rewardTempTime", r.rewardTempTime, error);
}
bool CheckRecord(const PlayerStatsData&, std::string&) { return true; }
bool CheckRecord(const SettingsData&, std::string&) { return true; }
bool CheckRecord(const AchievementData&, std::string&) { return true; }

bool DumpSaveFileJson(std::span<const std::uint8_t> bytes, std::string& jsonOut, std::string& error) {
    NrbfDocument doc;
    if (!ReadNrbf(bytes, doc, error)) return false;
    bool ok = false;
    // The name in the file picks the record type. Each decoded record is thrown away after the
    // test; it only shows whether the game would accept the file.
    if (doc.recordName == kRecordName<PlayerData>) {
        PlayerData r;
        ok = FromDocument(doc, r, error);
    } else if (doc.recordName == kRecordName<PlayerStatsData>) {
        PlayerStatsData r;
        ok = FromDocument(doc, r, error);
    } else if (doc.recordName == kRecordName<SettingsData>) {
        SettingsData r;
        ok = FromDocument(doc, r, error);
    } else if (doc.recordName == kRecordName<AchievementData>) {
        AchievementData r;
        ok = FromDocument(doc, r, error);
    } else {
        error = "the file holds the record " + Quoted(doc.recordName) + ", which is none of the game's save records";
    }
    // On failure jsonOut is left as the caller passed it.
    if (!ok) return false;
    jsonOut = DocumentJson(doc);
    return true;
}

}  // namespace dr
