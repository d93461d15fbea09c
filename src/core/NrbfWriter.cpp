/*
 * Collects a record's members in memory and serialises them in one go. The add methods only append
 * to a list, and that call order fixes the order of names, types and values alike. Finish walks
 * the list once per section, sends its bytes through a ByteSink and holds array bodies back until
 * the member values are out. Ids and lookup tables are local to Finish, so each call numbers its
 * objects afresh and leaves the members unchanged.
 */
#include "core/NrbfWriter.h"

#include <bit>
#include <unordered_map>

#include "core/NrbfTypes.h"
#include "core/Utf8.h"

namespace dr {
namespace {

class ByteSink {
public:
    explicit ByteSink(std::size_t expected) { bytes_.reserve(expected); }

    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void Type(NrbfRecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void U32(std::uint32_t v) {
        // Shifting fixes little-endian order whatever the host's own: 0x3F800000 goes out as 00 00
        // 80 3F.
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }

    /// A LengthPrefixedString: the byte count in 7-bit groups, low first, high bit = more follows.
    void String(std::string_view text) {
        std::uint32_t length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            // The cast keeps the low byte only, so a length of 200 gives C8, then 01 after the
            // shift; lengths below 128 take a single byte.
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    // Moves the buffer out, so this must be the last call on the sink.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

NrbfWriter::NrbfWriter(std::string_view recordName) : recordName_(recordName) {}

void NrbfWriter::Bool(std::string_view name, bool value) {
    members_.push_back({std::string(name), Kind::Bool, value ? 1u : 0u, {}, {}});
}

void NrbfWriter::Int32(std::string_view name, std::int32_t value) {
    members_.push_back({std::string(name), Kind::Int32, static_cast<std::uint32_t>(value), {}, {}});
}

void NrbfWriter::Single(std::string_view name, float value) {
    // Keeps the float's exact bits, with no numeric conversion, so Finish can write it through the
    // same path as an Int32.
    members_.push_back({std::string(name), Kind::Single, std::bit_cast<std::uint32_t>(value), {}, {}});
}

void NrbfWriter::Text(std::string_view name, const SharedText& value) {
    members_.push_back({std::string(name), Kind::Text, 0, value, {}});
}

void NrbfWriter::Int32Array(std::string_view name, std::span<const std::int32_t> values) {
    members_.push_back({std::string(name), Kind::Int32Array, 0, {}, {values.begin(), values.end()}});
}

std::vector<std::uint8_t> NrbfWriter::Finish() const {
    // A size estimate that saves reallocations; the buffer still grows if it falls short. The
    // header takes 17 bytes: one type byte and four 32-bit values.
    std::size_t expected = 17 + 6 + kSaveLibraryName.size() + 16 + recordName_.size();
    for (const Member& m : members_) expected += m.name.size() + 16 + (m.text ? m.text->size() : 0) + 4 * m.array.size();
    ByteSink out(expected);

    out.Type(NrbfRecordType::SerializedStreamHeader);
    out.I32(kRecordObjectId);  // root
    out.I32(-1);               // header id
    out.I32(1);                // major version
    out.I32(0);                // minor version

    out.Type(NrbfRecordType::BinaryLibrary);
    out.I32(kSaveLibraryId);
    out.String(kSaveLibraryName);

    out.Type(NrbfRecordType::ClassWithMembersAndTypes);
    out.I32(kRecordObjectId);
    out.String(recordName_);
    out.I32(static_cast<std::int32_t>(members_.size()));
    for (const Member& m : members_) out.String(m.name);
    // Types come in two runs over the members: first a kind byte for each, then the primitive
    // types of those that have one. Bool, Text, Int32 gives 0 1 0, then 1 8. Both runs must keep
    // member order, since nothing else ties an entry to its member.
    for (const Member& m : members_) {
        switch (m.kind) {
            case Kind::Text: out.U8(static_cast<std::uint8_t>(NrbfBinaryType::String)); break;
            case Kind::Int32Array: out.U8(static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)); break;
            default: out.U8(static_cast<std::uint8_t>(NrbfBinaryType::Primitive)); break;
        }
    }
    for (const Member& m : members_) {
        switch (m.kind) {
            case Kind::Bool: out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Boolean)); break;
            case Kind::Int32:
            case Kind::Int32Array: out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32)); break;
            case Kind::Single: out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Single)); break;
            case Kind::Text: break;  // strings carry no additional information
        }
    }
    out.I32(kSaveLibraryId);

    std::int32_t nextId = kSaveLibraryId + 1;
    // Keyed by address, not content: equal texts in separate objects get separate records. The
    // addresses stay valid because members_ holds the texts throughout.
    std::unordered_map<const std::string*, std::int32_t> writtenTexts;
    std::vector<std::pair<const Member*, std::int32_t>> arrays;
    for (const Member& m : members_) {
        switch (m.kind) {
            case Kind::Bool: out.U8(static_cast<std::uint8_t>(m.bits)); break;
            case Kind::Int32:
            case Kind::Single: out.U32(m.bits); break;
            case Kind::Text:
                if (!m.text) {
                    out.Type(NrbfRecordType::ObjectNull);
                } else if (auto seen = writtenTexts.find(m.text.get()); seen != writtenTexts.end()) {
                    out.Type(NrbfRecordType::MemberReference);
                    out.I32(seen->second);
                } else {
                    // Texts and arrays draw on one counter. Text A, an array, A again, then text B
                    // yield id 3, id 4, a reference to 3, and id 5.
                    const std::int32_t id = nextId++;
                    writtenTexts.emplace(m.text.get(), id);
                    out.Type(NrbfRecordType::BinaryObjectString);
                    out.I32(id);
                    if (IsValidUtf8(*m.text)) out.String(*m.text);
                    else out.String(ToValidUtf8(*m.text));
                }
                break;
            case Kind::Int32Array: {
                const std::int32_t id = nextId++;
                // The value slot gets only a forward reference; the id is kept with the member so
                // that the array record written later carries the same number.
                arrays.emplace_back(&m, id);
                out.Type(NrbfRecordType::MemberReference);
                out.I32(id);
                break;
            }
        }
    }
    for (const auto& [m, id] : arrays) {
        out.Type(NrbfRecordType::ArraySinglePrimitive);
        out.I32(id);
        out.I32(static_cast<std::int32_t>(m->array.size()));
        out.U8(static_cast<std::uint8_t>(NrbfPrimitiveType::Int32));
        for (const std::int32_t v : m->array) out.I32(v);
    }
    out.Type(NrbfRecordType::MessageEnd);
    return out.Take();
}

}  // namespace dr
