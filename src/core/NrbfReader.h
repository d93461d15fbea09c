#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/NrbfTypes.h"
#include "core/SharedText.h"

namespace dr {

/// One primitive value: Boolean as bool; SByte, Int16, Int32, Int64, TimeSpan and DateTime as
/// std::int64_t; Byte, UInt16, UInt32, UInt64 as std::uint64_t; Single as float; Double as
/// double; Char and Decimal as their text.
using NrbfScalar = std::variant<bool, std::int64_t, std::uint64_t, float, double, std::string>;

/// An array of a fixed-size primitive type, its values as stored (little-endian).
struct NrbfPrimitiveArray {
    NrbfPrimitiveType elementType = NrbfPrimitiveType::Int32;
    std::size_t length = 0;
    std::vector<std::uint8_t> bytes;  ///< length * NrbfPrimitiveSize(elementType) bytes

    NrbfScalar At(std::size_t index) const;
    /// Entry `index` of an Int32 array.
    std::int32_t Int32At(std::size_t index) const;
};

/// One member of the record with its value.
struct NrbfMember {
    std::string name;
    NrbfBinaryType type = NrbfBinaryType::Primitive;   ///< Primitive, String or PrimitiveArray
    NrbfPrimitiveType primitiveType = NrbfPrimitiveType::None;  ///< of a Primitive or PrimitiveArray
    NrbfScalar scalar;                                  ///< value of a Primitive member
    SharedText text;  ///< value of a String member; none for ObjectNull. Members that refer to
                      ///< the same text object in the file hold the same pointer.
    std::shared_ptr<const NrbfPrimitiveArray> array;  ///< value of a PrimitiveArray member; none for ObjectNull
};

/// The one record of a save file, members in file order.
struct NrbfDocument {
    std::string libraryName;
    std::string recordName;
    std::vector<NrbfMember> members;

    /// The member of that name, or nullptr.
    const NrbfMember* Find(std::string_view name) const;
};

/// Reads an MS-NRBF stream holding one record of typed members (bools and other primitives,
/// texts, primitive arrays), as the save files and .NET's binary formatter write them.
///
/// Accepted: libraries anywhere between records; texts as BinaryObjectString, MemberReference
/// (to a text before or after) or ObjectNull/ObjectNullMultiple; arrays inline or referenced, as
/// ArraySinglePrimitive or single-dimension BinaryArray; shared objects; bytes after MessageEnd
/// (ignored, as the formatter ignores them). Refused, with a one-line reason in `error`: a
/// stream cut short, record kinds or member types outside that shape, bad length prefixes,
/// texts that are not valid UTF-8, duplicate member names or object ids, and references that
/// do not resolve to an object of the member's type. Never reads out of bounds, never
/// allocates more than a small multiple of the input, never recurses.
bool ReadNrbf(std::span<const std::uint8_t> bytes, NrbfDocument& out, std::string& error);

}  // namespace dr
