#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SharedText.h"

namespace dr {

/// Writes one record as an MS-NRBF file of the save files' shape: the header, the game's
/// library (id 2), the record as ClassWithMembersAndTypes (id 1) with typed members, the member
/// values, one ArraySinglePrimitive per array member, MessageEnd.
///
/// Object ids 3, 4, ... go to texts and arrays in the order their members are written. A text
/// whose object (pointer) was already written becomes a MemberReference to it; no text becomes
/// ObjectNull. Text bytes that are not valid UTF-8 are written as U+FFFD, so the file always
/// reads back.
class NrbfWriter {
public:
    /// `recordName` is the class name without namespace, e.g. "PlayerData".
    explicit NrbfWriter(std::string_view recordName);

    void Bool(std::string_view name, bool value);
    void Int32(std::string_view name, std::int32_t value);
    void Single(std::string_view name, float value);
    void Text(std::string_view name, const SharedText& value);
    void Int32Array(std::string_view name, std::span<const std::int32_t> values);

    /// The whole file.
    std::vector<std::uint8_t> Finish() const;

private:
    enum class Kind : std::uint8_t { Bool, Int32, Single, Text, Int32Array };
    struct Member {
        std::string name;
        Kind kind;
        std::uint32_t bits = 0;  // bool, int32 or the float's bit pattern
        SharedText text;
        std::vector<std::int32_t> array;
    };

    std::string recordName_;
    std::vector<Member> members_;
};

}  // namespace dr
