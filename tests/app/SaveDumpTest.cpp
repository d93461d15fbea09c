/*
 * Runs the save dump on files made in a scratch directory and checks its code, output and error
 * text. A good record gives code 0 and one JSON line on the output stream; a bad file gives code
 * 1, an empty output and one line that names the reason.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SaveDump.h"
#include "core/SaveFileTestSupport.h"
#include "core/SaveRecordCodec.h"

namespace dr {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

struct DumpRun {
    int code;
    std::string out;
    std::string err;
};

DumpRun Dump(const std::filesystem::path& file) {
    std::ostringstream out, err;
    const int code = RunSaveDump(file, out, err);
    return {code, out.str(), err.str()};
}

TEST(SaveDump, PrintsTheRecordAsOneJsonLine) {
    ScratchDir dir;
    WriteBytes(dir / "settingsData.dat", EncodeRecord(testing::FirstRunSettings()));
    const DumpRun run = Dump(dir / "settingsData.dat");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
    // Compared as raw text rather than parsed, so member order, spacing and the final line break
    // are fixed too.
    EXPECT_EQ(run.out,
              "{\"record\": \"SettingsData\", \"members\": {\"sound\": 1, \"music\": 0, \"quickRaceMode\": 0, "
              "\"quickRaceDifficulty\": 0}}\n");
}

TEST(SaveDump, SaysInOneLineWhatIsWrong) {
    ScratchDir dir;
    std::vector<std::uint8_t> cut = EncodeRecord(testing::FirstRunPlayer());
    cut.resize(cut.size() / 2);
    WriteBytes(dir / "playerData.dat", cut);
    PlayerData badDecal = testing::FirstRunPlayer();
    // This record encodes without trouble and is complete; it is the value 15 that the dump
    // refuses.
    badDecal.customStickerIndex = 15;
    WriteBytes(dir / "decal.dat", EncodeRecord(badDecal));
    std::filesystem::create_directory(dir / "folder.dat");

    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "playerData.dat", "cut short"},
        {dir / "decal.dat", "customStickerIndex is 15"},
        {dir / "missing.dat", "cannot open"},
        {dir / "folder.dat", "not a regular file"},
    };
    for (const Case& c : cases) {
        const DumpRun run = Dump(c.file);
        EXPECT_EQ(run.code, 1) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Needed before the next check: on an empty string size() - 1 wraps round to npos, which
        // equals a failed find, and the check would pass.
        ASSERT_FALSE(run.err.empty());
        // The first line break is also the last character, so there is exactly one line and it is
        // ended.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

}  // namespace
}  // namespace dr
