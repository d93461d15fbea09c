// The game's MS-NRBF writer and reader at the level of bytes.

#include <gtest/gtest.h>

#include "core/NrbfReader.h"
#include "core/NrbfWriter.h"
#include "core/SaveFileTestSupport.h"
#include "core/SaveRecordCodec.h"

namespace dr {
namespace {

using testing::NrbfBytes;

// The size checks split the stream into stretches, so a mismatch is narrowed down before the final
// comparison: 17 bytes of header, 76 of library, 80 of class description, then 17 for the four
// values and the end byte, 190 in all.
TEST(NrbfWriter, FirstRunSettingsFileIsTheWorkedExampleByteForByte) {
    // Built from the layout of the format, not with the writer.
    NrbfBytes expected;
    expected.Header();
    ASSERT_EQ(expected.bytes.size(), 17u);
    expected.Library();
    ASSERT_EQ(expected.bytes.size(), 17u + 76u);
    expected.U8(0x05).I32(1).Str("SettingsData").I32(4);
    for (const char* name : {"sound", "music", "quickRaceMode", "quickRaceDifficulty"}) expected.Str(name);
    // One byte per member says primitive (0), then one per member says Int32 (8). The closing 2 is
    // the id of the library record that the class belongs to.
    expected.U8(0).U8(0).U8(0).U8(0).U8(8).U8(8).U8(8).U8(8).I32(2);
    ASSERT_EQ(expected.bytes.size(), 93u + 80u);
    expected.I32(1).I32(0).I32(0).I32(0).U8(0x0B);
    ASSERT_EQ(expected.bytes.size(), 190u);

    const std::vector<std::uint8_t> written = EncodeRecord(testing::FirstRunSettings());
    // Has to end the test on a wrong size, because the checks below index up to byte 189 and
    // operator[] does no bounds check.
    ASSERT_EQ(written.size(), 190u);
    EXPECT_EQ(written, expected.bytes);
    EXPECT_EQ(written[17], 0x0C);
    EXPECT_EQ(written[22], 70);   // the library name's length byte
    EXPECT_EQ(written[93], 0x05);
    EXPECT_EQ(written[173], 1);   // sound
    EXPECT_EQ(written[189], 0x0B);
}

// Ids 1 and 2 go to the class and its library, so the values start at 3: "x" takes 3, the array 4,
// the first "42" takes 5 and the separate "42" takes 6. The null text uses up no id.
TEST(NrbfWriter, GivesIdsInWriteOrderAndReferencesARepeatedTextObject) {
    const SharedText shared = MakeText("42");
    NrbfWriter w("R");
    w.Text("a", MakeText("x"));
    w.Int32Array("arr", std::vector<std::int32_t>{7});
    w.Text("b", shared);
    w.Text("none", nullptr);
    w.Text("c", shared);
    w.Text("d", MakeText("42"));  // equal text, other object: written again
    const std::vector<std::uint8_t> bytes = w.Finish();

    NrbfBytes expected;
    expected.Header().Library().U8(0x05).I32(1).Str("R").I32(6);
    for (const char* name : {"a", "arr", "b", "none", "c", "d"}) expected.Str(name);
    // Type byte 1 is a text and 7 a primitive array. Texts carry no further type detail, so a
    // single 8 follows, for the array's Int32 elements, and then library id 2.
    expected.U8(1).U8(7).U8(1).U8(1).U8(1).U8(1).U8(8).I32(2);
    expected.U8(0x06).I32(3).Str("x");
    // The array's slot holds just a reference to id 4. Its body comes after the last member value,
    // so a reader has to accept a reference to an object it has not met yet.
    expected.U8(0x09).I32(4);
    expected.U8(0x06).I32(5).Str("42");
    expected.U8(0x0A);
    expected.U8(0x09).I32(5);
    expected.U8(0x06).I32(6).Str("42");
    expected.U8(0x0F).I32(4).I32(1).U8(8).I32(7);
    expected.U8(0x0B);
    EXPECT_EQ(bytes, expected.bytes);

    NrbfDocument doc;
    std::string error;
    ASSERT_TRUE(ReadNrbf(bytes, doc, error)) << error;
    // The text field is a pointer, so these compare identity and not content: b and c must come
    // back as one object, while d holds the same characters in its own.
    EXPECT_EQ(doc.Find("b")->text, doc.Find("c")->text);
    EXPECT_NE(doc.Find("b")->text, doc.Find("d")->text);
    EXPECT_EQ(doc.Find("none")->text, nullptr);
    EXPECT_EQ(doc.Find("arr")->array->Int32At(0), 7);
}

TEST(NrbfWriter, WritesLengthPrefixesOfMoreThanOneByte) {
    struct Case {
        std::size_t length;
        std::vector<std::uint8_t> prefix;
    };
    // A length is written in groups of 7 bits, lowest first, with the top bit set while more
    // follow. For 200 = 1 * 128 + 72 that gives 72 + 0x80 = 0xC8, then 0x01. The cases sit on both
    // sides of the steps to two bytes (127, 128) and to three (16383, 16384).
    const Case cases[] = {
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {200, {0xC8, 0x01}},
        {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'n');
        NrbfWriter w("R");
        w.Text("t", MakeText(text));
        const std::vector<std::uint8_t> bytes = w.Finish();
        // The text's record is the last before MessageEnd: 0x06, id, prefix, bytes, 0x0B.
        const std::size_t at = bytes.size() - 1 - text.size() - c.prefix.size();
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + static_cast<long>(at),
                                            bytes.begin() + static_cast<long>(at + c.prefix.size())),
                  c.prefix)
            << c.length;
        NrbfDocument doc;
        std::string error;
        ASSERT_TRUE(ReadNrbf(bytes, doc, error)) << error;
        EXPECT_EQ(*doc.members[0].text, text);
    }
}

TEST(NrbfWriter, WritesInvalidUtf8AsReplacementCharacters) {
    NrbfWriter w("R");
    // 0xFF cannot occur in UTF-8, and 0xC3 starts a two-byte sequence that the end of the text
    // cuts off, so each becomes EF BF BD, the encoding of U+FFFD. The literal is split because b
    // is a hex digit and would otherwise be read as part of the escape before it.
    w.Text("t", MakeText("a\xFF" "b\xC3"));
    NrbfDocument doc;
    std::string error;
    ASSERT_TRUE(ReadNrbf(w.Finish(), doc, error)) << error;
    EXPECT_EQ(*doc.members[0].text, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// Shapes a writer other than the game's may produce, all of them legal for one record.
TEST(NrbfReader, AcceptsTheOtherLegalFormsOfTextsNullsAndArrays) {
    NrbfBytes b;
    b.Header().Library().U8(0x05).I32(1).Str("R").I32(6);
    for (const char* name : {"t1", "t2", "t3", "fwd", "arr", "big"}) b.Str(name);
    b.U8(1).U8(1).U8(1).U8(1).U8(7).U8(7).U8(8).U8(8).I32(2);
    b.U8(0x0D).U8(3);        // ObjectNullMultiple256: t1, t2 and t3 are null
    b.U8(0x09).I32(9);       // a text defined after the values
    b.U8(0x0F).I32(5).I32(2).U8(8).I32(-1).I32(2);  // an array written inline
    b.U8(0x09).I32(6);
    b.U8(0x0C).I32(7).Str("Another, Version=1.0.0.0");  // a library between records
    // After the id come array kind 0 (single-dimensional), rank 1, length 3, element type 0
    // (primitive) and 8 for Int32, then the elements.
    b.U8(0x07).I32(6).U8(0).I32(1).I32(3).U8(0).U8(8).I32(10).I32(20).I32(30);  // BinaryArray
    b.U8(0x06).I32(9).Str("later");
    b.U8(0x0B);
    NrbfDocument doc;
    std::string error;
    ASSERT_TRUE(ReadNrbf(b.bytes, doc, error)) << error;
    EXPECT_EQ(doc.Find("t1")->text, nullptr);
    EXPECT_EQ(doc.Find("t3")->text, nullptr);
    ASSERT_NE(doc.Find("fwd")->text, nullptr);
    EXPECT_EQ(*doc.Find("fwd")->text, "later");
    EXPECT_EQ(doc.Find("arr")->array->Int32At(0), -1);
    ASSERT_EQ(doc.Find("big")->array->length, 3u);
    EXPECT_EQ(doc.Find("big")->array->Int32At(2), 30);
}

TEST(NrbfReader, RefusesMalformedStreamsWithOneLineReasons) {
    // Puts a valid header and library in front, so a case built with it fails because of what its
    // own lambda adds.
    auto record = [](auto&& members) {
        NrbfBytes b;
        b.Header().Library();
        members(b);
        return b.bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "cut short"},
        {"not a header", {0x42, 0, 0, 0}, "not a save file"},
        {"version 2", NrbfBytes{}.U8(0).I32(1).I32(-1).I32(2).I32(0).bytes, "version"},
        {"no class", record([](NrbfBytes& b) { b.U8(0x0B); }), "unexpected record type 0x0B"},
        {"system class", record([](NrbfBytes& b) { b.U8(0x04).I32(1).Str("System.Int32").I32(0); }),
         "unexpected record type 0x04"},
        {"root mismatch", record([](NrbfBytes& b) { b.U8(0x05).I32(5).Str("R").I32(0).I32(2).U8(0x0B); }), "root"},
        {"huge member count", record([](NrbfBytes& b) { b.U8(0x05).I32(1).Str("R").I32(0x7FFFFFFF); }),
         "member count"},
        {"prefix of six groups",
         record([](NrbfBytes& b) { b.U8(0x05).I32(1).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x01); }),
         "bad length prefix"},
        {"prefix past the end", record([](NrbfBytes& b) { b.U8(0x05).I32(1).U8(0xFF).U8(0x7F).Raw("R"); }),
         "bad length prefix"},
        {"duplicate member",
         record([](NrbfBytes& b) { b.U8(0x05).I32(1).Str("R").I32(2).Str("a").Str("a").U8(0).U8(0).U8(8).U8(8).I32(2); }),
         "appears twice"},
        {"object member", record([](NrbfBytes& b) { b.U8(0x05).I32(1).Str("R").I32(1).Str("o").U8(2).I32(2); }),
         "holds objects"},
        {"unknown library", record([](NrbfBytes& b) { b.U8(0x05).I32(1).Str("R").I32(0).I32(9).U8(0x0B); }),
         "library 9"},
        {"dangling reference",
         record([](NrbfBytes& b) { b.U8(0x05).I32(1).Str("R").I32(1).Str("t").U8(1).I32(2).U8(0x09).I32(3).U8(0x0B); }),
         "not in the file"},
        {"reference to an array from a text",
         record([](NrbfBytes& b) {
             // Both members point at id 3, an empty Int32 array. That suits a but not t, whose
             // type byte 1 declares a text.
             b.U8(0x05).I32(1).Str("R").I32(2).Str("t").Str("a").U8(1).U8(7).U8(8).I32(2);
             b.U8(0x09).I32(3).U8(0x09).I32(3).U8(0x0F).I32(3).I32(0).U8(8).U8(0x0B);
         }),
         "not a text"},
        {"array of another type",
         record([](NrbfBytes& b) {
             // The member declares Int32 elements (8) but the array body says Single (11). Both
             // are 4 bytes wide, so the sizes alone would not show the difference.
             b.U8(0x05).I32(1).Str("R").I32(1).Str("a").U8(7).U8(8).I32(2);
             b.U8(0x09).I32(3).U8(0x0F).I32(3).I32(1).U8(11).I32(0).U8(0x0B);
         }),
         "holds Single"},
        {"array longer than the file",
         record([](NrbfBytes& b) {
             // The claimed count would need almost 8 GiB of elements, yet the stream ends right
             // after the element type.
             b.U8(0x05).I32(1).Str("R").I32(1).Str("a").U8(7).U8(8).I32(2);
             b.U8(0x09).I32(3).U8(0x0F).I32(3).I32(0x7FFFFFFF).U8(8);
         }),
         "more than the file holds"},
        {"duplicate object id",
         record([](NrbfBytes& b) {
             b.U8(0x05).I32(1).Str("R").I32(2).Str("a").Str("b").U8(1).U8(1).I32(2);
             b.U8(0x06).I32(3).Str("x").U8(0x06).I32(3).Str("y").U8(0x0B);
         }),
         "used twice"},
        {"invalid UTF-8 text",
         record([](NrbfBytes& b) {
             // C0 AF is an overlong form of the slash, which UTF-8 forbids. ED A0 80 in the next
             // case would decode to U+D800, half of a surrogate pair.
             b.U8(0x05).I32(1).Str("R").I32(1).Str("t").U8(1).I32(2).U8(0x06).I32(3).Str("\xC0\xAF").U8(0x0B);
         }),
         "not valid UTF-8"},
        {"surrogate in a text",
         record([](NrbfBytes& b) {
             b.U8(0x05).I32(1).Str("R").I32(1).Str("t").U8(1).I32(2).U8(0x06).I32(3).Str("\xED\xA0\x80").U8(0x0B);
         }),
         "not valid UTF-8"},
        {"no end marker",
         record([](NrbfBytes& b) { b.U8(0x05).I32(1).Str("R").I32(1).Str("n").U8(0).U8(8).I32(2).I32(5); }),
         "cut short"},
        {"control character in a name",
         record([](NrbfBytes& b) { b.U8(0x05).I32(1).Str("R").I32(2).Str("a\n").Str("a\n").U8(0).U8(0).U8(8).U8(8).I32(2); }),
         "appears twice"},
    };
    for (const Case& c : cases) {
        NrbfDocument doc;
        std::string error;
        EXPECT_FALSE(ReadNrbf(c.bytes, doc, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A reason must stay on one line even when a name in the file contains a newline, as in
        // the last case.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
}

TEST(NrbfReader, EveryCutOfAFileIsRefused) {
    const std::vector<std::uint8_t> whole = EncodeRecord(testing::FirstRunPlayer());
    // The loop stops one short of the full size, so the longest cut lacks just the final byte. The
    // span ends at the cut and copies nothing.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        NrbfDocument doc;
        std::string error;
        const std::span<const std::uint8_t> cut(whole.data(), n);
        EXPECT_FALSE(ReadNrbf(cut, doc, error)) << "cut at " << n;
        EXPECT_FALSE(error.empty()) << "cut at " << n;
    }
}

}  // namespace
}  // namespace dr
