// The four save files in a data directory: missing, loaded, damaged and kept aside, saved whole.

#include <gtest/gtest.h>

#include <regex>

#include "core/SaveFileStore.h"
#include "core/SaveFileTestSupport.h"
#include "core/SaveRecordCodec.h"

namespace dr {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Each test gets a new fixture, and with it an empty directory of its own. dir is declared before
// store because the store is built from its path; members are destroyed in reverse, so the
// directory goes last.
class SaveFileStoreTest : public ::testing::Test {
protected:
    ScratchDir dir;
    SaveFileStore store{dir.path()};

    // Gives a test four good files to start from; the type of the record selects the file. An
    // ASSERT that fails here leaves this helper, not the test that called it.
    void SaveAllFour() {
        std::string error;
        ASSERT_TRUE(store.Save(testing::FirstRunPlayer(), error)) << error;
        ASSERT_TRUE(store.Save(testing::FirstRunSettings(), error)) << error;
        ASSERT_TRUE(store.Save(PlayerStatsData{}, error)) << error;
        ASSERT_TRUE(store.Save(AchievementData{}, error)) << error;
    }
};

TEST_F(SaveFileStoreTest, MissingFilesGiveNewRecords) {
    const auto player = store.LoadPlayer();
    EXPECT_EQ(player.state, SaveFileState::Missing);
    EXPECT_EQ(player.record.playerMoney, 0);
    // A new record has no reference time at all, unlike FirstRunPlayer, which sets both.
    EXPECT_EQ(player.record.tempTime, nullptr);
    const auto settings = store.LoadSettings();
    EXPECT_EQ(settings.state, SaveFileState::Missing);
    EXPECT_EQ(settings.record.sound, 0);  // a missing settings file starts with the sound off
    EXPECT_FALSE(store.Exists<PlayerData>());
    // Loading and asking for existence leave nothing on disk: a file comes into being when it is
    // saved.
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SaveFileStoreTest, SavesTheFourFilesUnderTheirNamesAndLoadsThemBack) {
    SaveAllFour();
    // Names() sorts, so the expected list is alphabetical, not in saving order. Comparing the
    // whole list also shows that saving leaves no other file behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"achievementData.dat", "playerData.dat", "playerStatsData.dat",
                                                     "settingsData.dat"}));
    // The store writes the codec's bytes as they are, with nothing before or after them.
    EXPECT_EQ(ReadBytes(dir / "settingsData.dat"), EncodeRecord(testing::FirstRunSettings()));
    const auto player = store.LoadPlayer();
    ASSERT_EQ(player.state, SaveFileState::Loaded) << player.error;
    EXPECT_EQ(player.record.playerMoney, 5000);
    // The two times were one object when saved and must be one object again, not merely equal
    // texts.
    EXPECT_EQ(player.record.tempTime, player.record.rewardTempTime);
    EXPECT_EQ(store.LoadSettings().record.sound, 1);
    EXPECT_EQ(store.LoadStats().state, SaveFileState::Loaded);
    EXPECT_EQ(store.LoadAchievements().state, SaveFileState::Loaded);
}

TEST_F(SaveFileStoreTest, DamagedFileIsKeptAsideAndTheOthersStillLoad) {
    SaveAllFour();
    std::vector<std::uint8_t> damaged = ReadBytes(dir / "settingsData.dat");
    // The header and the library record take 93 bytes (17 + 5 + 1 + 70), so at 120 the file still
    // starts properly and breaks off in the class description that follows.
    damaged.resize(120);
    WriteBytes(dir / "settingsData.dat", damaged);

    const auto settings = store.LoadSettings();
    EXPECT_EQ(settings.state, SaveFileState::Damaged);
    EXPECT_NE(settings.error.find("cut short"), std::string::npos) << settings.error;
    // A damaged file gives the defaults, not the values it held: the saved sound was 1.
    EXPECT_EQ(settings.record.sound, 0);
    ASSERT_FALSE(settings.keptAs.empty()) << settings.keepError;
    EXPECT_EQ(settings.keptAs.parent_path(), dir.path());
    // The stamp is eight digits, a hyphen and six digits. The optional number at the end allows
    // for a name that is already taken.
    EXPECT_TRUE(std::regex_match(settings.keptAs.filename().string(),
                                 std::regex(R"(settingsData\.dat\.damaged-\d{8}-\d{6}(-\d+)?)")))
        << settings.keptAs;
    EXPECT_EQ(ReadBytes(settings.keptAs), damaged);  // kept exactly as it was
    // The file was moved, not copied, so its old name is free again.
    EXPECT_FALSE(std::filesystem::exists(dir / "settingsData.dat"));
    // rfind with position 0 finds a match at the very start or none, so this reads as "starts
    // with".
    EXPECT_EQ(settings.Summary().rfind("settingsData.dat is damaged (", 0), 0u)
        << settings.Summary();
    EXPECT_NE(settings.Summary().find("kept as settingsData.dat.damaged-"), std::string::npos);

    EXPECT_EQ(store.LoadPlayer().state, SaveFileState::Loaded);
    EXPECT_EQ(store.LoadStats().state, SaveFileState::Loaded);
    EXPECT_EQ(store.LoadAchievements().state, SaveFileState::Loaded);
    // Once kept aside, the file is simply missing; the next save writes it afresh.
    EXPECT_EQ(store.LoadSettings().state, SaveFileState::Missing);
}

TEST_F(SaveFileStoreTest, RepeatedDamageNeverOverwritesAnEarlierKeptFile) {
    std::vector<std::filesystem::path> kept;
    for (std::uint8_t n = 0; n < 3; ++n) {
        // Two bytes are far too short for a header, so each load finds damage. The second byte
        // differs per round, which later tells the kept files apart.
        WriteBytes(dir / "playerData.dat", {0x00, n});
        const auto player = store.LoadPlayer();
        ASSERT_EQ(player.state, SaveFileState::Damaged);
        ASSERT_FALSE(player.keptAs.empty()) << player.keepError;
        kept.push_back(player.keptAs);
    }
    // The three loads follow so closely that their stamps may well be equal; the names must differ
    // all the same.
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_NE(kept[1], kept[2]);
    EXPECT_NE(kept[0], kept[2]);
    // Read after the last load, so an earlier file overwritten by a later one would show the wrong
    // second byte.
    for (std::uint8_t n = 0; n < 3; ++n) EXPECT_EQ(ReadBytes(kept[n]), (std::vector<std::uint8_t>{0x00, n}));
}

TEST_F(SaveFileStoreTest, AFileThatIsNotAFileIsDamagedToo) {
    // A directory in the file's place counts as damaged, not as missing, although there are no
    // bytes to decode.
    std::filesystem::create_directory(dir / "playerStatsData.dat");
    const auto stats = store.LoadStats();
    EXPECT_EQ(stats.state, SaveFileState::Damaged);
    EXPECT_NE(stats.error.find("not a regular file"), std::string::npos) << stats.error;

    // One byte over the limit, the smallest size that must be refused. The expected reason speaks
    // of the size, not of the zeros inside.
    std::vector<std::uint8_t> huge(SaveFileStore::kMaxFileBytes + 1, 0);
    WriteBytes(dir / "achievementData.dat", huge);
    const auto ach = store.LoadAchievements();
    EXPECT_EQ(ach.state, SaveFileState::Damaged);
    EXPECT_NE(ach.error.find("too large"), std::string::npos) << ach.error;
}

TEST_F(SaveFileStoreTest, ARecordThatWouldReadBackDamagedIsNotWritten) {
    SaveAllFour();
    const std::vector<std::uint8_t> before = ReadBytes(dir / "playerData.dat");
    PlayerData bad = testing::FirstRunPlayer();
    // One past the highest index the reader accepts, 14. EncodeRecord would write it without
    // complaint, so the refusal has to come from Save.
    bad.customStickerIndex = 15;
    std::string error;
    EXPECT_FALSE(store.Save(bad, error));
    EXPECT_NE(error.find("customStickerIndex"), std::string::npos) << error;
    // The refusal comes before the file is touched: the earlier save is still there byte for byte.
    EXPECT_EQ(ReadBytes(dir / "playerData.dat"), before);
}

TEST_F(SaveFileStoreTest, AFailedSaveKeepsThePreviousFile) {
    SaveAllFour();
    const std::vector<std::uint8_t> before = ReadBytes(dir / "playerData.dat");
    // The data directory has gone away under the game: the save fails and says so.
    SaveFileStore gone(dir / "no-such-dir");
    // The error must name the directory, so that the player can be told where saving failed; Save
    // does not create it.
    std::string error;
    EXPECT_FALSE(gone.Save(testing::FirstRunPlayer(), error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(dir / "playerData.dat"), before);
}

}  // namespace
}  // namespace dr
