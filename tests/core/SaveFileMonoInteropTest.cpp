// The save files against an independent implementation of the format: Mono's binary formatter,
// with the four record classes compiled into an assembly named Assembly-CSharp (tests/mono/).
// Files it writes must load with the right values; files the game writes it must read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "core/SaveFileTestSupport.h"
#include "core/SaveRecordCodec.h"
#include "core/SaveRecordMembers.h"

namespace dr {
namespace {

using testing::FirstRunPlayer;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// The build setting wins over the environment. Otherwise a non-empty DRAGRACE_REQUIRE_MONO other
// than "0" counts as yes, so "1" and even "false" turn a skipped interop test into a failed one.
bool MonoRequired() {
    if (DRAGRACE_REQUIRE_MONO_BUILD) return true;
    const char* env = std::getenv("DRAGRACE_REQUIRE_MONO");
    return env != nullptr && *env != '\0' && std::string_view(env) != "0";
}

// Both paths are fixed at build time, and an empty one means that part was not found then. The
// disk is checked again at run time, since a tool built earlier may have been removed since.
bool MonoToolBuilt() {
    const std::string runtime = DRAGRACE_MONO_RUNTIME;
    const std::string tool = DRAGRACE_SAVE_TOOL;
    return !runtime.empty() && !tool.empty() && std::filesystem::exists(runtime) && std::filesystem::exists(tool);
}

// This has to be a macro used straight in a test body: FAIL and GTEST_SKIP work by returning from
// the function they stand in, so inside a helper they would leave just the helper and the test
// would run on. FAIL returns first, so a required but absent tool is reported as a failure and the
// skip is not reached.
#define REQUIRE_MONO()                                                                                      \
    do {                                                                                                    \
        if (!MonoToolBuilt()) {                                                                             \
            if (MonoRequired()) FAIL() << "mono and mcs are required (DRAGRACE_REQUIRE_MONO) but missing"; \
            GTEST_SKIP() << "mono or mcs not installed; install mono-mcs to run the interop tests";        \
        }                                                                                                   \
    } while (0)

// Makes one shell word of a path. Inside single quotes the shell gives no character a meaning
// except the quote itself, so a quote is written by closing, adding an escaped quote and opening
// again: a'b becomes 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// Runs the Mono save tool; its standard output, or a failure with its standard error.
::testing::AssertionResult RunTool(const ScratchDir& dir, const std::string& args, std::string& output) {
    // popen hands back a single stream, so standard error goes to a file beside the test's other
    // files. Each run overwrites it, and it is read back just when the tool fails.
    const std::filesystem::path errFile = dir / "tool.err";
    // The paths are quoted here, but args goes into the command as it is: callers must quote the
    // paths they put in it.
    const std::string command = Quote(DRAGRACE_MONO_RUNTIME) + " " + Quote(DRAGRACE_SAVE_TOOL) + " " + args + " 2>" +
                                Quote(errFile.string());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return ::testing::AssertionFailure() << "cannot start " << command;
    // The output is replaced, not extended, so a test can use one string for several runs. If the
    // pipe cannot be started it keeps its old content.
    output.clear();
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // The pipe has been read to its end before it is closed, so the tool cannot stall on a full
    // pipe. The result is a wait status, not the plain exit code: on Linux an exit code of 1 shows
    // up here as 256. Zero alone means success.
    const int status = ::pclose(pipe);
    if (status != 0) {
        const auto err = ReadBytes(errFile);
        return ::testing::AssertionFailure() << command << " failed (" << status
                                             << "): " << std::string(err.begin(), err.end());
    }
    return ::testing::AssertionSuccess();
}

// Two lower-case digits per byte, so a text with line breaks, '=' or multi-byte characters still
// fits on one line of the tool's form. The casts matter where char is signed: 0xC3 would otherwise
// be negative and index before the digit table.
std::string Hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// The reverse of Hex: "c3a9" gives the two bytes 0xC3 0xA9. It walks in pairs, so a last digit
// without a partner is dropped.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        unsigned v = 0;
        std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        out += static_cast<char>(v);
    }
    return out;
}

/// The record in the tool's line form: exact values, and which texts are one object.
template <class Record>
std::string Lines(const Record& record) {
    std::string out;
    // Remembers, for each text object met so far, the first member that held it; later members
    // holding the same object refer to that name.
    std::vector<std::pair<std::string, const std::string*>> texts;
    ForEachMember(record, [&](std::string_view name, const auto& v) {
        using T = std::decay_t<decltype(v)>;
        out += std::string(name) + "=";
        if constexpr (std::is_same_v<T, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            out += std::to_string(v);
        } else if constexpr (std::is_same_v<T, float>) {
            // A float goes out as its bit pattern, so no decimal rounding can hide or invent a
            // difference: 0.1f is written as bits:3dcccccd. Eight digits and the terminator fit
            // easily.
            char bits[16];
            std::snprintf(bits, sizeof bits, "%08x", std::bit_cast<std::uint32_t>(v));
            out += std::string("bits:") + bits;
        } else if constexpr (std::is_same_v<T, SharedText>) {
            if (!v) {
                out += "null";
            } else {
                // Objects are compared by address, not by content. In a first-run player the four
                // white colours are equal but separate, so each gets its own text: line, while
                // rewardTempTime becomes same:tempTime.
                auto earlier = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.second == v.get(); });
                if (earlier != texts.end()) {
                    out += "same:" + earlier->first;
                } else {
                    out += "text:" + Hex(*v);
                    texts.emplace_back(std::string(name), v.get());
                }
            }
        } else {
            // Entries are joined by commas with none in front of the first, so {2, 0, 0} becomes
            // ints:2,0,0.
            out += "ints:";
            for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
        }
        out += "\n";
    });
    return out;
}

/// The tool's printed members made into a record again (texts shared where the tool says so).
template <class Record>
::testing::AssertionResult FromLines(const std::string& printed, Record& record) {
    std::istringstream in(printed);
    std::string line;
    // The lines are collected by name first, so the order in which the tool prints them does not
    // matter; the loop further down follows the record's own member order.
    std::map<std::string, std::string> values;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // The tool names the class it found in a record= line. It is checked before the members,
    // because the values of another class would make no sense in this record.
    if (values["record"] != kRecordName<Record>)
        return ::testing::AssertionFailure() << "the formatter read a " << values["record"];
    std::map<std::string, SharedText> texts;
    // A return inside the lambda would leave just that one call, so a wrong array length is noted
    // here and reported after the last member.
    bool ok = true;
    ForEachMember(record, [&](std::string_view name, auto& v) {
        using T = std::decay_t<decltype(v)>;
        const std::string value = values[std::string(name)];
        if constexpr (std::is_same_v<T, bool>) {
            v = value == "true";
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            v = std::stoi(value);
        } else if constexpr (std::is_same_v<T, float>) {
            // Skips the five characters of "bits:" and reads the rest as unsigned hex. Negative
            // floats have the top bit set, as in bf800000 for -1, which would not fit a signed
            // 32-bit conversion.
            v = std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(value.substr(5), nullptr, 16)));
        } else if constexpr (std::is_same_v<T, SharedText>) {
            // A same: line takes the very object stored under the earlier name, so the sharing
            // survives and Lines prints it the same way again. This works because such a line
            // points back to a member already visited.
            if (value == "null") v = nullptr;
            else if (value.rfind("same:", 0) == 0) v = texts[value.substr(5)];
            else v = MakeText(FromHex(value.substr(5)));
            // Stored for shared and null texts as well, so a later member may refer to this one by
            // name.
            texts[std::string(name)] = v;
        } else {
            std::istringstream list(value.substr(5));
            std::string item;
            std::size_t i = 0;
            while (std::getline(list, item, ',') && i < v.size()) v[i++] = std::stoi(item);
            // i counts the entries stored. A list of nine for an array of ten leaves i at 9 and
            // clears ok.
            ok = ok && i == v.size();
        }
    });
    if (!ok) return ::testing::AssertionFailure() << "an array came back with the wrong length:\n" << printed;
    return ::testing::AssertionSuccess();
}

struct PlayerCase {
    std::string what;
    PlayerData record;
    // The formatter numbers objects differently once a reference is not to the text just
    // before it (it spends an id on such a reference); both numberings read the same.
    bool sameBytes = true;
};

/// Player records that cover the text cases: shared, none, multi-byte, longer than 127 bytes.
std::vector<PlayerCase> PlayerCases() {
    std::vector<PlayerCase> cases;
    cases.push_back({"first run, shared reference time", FirstRunPlayer()});
    PlayerData none = FirstRunPlayer();
    // Two null texts in one record: they must come back as null, not as empty texts.
    none.playerName = nullptr;
    none.android_Id = nullptr;
    cases.push_back({"no name", none});
    PlayerData multi = FirstRunPlayer();
    // Characters of one, two, three and four UTF-8 bytes in one name, so a length counted in
    // characters instead of bytes would show up at once.
    multi.playerName = MakeText("J\xC3\xBCrgen \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8F\x8E");
    multi.playerMoney = -1;
    multi.hideBanner = true;
    multi.customStickerIndex = 3;
    // 13 is the highest rims index the reader accepts.
    multi.rimsIndex = 13;
    multi.bodyColor = MakeText("RGBA(0.250, 0.500, 0.750, 1.000)");
    multi.rewardTempTime = MakeText("638712345678901234");  // another object than tempTime
    multi.dailyRewardIndex = 10;
    multi.dailyRewardCollected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    cases.push_back({"multi-byte name", multi});
    PlayerData longName = FirstRunPlayer();
    std::string name;
    // At 180 bytes the length prefix needs two bytes, 0xB4 0x01. The 120 characters would fit in
    // one, so a prefix counting characters could not pass.
    for (int i = 0; i < 60; ++i) name += "\xC3\xA9x";  // 180 bytes, 120 characters
    longName.playerName = MakeText(name);
    cases.push_back({"name longer than 127 bytes", longName});
    PlayerData apart = FirstRunPlayer();
    // The other colours lie between bodyColor and stickerColor, so this reference reaches back
    // past other texts. android_Id, an early member, and discColor are tied together in the same
    // way, hence the false for sameBytes below.
    apart.stickerColor = apart.bodyColor;  // any two texts may be one object
    apart.discColor = apart.android_Id = MakeText("RGBA(0.500, 0.500, 0.500, 1.000)");
    cases.push_back({"texts shared far apart", apart, false});
    return cases;
}

PlayerStatsData SomeStats() {
    PlayerStatsData s;
    int n = -3;
    // Fills the members in order with -3000, -2000, -1000, 0, 1000 and so on, each cast to its
    // member's type. The values differ, so two swapped members would be noticed, and negative ones
    // are covered too.
    ForEachMember(s, [&](std::string_view, auto& v) { v = static_cast<std::decay_t<decltype(v)>>(n++ * 1000); });
    // The float members then get fractions, of which 0.1f and 9.87654321f have no exact binary
    // form; a path that went through rounded decimals could change their bits.
    s.bestSpeedHalf = 287.4f;
    s.bestTimeHalf = 9.87654321f;
    s.bestSpeedFull = 0.1f;
    s.bestTimeFull = 0;
    return s;
}

AchievementData SomeAchievements() {
    AchievementData a;
    // The index is cast before the minus sign: negating a std::size_t would wrap to a huge value.
    // syncronised thus runs from 0 down to -26, while reward alternates between 0 and 1.
    for (std::size_t i = 0; i < 27; ++i) a.status[i] = 1, a.reward[i] = static_cast<std::int32_t>(i % 2), a.syncronised[i] = -static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < 9; ++i) a.currentProgress[i] = static_cast<std::int32_t>(i * 100000);
    return a;
}

/// The formatter writes the record; the game's reader must load the same values, and the game's
/// writer must have produced the very same bytes.
template <class Record>
void CheckFormatterToGame(const ScratchDir& dir, const std::string& what, const Record& record, bool sameBytes = true) {
    // Puts the case's name into the messages of the checks below. An ASSERT that fails ends this
    // function alone, so the caller goes on with its next record.
    SCOPED_TRACE(what);
    const std::filesystem::path spec = dir / "record.spec";
    const std::filesystem::path file = dir / "from-mono.dat";
    // The same lines serve twice: as the values the tool is told to write, and as what the loaded
    // record must print.
    const std::string lines = Lines(record);
    WriteBytes(spec, std::vector<std::uint8_t>(lines.begin(), lines.end()));
    std::string output;
    ASSERT_TRUE(RunTool(dir, "write " + std::string(kRecordName<Record>) + " " + Quote(file.string()) + " " +
                                 Quote(spec.string()),
                        output));
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    Record loaded;
    std::string error;
    ASSERT_TRUE(DecodeRecord(bytes, loaded, error)) << error;
    // Comparing lines checks the sharing as well as the values: a reference loaded as a separate
    // copy would print text: where same: is expected.
    EXPECT_EQ(Lines(loaded), lines);
    if (sameBytes) {
        EXPECT_EQ(bytes, EncodeRecord(record)) << "the game writes other bytes than the formatter";
    }
}

/// The game writes the record; the formatter must read the same values back.
template <class Record>
void CheckGameToFormatter(const ScratchDir& dir, const std::string& what, const Record& record) {
    SCOPED_TRACE(what);
    const std::filesystem::path file = dir / "from-game.dat";
    // EncodeRecord is used directly, without the store, so this tests the format alone.
    WriteBytes(file, EncodeRecord(record));
    std::string output;
    ASSERT_TRUE(RunTool(dir, "read " + Quote(file.string()), output));
    Record read;
    ASSERT_TRUE(FromLines(output, read));
    // Both sides go through Lines, so floats are compared by their bits and texts by content and
    // identity.
    EXPECT_EQ(Lines(read), Lines(record));
}

TEST(SaveFileMonoInterop, FilesTheFormatterWritesLoadWithTheirValues) {
    REQUIRE_MONO();
    ScratchDir dir;
    for (const PlayerCase& c : PlayerCases()) CheckFormatterToGame(dir, c.what, c.record, c.sameBytes);
    CheckFormatterToGame(dir, "statistics", SomeStats());
    // The last two values differ from each other and from the music value, so a mix-up among them
    // would change the result.
    CheckFormatterToGame(dir, "settings", SettingsData{1, 0, 1, 2});
    CheckFormatterToGame(dir, "achievements", SomeAchievements());
}

TEST(SaveFileMonoInterop, FilesTheGameWritesTheFormatterReadsBack) {
    REQUIRE_MONO();
    ScratchDir dir;
    for (const PlayerCase& c : PlayerCases()) CheckGameToFormatter(dir, c.what, c.record);
    CheckGameToFormatter(dir, "statistics", SomeStats());
    CheckGameToFormatter(dir, "settings", testing::FirstRunSettings());
    CheckGameToFormatter(dir, "achievements", SomeAchievements());
}

TEST(SaveFileMonoInterop, TheSharedReferenceTimeIsOneObjectOnBothSides) {
    REQUIRE_MONO();
    ScratchDir dir;
    WriteBytes(dir / "p.dat", EncodeRecord(FirstRunPlayer()));
    std::string output;
    ASSERT_TRUE(RunTool(dir, "read " + Quote((dir / "p.dat").string()), output));
    // Looks at the tool's raw output, before FromLines could restore any sharing. The line breaks
    // on both sides make it match a whole line, not part of a longer one.
    EXPECT_NE(output.find("\nrewardTempTime=same:tempTime\n"), std::string::npos) << output;

    PlayerData expected = FirstRunPlayer();
    std::string lines = Lines(expected);
    WriteBytes(dir / "p.spec", std::vector<std::uint8_t>(lines.begin(), lines.end()));
    ASSERT_TRUE(RunTool(dir, "write PlayerData " + Quote((dir / "m.dat").string()) + " " + Quote((dir / "p.spec").string()),
                        output));
    PlayerData loaded;
    std::string error;
    ASSERT_TRUE(DecodeRecord(ReadBytes(dir / "m.dat"), loaded, error)) << error;
    // Two null texts would also compare equal, so the sharing check below means something only
    // once this one has passed.
    ASSERT_NE(loaded.tempTime, nullptr);
    EXPECT_EQ(loaded.tempTime, loaded.rewardTempTime);
}

}  // namespace
}  // namespace dr
