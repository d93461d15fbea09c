// The four save records in and out of their file form, and what makes a file damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/NrbfWriter.h"
#include "core/SaveFileTestSupport.h"
#include "core/SaveRecordCodec.h"
#include "core/SaveRecordMembers.h"

namespace dr {
namespace {

using testing::FirstRunPlayer;
using testing::SameText;

// Gives the first match, or npos if there is none. Keep the needle to ASCII bytes: where char is
// signed, 0xC3 in the needle compares as -61 and does not equal the 195 in the file.
std::size_t Find(const std::vector<std::uint8_t>& bytes, std::string_view needle) {
    const auto it = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    return it == bytes.end() ? std::string::npos : static_cast<std::size_t>(it - bytes.begin());
}

TEST(SaveRecordCodec, FirstRunPlayerFileHoldsTheFirstRunValues) {
    const std::vector<std::uint8_t> bytes = EncodeRecord(FirstRunPlayer("638712345678901234"));
    std::string json, error;
    ASSERT_TRUE(DumpSaveFileJson(bytes, json, error)) << error;
    const auto doc = nlohmann::ordered_json::parse(json);
    // ordered_json keeps the keys in the order of the text, so begin() really is the first key
    // that was written.
    EXPECT_EQ(doc.begin().key(), "record");
    EXPECT_EQ(doc["record"], "PlayerData");
    const auto expected = nlohmann::ordered_json::parse(R"json({
        "hideBanner": false, "hideInter": false, "android_Id": "0", "playerName": "",
        "playerMoney": 5000, "customStickerIndex": 14, "rimsIndex": 0,
        "bodyColor": "RGBA(1.000, 1.000, 1.000, 1.000)", "rimsColor": "RGBA(1.000, 1.000, 1.000, 1.000)",
        "discColor": "RGBA(1.000, 1.000, 1.000, 1.000)", "breakColor": "RGBA(1.000, 1.000, 1.000, 1.000)",
        "stickerColor": "RGBA(0.000, 0.000, 0.000, 1.000)", "quickRaceMode": 0, "quickRaceDifficulty": 0,
        "tempTime": "638712345678901234", "rewardTempTime": "638712345678901234",
        "dailyRewardIndex": 1, "playerAdShown": 0, "dailyRewardCollected": [2, 0, 0, 0, 0, 0, 0, 0, 0, 0]})json");
    EXPECT_EQ(doc["members"], expected);  // ordered_json: equal includes the member order

    // The second reference time is a reference to the first text, not a second copy.
    const std::size_t first = Find(bytes, "638712345678901234");
    ASSERT_NE(first, std::string::npos);
    // The tick text is 18 bytes long, so this is the first byte of the next member,
    // rewardTempTime.
    const std::size_t afterFirst = first + 18;
    EXPECT_EQ(bytes[afterFirst], 0x09);
    // A text record is 0x06, a four-byte id, a one-byte length and then the characters. Five bytes
    // before the characters is therefore the lowest byte of the id, and the reference carries the
    // same id straight after its 0x09.
    EXPECT_EQ(bytes[afterFirst + 1], bytes[first - 5]);  // the id of the tempTime text
}

TEST(SaveRecordCodec, SharedReferenceTimeStaysOneObjectThroughLoadAndSave) {
    const std::vector<std::uint8_t> bytes = EncodeRecord(FirstRunPlayer());
    PlayerData loaded;
    std::string error;
    ASSERT_TRUE(DecodeRecord(bytes, loaded, error)) << error;
    ASSERT_NE(loaded.tempTime, nullptr);
    EXPECT_EQ(loaded.tempTime, loaded.rewardTempTime);  // the same object, not just the same text
    // Saving what was just loaded gives identical bytes, so loading and saving again does not
    // slowly change a file.
    EXPECT_EQ(EncodeRecord(loaded), bytes);

    // Once one of them is replaced, both are written in full.
    loaded.rewardTempTime = MakeText(*loaded.tempTime);
    const std::vector<std::uint8_t> separate = EncodeRecord(loaded);
    // A full text takes 18 characters, 1 type byte, 4 id bytes and 1 length byte, 24 in all, in
    // place of a 5-byte reference. The file grows by 19 bytes.
    EXPECT_EQ(separate.size(), bytes.size() + 18 + 1 + 4 + 1 - 5);
    PlayerData again;
    ASSERT_TRUE(DecodeRecord(separate, again, error)) << error;
    EXPECT_NE(again.tempTime, again.rewardTempTime);
    EXPECT_EQ(*again.tempTime, *again.rewardTempTime);
}

TEST(SaveRecordCodec, NoNameIsObjectNullAndReadsBackAsNone) {
    PlayerData p = FirstRunPlayer();
    p.playerName = nullptr;
    const std::vector<std::uint8_t> bytes = EncodeRecord(p);
    // android_Id "0" is the first text: 0x06, id 3, length 1, '0'; the name follows at once.
    const std::size_t idText = Find(bytes, std::string_view("\x06\x03\x00\x00\x00\x01" "0", 7));
    // The needle is given its length, 7, because it contains zero bytes that would otherwise end
    // it. Its literal is split so that the digit 0 is not taken as part of the \x01 escape.
    ASSERT_NE(idText, std::string::npos);
    // Index 7 is the first byte after the android_Id text; 0x0A marks a null object and carries no
    // id or length.
    EXPECT_EQ(bytes[idText + 7], 0x0A);
    PlayerData loaded;
    std::string error;
    ASSERT_TRUE(DecodeRecord(bytes, loaded, error)) << error;
    EXPECT_EQ(loaded.playerName, nullptr);
    std::string json;
    ASSERT_TRUE(DumpSaveFileJson(bytes, json, error)) << error;
    EXPECT_TRUE(nlohmann::json::parse(json)["members"]["playerName"].is_null());
}

TEST(SaveRecordCodec, EveryRecordRoundTrips) {
    PlayerData player = FirstRunPlayer();
    // 150 + 2 + 3 + 4 = 159 bytes: long enough for a two-byte length prefix and with characters of
    // every UTF-8 length.
    player.playerName = MakeText(std::string(150, 'x') + "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\x81");
    player.playerMoney = -20;  // the game defines what happens to this; the file keeps it
    player.hideInter = true;
    PlayerStatsData stats;
    int n = 1;
    // Counts up from 1, so the members hold different values and an exchange of two would be
    // found.
    ForEachMember(stats, [&](std::string_view, auto& v) { v = static_cast<std::decay_t<decltype(v)>>(n++); });
    stats.bestTimeHalf = 0.1f;
    // Neither 7 nor -3 is refused: the reader hands the race mode and difficulty on as they are,
    // without a range check.
    SettingsData settings{1, 0, 7, -3};
    AchievementData ach;
    for (std::size_t i = 0; i < 27; ++i) ach.status[i] = static_cast<std::int32_t>(i), ach.syncronised[i] = -1;
    // The last entry of the last array at its largest value: the reader must get to the very end
    // and keep all 32 bits.
    ach.currentProgress[8] = std::numeric_limits<std::int32_t>::max();

    std::string error;
    PlayerData p2;
    ASSERT_TRUE(DecodeRecord(EncodeRecord(player), p2, error)) << error;
    EXPECT_EQ(*p2.playerName, *player.playerName);
    EXPECT_EQ(p2.playerMoney, -20);
    EXPECT_TRUE(p2.hideInter);
    PlayerStatsData s2;
    ASSERT_TRUE(DecodeRecord(EncodeRecord(stats), s2, error)) << error;
    // Compares every member at once and the floats by their bits. This holds as long as the struct
    // has no padding and no pointers.
    EXPECT_EQ(std::memcmp(&s2, &stats, sizeof stats), 0);
    SettingsData t2;
    ASSERT_TRUE(DecodeRecord(EncodeRecord(settings), t2, error)) << error;
    EXPECT_EQ(t2.quickRaceMode, 7);
    EXPECT_EQ(t2.quickRaceDifficulty, -3);
    AchievementData a2;
    ASSERT_TRUE(DecodeRecord(EncodeRecord(ach), a2, error)) << error;
    EXPECT_EQ(a2.status, ach.status);
    EXPECT_EQ(a2.syncronised, ach.syncronised);
    EXPECT_EQ(a2.currentProgress, ach.currentProgress);
}

// Builds a PlayerData file member by member, so single members can be left out or changed.
struct PlayerFileBuilder {
    PlayerData base = FirstRunPlayer();
    // A member of this name is left out of the file altogether.
    std::string skip;
    // A member of this name is written by the replacement function instead, in its usual place.
    // The two must be set together, since calling an empty std::function throws.
    std::string replace;
    std::function<void(NrbfWriter&)> replacement;
    // Runs after the known members, so what it adds stands last in the class.
    std::function<void(NrbfWriter&)> extra;
    std::string record = "PlayerData";

    std::vector<std::uint8_t> Build() const {
        // A new writer for each call, and the builder itself is const, so building does not use it
        // up.
        NrbfWriter w(record);
        ForEachMember(base, [&](std::string_view name, const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if (name == skip) return;
            if (name == replace) return replacement(w);
            // Chosen at compile time from the member's type. The record has no float members, so
            // whatever is not a bool, number or text is the integer array.
            if constexpr (std::is_same_v<T, bool>) w.Bool(name, v);
            else if constexpr (std::is_same_v<T, std::int32_t>) w.Int32(name, v);
            else if constexpr (std::is_same_v<T, SharedText>) w.Text(name, v);
            else w.Int32Array(name, v);
        });
        if (extra) extra(w);
        return w.Finish();
    }
};

TEST(SaveRecordCodec, DamagedPlayerFilesAreRefusedWithTheirReason) {
    struct Case {
        // The label for failure messages; the loop below also uses it to pick out one case.
        const char* what;
        std::vector<std::uint8_t> bytes;
        // Part of the expected error text, so a file refused for the wrong reason fails the test
        // too.
        const char* reason;
    };
    auto with = [](auto change) {
        PlayerFileBuilder b;
        change(b);
        return b.Build();
    };
    // For wrong values in a well-formed file. EncodeRecord writes such values unchecked; it is the
    // reader that must refuse them.
    auto withRecord = [](auto change) {
        PlayerData p = FirstRunPlayer();
        change(p);
        return EncodeRecord(p);
    };
    const std::vector<std::uint8_t> good = EncodeRecord(FirstRunPlayer());
    // Keeps the first n bytes, so n must not exceed the size of the good file.
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    auto patched = [&](std::string_view find, std::string_view put) {
        std::vector<std::uint8_t> bytes = EncodeRecord([&] {
            PlayerData p = FirstRunPlayer();
            // The text is first written as a proper name, then overwritten in the finished bytes.
            // put must be as long as find, because the length prefix stays as it was: "nameAB" and
            // its replacement are both six bytes.
            p.playerName = MakeText(std::string(find));
            return p;
        }());
        const std::size_t at = Find(bytes, find);
        std::copy(put.begin(), put.end(), bytes.begin() + static_cast<long>(at));
        return bytes;
    };
    // Where the library name's length prefix is: a five-group prefix announcing 2^31-1 bytes.
    std::vector<std::uint8_t> badPrefix = good;
    // Index 22 follows the 17-byte header, the library's type byte and its four-byte id. The
    // single byte there becomes 0xFF and four more are inserted: four groups of seven set bits and
    // a final 7 make 2^31-1.
    badPrefix[22] = 0xFF;
    badPrefix.insert(badPrefix.begin() + 23, {0xFF, 0xFF, 0xFF, 0x07});

    // The cuts go through the file part by part. At the end stand the array record, 1 + 4 + 4 + 1
    // + 40 = 50 bytes, and one end marker byte. Cutting 10 bytes thus lands in the array, cutting
    // 80 in the member values before it, and cutting 1 takes just the marker.
    const std::vector<Case> cases = {
        {"cut in the header", cut(9), "cut short"},
        {"cut in the library", cut(40), "cut short"},
        {"cut in the member names", cut(150), "cut short"},
        {"cut in the values", cut(good.size() - 80), "cut short"},
        {"cut in the array", cut(good.size() - 10), "cut short"},
        {"cut before the end marker", cut(good.size() - 1), "cut short"},
        {"another record", EncodeRecord(testing::FirstRunSettings()), "holds the record \"SettingsData\""},
        {"renamed record", with([](PlayerFileBuilder& b) { b.record = "PlayerDat"; }), "holds the record"},
        {"missing member", with([](PlayerFileBuilder& b) { b.skip = "rimsIndex"; }), "member rimsIndex is missing"},
        {"missing array", with([](PlayerFileBuilder& b) { b.skip = "dailyRewardCollected"; }), "missing"},
        {"short array",
         with([](PlayerFileBuilder& b) {
             b.replace = "dailyRewardCollected";
             b.replacement = [](NrbfWriter& w) { w.Int32Array("dailyRewardCollected", std::vector<std::int32_t>(9, 0)); };
         }),
         "has 9 entries, expected 10"},
        {"money as a float",
         with([](PlayerFileBuilder& b) {
             b.replace = "playerMoney";
             // 5000 is exact as a float, so nothing would be lost by converting it; it is refused
             // for its type alone.
             b.replacement = [](NrbfWriter& w) { w.Single("playerMoney", 5000); };
         }),
         "member playerMoney is Single, expected Int32"},
        {"name as a number",
         with([](PlayerFileBuilder& b) {
             b.replace = "playerName";
             b.replacement = [](NrbfWriter& w) { w.Int32("playerName", 1); };
         }),
         "expected a text"},
        {"bad length prefix", badPrefix, "bad length prefix"},
        {"invalid UTF-8 name", patched("nameAB", "name\xC3("), "not valid UTF-8"},
        {"bad colour", withRecord([](PlayerData& p) { p.bodyColor = MakeText("RGBA(1.000, 1.000)"); }),
         "bodyColor is not a colour text"},
        {"colour with letters", withRecord([](PlayerData& p) { p.discColor = MakeText("RGBA(1.000, red, 1.000, 1.000)"); }),
         "discColor"},
        {"no colour", withRecord([](PlayerData& p) { p.stickerColor = nullptr; }), "stickerColor has no colour text"},
        {"decal 15", withRecord([](PlayerData& p) { p.customStickerIndex = 15; }), "customStickerIndex is 15, outside 0..14"},
        {"decal -1", withRecord([](PlayerData& p) { p.customStickerIndex = -1; }), "customStickerIndex"},
        {"rims 14", withRecord([](PlayerData& p) { p.rimsIndex = 14; }), "rimsIndex is 14, outside 0..13"},
        {"tick with letters", withRecord([](PlayerData& p) { p.tempTime = MakeText("63871234567890123a"); }),
         "tempTime is not a tick text"},
        {"negative tick", withRecord([](PlayerData& p) { p.rewardTempTime = MakeText("-5"); }), "rewardTempTime"},
        {"no tick", withRecord([](PlayerData& p) { p.tempTime = nullptr; }), "tempTime has no tick text"},
    };
    for (const Case& c : cases) {
        PlayerData out;
        // A value found neither in the files nor in a new record, so a partly filled or reset
        // record would be noticed below.
        out.playerMoney = 77;
        std::string error;
        EXPECT_FALSE(DecodeRecord(c.bytes, out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // The reason must stay on one line, even where it quotes something from the file.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(out.playerMoney, 77) << c.what << ": a refused file leaves the record alone";
        std::string json;
        if (std::string_view(c.what) != "another record") {  // that one is a good settings file
            // The dump applies the same checks as loading, so a damaged file is not printed
            // either.
            EXPECT_FALSE(DumpSaveFileJson(c.bytes, json, error)) << c.what;
        }
    }
}

TEST(SaveRecordCodec, ShortAchievementArraysAreRefused) {
    NrbfWriter w("AchievementData");
    w.Int32Array("status", std::vector<std::int32_t>(27));
    w.Int32Array("reward", std::vector<std::int32_t>(27));
    // One entry short, while the other three arrays are complete; the error must name this array
    // and both counts.
    w.Int32Array("syncronised", std::vector<std::int32_t>(26));
    w.Int32Array("currentProgress", std::vector<std::int32_t>(9));
    AchievementData out;
    std::string error;
    EXPECT_FALSE(DecodeRecord(w.Finish(), out, error));
    EXPECT_NE(error.find("syncronised has 26 entries, expected 27"), std::string::npos) << error;
}

TEST(SaveRecordCodec, ToleratesWhatTheFormatterToleratesAndKeepsWhatTheGameDefines) {
    // Members the record does not know are skipped; entries past the array length ignored;
    // bytes after the end marker ignored; members in another order matched by name.
    PlayerFileBuilder b;
    b.replace = "dailyRewardCollected";
    b.replacement = [](NrbfWriter& w) {
        // Twelve entries for an array of ten: the first ten are taken, so index 9 holds 1 and
        // neither 99 is stored.
        w.Int32Array("dailyRewardCollected", std::vector<std::int32_t>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 99, 99});
    };
    // One unknown text and one unknown float: to skip them the reader still has to step over each
    // by its own size.
    b.extra = [](NrbfWriter& w) {
        w.Text("newerMember", MakeText("hello"));
        w.Single("anotherOne", 1.5f);
    };
    std::vector<std::uint8_t> bytes = b.Build();
    bytes.insert(bytes.end(), {0xDE, 0xAD});
    PlayerData out;
    std::string error;
    ASSERT_TRUE(DecodeRecord(bytes, out, error)) << error;
    EXPECT_EQ(out.dailyRewardCollected[9], 1);
    EXPECT_EQ(out.customStickerIndex, 14);

    NrbfWriter settings("SettingsData");
    // The reverse of the usual places, with values that differ. Matched by position, sound would
    // come out as 9.
    settings.Int32("quickRaceDifficulty", 9);
    settings.Int32("sound", 1);
    settings.Int32("quickRaceMode", 2);
    settings.Int32("music", 0);
    SettingsData s;
    ASSERT_TRUE(DecodeRecord(settings.Finish(), s, error)) << error;
    EXPECT_EQ(s.sound, 1);
    EXPECT_EQ(s.quickRaceMode, 2);
    EXPECT_EQ(s.quickRaceDifficulty, 9);

    // A name that is none, decal 14 and rims 13 are values the game can use.
    PlayerData edge = FirstRunPlayer();
    edge.playerName = nullptr;
    edge.rimsIndex = 13;
    edge.android_Id = nullptr;
    // Loads into a record that is already filled, from a file holding the highest accepted indices
    // and two null texts.
    ASSERT_TRUE(DecodeRecord(EncodeRecord(edge), out, error)) << error;
    EXPECT_EQ(out.rimsIndex, 13);
}

TEST(SaveRecordCodec, DumpWritesFloatsAsTheirShortestTextAndNonFiniteAsNull) {
    PlayerStatsData stats;
    stats.bestSpeedHalf = 0.1f;
    // JSON has no way to write NaN or infinity, so the dump has to put null in their place; the
    // save file itself keeps them.
    stats.bestTimeHalf = std::numeric_limits<float>::quiet_NaN();
    stats.bestSpeedFull = -std::numeric_limits<float>::infinity();
    // 2^24, a whole number, which must come out without a decimal point or an exponent.
    stats.bestTimeFull = 16777216.0f;
    stats.quickRaceWins = -7;
    std::string json, error;
    ASSERT_TRUE(DumpSaveFileJson(EncodeRecord(stats), json, error)) << error;
    EXPECT_EQ(json.find('\n'), std::string::npos);
    // The comma belongs to the search: it shows that the number ends after 0.1 and does not run on
    // as 0.100000001.
    EXPECT_NE(json.find("\"bestSpeedHalf\": 0.1,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"bestTimeHalf\": null,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"bestSpeedFull\": null,"), std::string::npos) << json;
    EXPECT_NE(json.find("\"bestTimeFull\": 16777216,"), std::string::npos) << json;
    const auto doc = nlohmann::ordered_json::parse(json);
    EXPECT_EQ(doc["members"]["quickRaceWins"], -7);
    // The short text is still exact enough: read as a double and narrowed, it gives the same float
    // again.
    EXPECT_EQ(static_cast<float>(doc["members"]["bestSpeedHalf"].get<double>()), 0.1f);
    std::vector<std::string> keys;
    // Collected in the order of the dump and compared with the order of ForEachMember, so a
    // reordered dump fails even if its values are right.
    for (const auto& [key, value] : doc["members"].items()) keys.push_back(key);
    std::vector<std::string> expected;
    ForEachMember(stats, [&](std::string_view name, auto&) { expected.emplace_back(name); });
    EXPECT_EQ(keys, expected);
}

TEST(SaveRecordCodec, DumpEscapesTextsAndPrintsReferencesAsTheirText) {
    PlayerData p = FirstRunPlayer();
    // Has a quote, a backslash, a line break, a control character and a two-byte letter: four that
    // JSON must escape and one that may stay as it is.
    p.playerName = MakeText("say \"hi\"\\\n\x01 \xC3\xA9");
    std::string json, error;
    ASSERT_TRUE(DumpSaveFileJson(EncodeRecord(p), json, error)) << error;
    // The line break in the name must appear as an escape; a raw one would split the one-line
    // dump.
    EXPECT_EQ(json.find('\n'), std::string::npos);
    const auto doc = nlohmann::json::parse(json);
    EXPECT_EQ(doc["members"]["playerName"], *p.playerName);
    // JSON has no references, so the shared time is printed as text a second time.
    EXPECT_EQ(doc["members"]["rewardTempTime"], *p.tempTime);

    // A well-formed file with an unknown class name: the dump picks the record type by that name
    // and must refuse one it does not know.
    NrbfWriter other("SomethingElse");
    other.Int32("x", 1);
    EXPECT_FALSE(DumpSaveFileJson(other.Finish(), json, error));
    EXPECT_NE(error.find("none of the game's save records"), std::string::npos) << error;
}

}  // namespace
}  // namespace dr
