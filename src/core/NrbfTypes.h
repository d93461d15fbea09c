#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dr {

/// The parts of MS-NRBF, the binary object-graph format, that the save files use. Each record
/// opens with one of these type bytes.
enum class NrbfRecordType : std::uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithId = 0x01,
    SystemClassWithMembers = 0x02,
    ClassWithMembers = 0x03,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    BinaryArray = 0x07,
    MemberPrimitiveTyped = 0x08,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ObjectNullMultiple256 = 0x0D,
    ObjectNullMultiple = 0x0E,
    ArraySinglePrimitive = 0x0F,
};

/// How a member's type is described in a class record.
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The primitive types (the additional information of Primitive and PrimitiveArray members).
enum class NrbfPrimitiveType : std::uint8_t {
    None = 0,  // not a valid type byte; marks members that have no primitive type
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// The library every save record names: the game's own assembly, as earlier installations wrote it.
inline constexpr std::string_view kSaveLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Object identifiers fixed by the save files: the record object and its library.
inline constexpr std::int32_t kRecordObjectId = 1;
inline constexpr std::int32_t kSaveLibraryId = 2;

/// Bytes per value of a fixed-size primitive type; 0 for Char and Decimal (variable size) and
/// for anything that is not a primitive type.
constexpr std::size_t NrbfPrimitiveSize(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean:
        case NrbfPrimitiveType::Byte:
        case NrbfPrimitiveType::SByte: return 1;
        case NrbfPrimitiveType::Int16:
        case NrbfPrimitiveType::UInt16: return 2;
        case NrbfPrimitiveType::Int32:
        case NrbfPrimitiveType::UInt32:
        case NrbfPrimitiveType::Single: return 4;
        case NrbfPrimitiveType::Double:
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::UInt64:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

/// The type's name as the format's documentation spells it ("Int32", "Single", ...), or "type N".
std::string_view NrbfPrimitiveTypeName(NrbfPrimitiveType type);

}  // namespace dr
