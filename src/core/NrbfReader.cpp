/*
 * Decodes a save file in the .NET binary serialization format into one record: its name, its
 * library and a list of named members that hold numbers, texts or arrays of numbers. ReadNrbf runs
 * a Reader, whose steps must follow the byte order of the stream: header, class description,
 * member values, trailing records. The bytes come through one Cursor, which checks bounds and
 * keeps the first error. Objects are registered by id as they are read, and members that only name
 * an id are filled in last. A failure in any step rejects the whole document.
 */
#include "core/NrbfReader.h"

#include <bit>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/Utf8.h"

namespace dr {

std::string_view NrbfPrimitiveTypeName(NrbfPrimitiveType type) {
    switch (type) {
        case NrbfPrimitiveType::Boolean: return "Boolean";
        case NrbfPrimitiveType::Byte: return "Byte";
        case NrbfPrimitiveType::Char: return "Char";
        case NrbfPrimitiveType::Decimal: return "Decimal";
        case NrbfPrimitiveType::Double: return "Double";
        case NrbfPrimitiveType::Int16: return "Int16";
        case NrbfPrimitiveType::Int32: return "Int32";
        case NrbfPrimitiveType::Int64: return "Int64";
        case NrbfPrimitiveType::SByte: return "SByte";
        case NrbfPrimitiveType::Single: return "Single";
        case NrbfPrimitiveType::TimeSpan: return "TimeSpan";
        case NrbfPrimitiveType::DateTime: return "DateTime";
        case NrbfPrimitiveType::UInt16: return "UInt16";
        case NrbfPrimitiveType::UInt32: return "UInt32";
        case NrbfPrimitiveType::UInt64: return "UInt64";
        default: return "an unknown primitive type";
    }
}

namespace {

// Builds the value lowest byte first, whatever the byte order of the machine: the bytes 40 9C 00
// 00 give 0x40 + 0x9C00 = 40000. `n` must not exceed 8, or the shift runs past 64 bits, and the
// caller must already know that `n` bytes exist.
std::uint64_t LoadLittle(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

/// A fixed-size primitive value from its little-endian bytes.
NrbfScalar DecodeFixed(NrbfPrimitiveType type, const std::uint8_t* p) {
    const std::uint64_t raw = LoadLittle(p, NrbfPrimitiveSize(type));
    switch (type) {
        case NrbfPrimitiveType::Boolean: return raw != 0;  // any non-zero byte reads as true
        // The raw value is zero-extended, so narrowing it to the type's own width first restores
        // the sign: the byte 0xFF becomes int8_t -1 and then int64_t -1, where a direct conversion
        // would give 255.
        case NrbfPrimitiveType::SByte: return std::int64_t{static_cast<std::int8_t>(raw)};
        case NrbfPrimitiveType::Int16: return std::int64_t{static_cast<std::int16_t>(raw)};
        case NrbfPrimitiveType::Int32: return std::int64_t{static_cast<std::int32_t>(raw)};
        // These pass on their 64 bits as they stand. For a DateTime that includes the two top
        // bits, in which the format stores the kind and not ticks.
        case NrbfPrimitiveType::Int64:
        case NrbfPrimitiveType::TimeSpan:
        case NrbfPrimitiveType::DateTime: return static_cast<std::int64_t>(raw);
        case NrbfPrimitiveType::Single: return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
        case NrbfPrimitiveType::Double: return std::bit_cast<double>(raw);
        default: return raw;  // the unsigned types
    }
}

bool IsPrimitiveType(std::uint8_t b) {
    return (b >= 1 && b <= 16) && b != 4;  // 4 is unused by the format
}

std::string Hex(std::uint8_t b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

/// Reads forward through the bytes; every read is bounds-checked. The first failure writes
/// its reason to `error` and every later read fails too.
class Cursor {
public:
    Cursor(std::span<const std::uint8_t> bytes, std::string& error) : bytes_(bytes), error_(error) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    // Returns false in every case, so a caller can write `return Fail(...)`. Only the first reason
    // is kept, since later ones would be consequences of it. The Reader reports its own format
    // errors here as well, which stops the cursor too.
    bool Fail(std::string reason) {
        if (!failed_) error_ = std::move(reason);
        failed_ = true;
        return false;
    }

    bool Need(std::size_t n, std::string_view what) {
        if (failed_) return false;
        // Comparing with what is left, instead of adding `n` to the position, cannot overflow. It
        // also keeps pos_ from passing the end, so Remaining() never wraps.
        if (Remaining() < n)
            return Fail("cut short: the file ends at byte " + std::to_string(bytes_.size()) + " inside " +
                        std::string(what));
        return true;
    }

    bool U8(std::uint8_t& v, std::string_view what) {
        if (!Need(1, what)) return false;
        v = bytes_[pos_++];
        return true;
    }

    bool I32(std::int32_t& v, std::string_view what) {
        if (!Need(4, what)) return false;
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittle(&bytes_[pos_], 4)));
        pos_ += 4;
        return true;
    }

    bool Take(std::size_t n, const std::uint8_t*& p, std::string_view what) {
        if (!Need(n, what)) return false;
        p = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }

    /// A LengthPrefixedString: the UTF-8 byte count in at most five 7-bit groups, then the bytes.
    bool String(std::string& s, std::string_view what) {
        const std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!U8(b, what)) return false;
            // The fifth group starts at bit 28, so only its low three bits fit into a 31-bit
            // length. The mask 0xF8 refuses the higher bits and the continuation bit 0x80, which
            // also guarantees that the loop ends here at the latest.
            if (i == 4 && (b & 0xF8) != 0)
                return Fail("bad length prefix at byte " + std::to_string(start) + " (" + std::string(what) + ")");
            // The lowest group comes first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        // Checked before the assignment, so a damaged length causes neither a huge allocation nor
        // a read past the end.
        if (length > Remaining())
            return Fail("bad length prefix or file cut short at byte " + std::to_string(start) + " (" +
                        std::string(what) + "): " + std::to_string(length) + " bytes announced, " +
                        std::to_string(Remaining()) + " left");
        s.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        if (!IsValidUtf8(s))
            return Fail("the text at byte " + std::to_string(start) + " (" + std::string(what) +
                        ") is not valid UTF-8");
        return true;
    }

    /// One value of a primitive type.
    bool Primitive(NrbfPrimitiveType type, NrbfScalar& v, std::string_view what) {
        if (const std::size_t size = NrbfPrimitiveSize(type); size != 0) {
            const std::uint8_t* p = nullptr;
            if (!Take(size, p, what)) return false;
            v = DecodeFixed(type, p);
            return true;
        }
        if (type == NrbfPrimitiveType::Decimal) {  // written as its decimal text
            std::string text;
            if (!String(text, what)) return false;
            v = std::move(text);
            return true;
        }
        if (type == NrbfPrimitiveType::Char) {  // one character, UTF-8
            std::uint8_t lead = 0;
            if (!Need(1, what)) return false;
            lead = bytes_[pos_];
            // The lead byte gives the length: 0xC3 masked with 0xE0 is 0xC0, so two bytes. A byte
            // that cannot start a character, such as 0x80, falls through to 4 and is refused by
            // the UTF-8 test, or by Take when fewer than 4 bytes are left.
            const std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
            const std::uint8_t* p = nullptr;
            const std::size_t start = pos_;
            if (!Take(n, p, what)) return false;
            std::string text(reinterpret_cast<const char*>(p), n);
            if (!IsValidUtf8(text))
                return Fail("the character at byte " + std::to_string(start) + " is not valid UTF-8");
            v = std::move(text);
            return true;
        }
        return Fail(std::string(what) + " has " + std::string(NrbfPrimitiveTypeName(type)) +
                    ", which is not a value type");
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::string& error_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

using StoredObject = std::variant<SharedText, std::shared_ptr<const NrbfPrimitiveArray>>;

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::string& error) : in_(bytes, error) {}

    // Each step continues at the byte where the previous one stopped. Resolve has to come last,
    // because a member may refer to an object stored in the trailing records. On failure `doc` can
    // be partly filled; ReadNrbf drops it.
    bool Read(NrbfDocument& doc) {
        if (!Header()) return false;
        if (!ClassRecord(doc)) return false;
        if (!MemberValues(doc)) return false;
        if (!TrailingRecords()) return false;
        return Resolve(doc);
    }

private:
    // A member whose value is given as a reference to an object id. It keeps the index into
    // doc.members and is settled by Resolve once all objects are known.
    struct Pending {
        std::size_t member;
        std::int32_t id;
    };

    bool Header() {
        std::uint8_t type = 0;
        if (!in_.U8(type, "the header")) return false;
        if (type != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader))
            return in_.Fail("not a save file: it starts with " + Hex(type) + " instead of the header 0x00");
        // The header is 17 bytes long: the type byte and four 32-bit values. The root id is kept
        // for ClassRecord to compare with; the header id is read only to move past it.
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!in_.I32(rootId_, "the header") || !in_.I32(headerId, "the header") || !in_.I32(major, "the header") ||
            !in_.I32(minor, "the header"))
            return false;
        if (major != 1 || minor != 0)
            return in_.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        return true;
    }

    bool Library() {
        std::int32_t id = 0;
        std::string name;
        if (!in_.I32(id, "a library record") || !in_.String(name, "a library name")) return false;
        if (!libraries_.emplace(id, name).second)
            return in_.Fail("library id " + std::to_string(id) + " is declared twice");
        return true;
    }

    // Reads the library records that come first, then the description of the one class: id, name,
    // member names, member types and library id. It fills everything in `doc` except the values,
    // which MemberValues reads in the same member order.
    bool ClassRecord(NrbfDocument& doc) {
        std::uint8_t type = 0;
        for (;;) {
            const std::size_t at = in_.Offset();
            if (!in_.U8(type, "the record")) return false;
            if (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
                if (!Library()) return false;
                continue;
            }
            if (type != static_cast<std::uint8_t>(NrbfRecordType::ClassWithMembersAndTypes))
                return in_.Fail("unexpected record type " + Hex(type) + " at byte " + std::to_string(at) +
                                " where the record's class should be");
            break;
        }
        std::int32_t objectId = 0, count = 0;
        if (!in_.I32(objectId, "the record's class") || !in_.String(doc.recordName, "the record name") ||
            !in_.I32(count, "the member count"))
            return false;
        if (objectId != rootId_)
            return in_.Fail("the record has id " + std::to_string(objectId) + " but the header names " +
                            std::to_string(rootId_) + " as the root");
        if (objectId == 0) return in_.Fail("the record has the object id 0");
        // Reserves the root's id without a value: another object that uses it counts as a
        // duplicate, and a member that refers to it fails in Resolve.
        objects_.emplace(objectId, std::nullopt);
        // Each member takes at least two bytes (a name length and a type), so a count larger
        // than what is left is a damaged count, not a reason to allocate.
        if (count < 0 || static_cast<std::size_t>(count) > in_.Remaining() / 2)
            return in_.Fail("bad member count or file cut short: " + std::to_string(count) + " members announced, " +
                            std::to_string(in_.Remaining()) + " bytes left");
        doc.members.resize(static_cast<std::size_t>(count));

        std::unordered_set<std::string_view> names;
        for (std::size_t i = 0; i < doc.members.size(); ++i) {
            if (!in_.String(doc.members[i].name, "a member name")) return false;
        }
        // The set holds views into the member names, so this runs after all of them are read, and
        // the names must stay unchanged while the set is alive. Unique names mean that Find has at
        // most one match.
        for (const NrbfMember& m : doc.members)
            if (!names.insert(m.name).second) return in_.Fail("member " + m.name + " appears twice");

        // The stream gives one type byte for each member first and the additional type details
        // only after all of those, hence two loops.
        for (NrbfMember& m : doc.members) {
            std::uint8_t b = 0;
            if (!in_.U8(b, "the member types")) return false;
            if (b > 7) return in_.Fail("member " + m.name + " has the unknown type " + Hex(b));
            m.type = static_cast<NrbfBinaryType>(b);
            if (m.type != NrbfBinaryType::Primitive && m.type != NrbfBinaryType::String &&
                m.type != NrbfBinaryType::PrimitiveArray)
                return in_.Fail("member " + m.name + " holds objects (type " + Hex(b) +
                                "), which save records do not have");
        }
        for (NrbfMember& m : doc.members) {
            // A text has no additional byte; reading one here would shift everything after it. For
            // a number the byte is its own type, for an array that of its elements.
            if (m.type == NrbfBinaryType::String) continue;
            std::uint8_t b = 0;
            if (!in_.U8(b, "the member types")) return false;
            if (!IsPrimitiveType(b)) return in_.Fail("member " + m.name + " has the unknown primitive type " + Hex(b));
            m.primitiveType = static_cast<NrbfPrimitiveType>(b);
            if (m.type == NrbfBinaryType::PrimitiveArray && NrbfPrimitiveSize(m.primitiveType) == 0)
                return in_.Fail("member " + m.name + " is an array of " +
                                std::string(NrbfPrimitiveTypeName(m.primitiveType)) + ", which save records do not have");
        }
        std::int32_t libraryId = 0;
        if (!in_.I32(libraryId, "the record's library id")) return false;
        // The library must have been declared before the class; one that appears among the
        // trailing records is too late for this lookup.
        auto library = libraries_.find(libraryId);
        if (library == libraries_.end())
            return in_.Fail("the record names library " + std::to_string(libraryId) + ", which is not declared");
        doc.libraryName = library->second;
        return true;
    }

    // Claims the id with an empty entry, and the caller stores the object right afterwards. One
    // map for texts, arrays and the record makes ids unique across all of them. Negative ids are
    // accepted.
    bool NewObjectId(std::int32_t id, std::size_t at) {
        if (id == 0) return in_.Fail("object at byte " + std::to_string(at) + " has the id 0");
        if (!objects_.emplace(id, std::nullopt).second)
            return in_.Fail("object id " + std::to_string(id) + " at byte " + std::to_string(at) + " is used twice");
        return true;
    }

    bool ObjectString(SharedText& text, std::string_view what) {
        const std::size_t at = in_.Offset();
        std::int32_t id = 0;
        std::string value;
        if (!in_.I32(id, what) || !in_.String(value, what)) return false;
        if (!NewObjectId(id, at)) return false;
        text = MakeText(std::move(value));
        objects_[id] = StoredObject{text};
        return true;
    }

    /// The body of an array record, after its type byte.
    bool ArrayRecord(NrbfRecordType type, std::shared_ptr<const NrbfPrimitiveArray>& result) {
        const std::size_t at = in_.Offset();
        std::int32_t id = 0, length = 0;
        std::uint8_t element = 0;
        if (!in_.I32(id, "an array record")) return false;
        if (type == NrbfRecordType::ArraySinglePrimitive) {
            if (!in_.I32(length, "an array record") || !in_.U8(element, "an array record")) return false;
        } else {
            // BinaryArray: only the single-dimension, zero-based arrays of primitives a record can hold.
            std::uint8_t shape = 0, itemType = 0;
            std::int32_t rank = 0;
            if (!in_.U8(shape, "an array record") || !in_.I32(rank, "an array record")) return false;
            // Shape 3 is followed by a lower bound, shape 0 is not. The order of the reads below
            // matters: length, then the bound if there is one, then the item type, and the element
            // type last.
            if ((shape != 0 && shape != 3) || rank != 1)
                return in_.Fail("the array at byte " + std::to_string(at) + " is not a plain one-dimensional array");
            if (!in_.I32(length, "an array record")) return false;
            if (shape == 3) {
                std::int32_t lowerBound = 0;
                if (!in_.I32(lowerBound, "an array record")) return false;
                if (lowerBound != 0)
                    return in_.Fail("the array at byte " + std::to_string(at) + " does not start at index 0");
            }
            if (!in_.U8(itemType, "an array record")) return false;
            if (itemType != static_cast<std::uint8_t>(NrbfBinaryType::Primitive))
                return in_.Fail("the array at byte " + std::to_string(at) + " holds objects, not numbers");
            if (!in_.U8(element, "an array record")) return false;
        }
        if (!IsPrimitiveType(element) || NrbfPrimitiveSize(static_cast<NrbfPrimitiveType>(element)) == 0)
            return in_.Fail("the array at byte " + std::to_string(at) + " has the unsupported element type " +
                            Hex(element));
        const auto elementType = static_cast<NrbfPrimitiveType>(element);
        const std::size_t size = NrbfPrimitiveSize(elementType);
        if (length < 0) return in_.Fail("the array at byte " + std::to_string(at) + " has a negative length");
        // Divides instead of multiplying, so a huge length cannot overflow. With 100 bytes left,
        // an Int32 array may have at most 100 / 4 = 25 entries. The element check above has
        // already excluded a size of 0.
        if (static_cast<std::size_t>(length) > in_.Remaining() / size)
            return in_.Fail("cut short: the array at byte " + std::to_string(at) + " announces " +
                            std::to_string(length) + " entries, more than the file holds");
        const std::uint8_t* p = nullptr;
        if (!in_.Take(static_cast<std::size_t>(length) * size, p, "an array")) return false;
        if (!NewObjectId(id, at)) return false;
        auto array = std::make_shared<NrbfPrimitiveArray>();
        array->elementType = elementType;
        array->length = static_cast<std::size_t>(length);
        array->bytes.assign(p, p + array->length * size);
        result = array;
        objects_[id] = StoredObject{result};
        return true;
    }

    bool IsNullRecord(std::uint8_t b) const {
        return b == static_cast<std::uint8_t>(NrbfRecordType::ObjectNull) ||
               b == static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256) ||
               b == static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple);
    }

    // Walks the members in declaration order. A number is stored bare, with no record byte before
    // it, while a text or an array starts with a record type, unless an earlier run of nulls
    // already covers it. A null leaves the member's text or array untouched.
    bool MemberValues(NrbfDocument& doc) {
        std::int64_t nullsLeft = 0;  // of an ObjectNullMultiple that covers the next members
        for (std::size_t i = 0; i < doc.members.size(); ++i) {
            NrbfMember& m = doc.members[i];
            const std::string what = "the value of member " + m.name;
            if (m.type == NrbfBinaryType::Primitive) {
                if (nullsLeft > 0) return in_.Fail("member " + m.name + " is a number but is given as null");
                if (!in_.Primitive(m.primitiveType, m.scalar, what)) return false;
                continue;
            }
            if (nullsLeft > 0) {
                --nullsLeft;
                continue;
            }
            const std::size_t at = in_.Offset();
            std::uint8_t b = 0;
            if (!in_.U8(b, what)) return false;
            const auto type = static_cast<NrbfRecordType>(b);
            if (IsNullRecord(b)) {
                if (type == NrbfRecordType::ObjectNullMultiple256) {
                    std::uint8_t n = 0;
                    if (!in_.U8(n, what)) return false;
                    // The current member uses up one null: a run of 3 met at member 2 leaves 2,
                    // which cover members 3 and 4. A run of 0 gives -1 and is refused below.
                    nullsLeft = std::int64_t{n} - 1;
                } else if (type == NrbfRecordType::ObjectNullMultiple) {
                    std::int32_t n = 0;
                    if (!in_.I32(n, what)) return false;
                    // Widened first, because subtracting 1 from the smallest 32-bit count would
                    // overflow.
                    nullsLeft = std::int64_t{n} - 1;
                }
                if (nullsLeft < 0) return in_.Fail("a run of no nulls at byte " + std::to_string(at));
                continue;
            }
            if (type == NrbfRecordType::MemberReference) {
                std::int32_t id = 0;
                if (!in_.I32(id, what)) return false;
                // The target may come later in the file, so even an id that is already known waits
                // for Resolve.
                pending_.push_back({i, id});
                continue;
            }
            if (m.type == NrbfBinaryType::String && type == NrbfRecordType::BinaryObjectString) {
                if (!ObjectString(m.text, what)) return false;
                continue;
            }
            if (m.type == NrbfBinaryType::PrimitiveArray &&
                (type == NrbfRecordType::ArraySinglePrimitive || type == NrbfRecordType::BinaryArray)) {
                if (!ArrayRecord(type, m.array)) return false;
                // ArrayRecord checks the record only against itself. The match with the member's
                // declared element type is made here, and in Resolve for arrays reached by
                // reference.
                if (m.array->elementType != m.primitiveType) return WrongArray(m);
                continue;
            }
            return in_.Fail("unexpected record type " + Hex(b) + " at byte " + std::to_string(at) + " for " + what);
        }
        if (nullsLeft > 0) return in_.Fail("a run of nulls goes past the last member");
        return true;
    }

    bool WrongArray(const NrbfMember& m) {
        return in_.Fail("member " + m.name + " is declared as an array of " +
                        std::string(NrbfPrimitiveTypeName(m.primitiveType)) + " but holds " +
                        std::string(NrbfPrimitiveTypeName(m.array->elementType)));
    }

    // Objects stored after the values are only registered under their ids here; members reach them
    // through references. The end marker is required, so running out of bytes first is a failure,
    // and null, reference or class records are not accepted at this point.
    bool TrailingRecords() {
        for (;;) {
            const std::size_t at = in_.Offset();
            std::uint8_t b = 0;
            if (!in_.U8(b, "the records after the values (no end marker)")) return false;
            const auto type = static_cast<NrbfRecordType>(b);
            if (type == NrbfRecordType::MessageEnd) return true;  // anything after it is not read
            if (type == NrbfRecordType::BinaryLibrary) {
                if (!Library()) return false;
            } else if (type == NrbfRecordType::ArraySinglePrimitive || type == NrbfRecordType::BinaryArray) {
                std::shared_ptr<const NrbfPrimitiveArray> array;
                if (!ArrayRecord(type, array)) return false;
            } else if (type == NrbfRecordType::BinaryObjectString) {
                SharedText text;
                if (!ObjectString(text, "a text record")) return false;
            } else {
                return in_.Fail("unexpected record type " + Hex(b) + " at byte " + std::to_string(at));
            }
        }
    }

    // An entry without a value is the record itself, which is neither a text nor an array. Several
    // members may name the same id and then get the same stored object.
    bool Resolve(NrbfDocument& doc) {
        for (const Pending& p : pending_) {
            NrbfMember& m = doc.members[p.member];
            auto found = objects_.find(p.id);
            if (found == objects_.end())
                return in_.Fail("member " + m.name + " refers to object " + std::to_string(p.id) + ", which is not in the file");
            const std::optional<StoredObject>& object = found->second;
            if (m.type == NrbfBinaryType::String) {
                if (!object || !std::holds_alternative<SharedText>(*object))
                    return in_.Fail("member " + m.name + " refers to object " + std::to_string(p.id) + ", which is not a text");
                m.text = std::get<SharedText>(*object);
            } else {
                using ArrayPtr = std::shared_ptr<const NrbfPrimitiveArray>;
                if (!object || !std::holds_alternative<ArrayPtr>(*object))
                    return in_.Fail("member " + m.name + " refers to object " + std::to_string(p.id) + ", which is not an array");
                m.array = std::get<ArrayPtr>(*object);
                if (m.array->elementType != m.primitiveType) return WrongArray(m);
            }
        }
        return true;
    }

    Cursor in_;
    std::int32_t rootId_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Every object id seen; the record itself has no stored value.
    std::unordered_map<std::int32_t, std::optional<StoredObject>> objects_;
    std::vector<Pending> pending_;
};

}  // namespace

// Does not check the index: the caller must keep it below `length`. Element 2 of an Int32 array
// starts at byte 2 * 4 = 8.
NrbfScalar NrbfPrimitiveArray::At(std::size_t index) const {
    return DecodeFixed(elementType, bytes.data() + index * NrbfPrimitiveSize(elementType));
}

// Assumes four-byte elements and never looks at elementType, so the caller has to know that the
// array holds Int32. The index is not checked here either.
std::int32_t NrbfPrimitiveArray::Int32At(std::size_t index) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadLittle(bytes.data() + index * 4, 4)));
}

// Searches in order with an exact comparison and gives null when no member has the name. The
// pointer leads into `members`, so it is good only while the document lives and that vector is not
// changed.
const NrbfMember* NrbfDocument::Find(std::string_view name) const {
    for (const NrbfMember& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

// Works on a local document and moves it to `out` only on success, so a failed read leaves `out`
// as it was. `error` is written only on failure. The clean-up replaces ASCII control bytes alone;
// bytes from 0x80 up, which belong to multi-byte characters, stay intact.
bool ReadNrbf(std::span<const std::uint8_t> bytes, NrbfDocument& out, std::string& error) {
    NrbfDocument doc;
    Reader reader(bytes, error);
    if (!reader.Read(doc)) {
        // Names from the file may hold control characters; the reason stays one line.
        for (char& c : error)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        return false;
    }
    out = std::move(doc);
    return true;
}

}  // namespace dr
