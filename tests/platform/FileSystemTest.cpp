/*
 * Runs the file functions against real files in a scratch directory and provokes real failures
 * from the operating system. The replace tests compare both the bytes and the list of names in the
 * directory, because a failed replacement must leave the old content and no partial file beside
 * it. Failures come from a process-wide size limit, a directory in the way and removed write
 * permission. Whatever a test changes in the process or the directory is put back before its
 * checks run.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SaveFileTestSupport.h"
#include "platform/FileSystem.h"

namespace dr {
namespace {

using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

// Three bytes long, which the size limits in the ReadWholeFile test rely on.
const std::vector<std::uint8_t> kOld = {1, 2, 3};

TEST(ReplaceFileAtomically, WritesTheBytesAndLeavesNothingElse) {
    ScratchDir dir;
    std::string error;
    const std::vector<std::uint8_t> first(1000, 7);
    ASSERT_TRUE(ReplaceFileAtomically(dir / "f.dat", first, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "f.dat"), first);
    const std::vector<std::uint8_t> second = {9};
    ASSERT_TRUE(ReplaceFileAtomically(dir / "f.dat", second, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "f.dat"), second);  // shorter: nothing of the old file remains
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f.dat"});
}

// A disk that fills up during the write. The file size limit makes write() fail with EFBIG
// even for root, like a full disk would.
TEST(ReplaceFileAtomically, KeepsTheOldFileWhenTheWriteFails) {
    ScratchDir dir;
    WriteBytes(dir / "f.dat", kOld);
    // 65536 bytes against a limit of 4096, so the write breaks off partway and not at the start.
    const std::vector<std::uint8_t> big(64 * 1024, 5);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard limit stays as it was, so an ordinary process may
    // raise the soft one again afterwards.
    small.rlim_cur = 4096;
    // Going over the size limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write() returns the error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = ReplaceFileAtomically(dir / "f.dat", big, error);
    // Restored before any check, because the limit holds for the whole process and would also hit
    // a test log written to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(dir / "f.dat"), kOld);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f.dat"});  // the partial new file is gone
}

TEST(ReplaceFileAtomically, KeepsTheOldFileWhenTheRenameFails) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "f.dat");  // renaming a file over a directory fails
    // The file inside makes the directory non-empty and shows afterwards that its content was left
    // alone.
    WriteBytes(dir / "f.dat" / "inside", kOld);
    std::string error;
    EXPECT_FALSE(ReplaceFileAtomically(dir / "f.dat", kOld, error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f.dat"});
    EXPECT_EQ(ReadBytes(dir / "f.dat" / "inside"), kOld);
}

TEST(ReplaceFileAtomically, FailsInADirectoryItMayNotWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the size-limit test covers the failure path";
    ScratchDir dir;
    WriteBytes(dir / "f.dat", kOld);
    // Read and search permission without write: existing files can still be read, but no new name
    // can be made in the directory.
    ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
    std::string error;
    const bool ok = ReplaceFileAtomically(dir / "f.dat", std::vector<std::uint8_t>{4, 5}, error);
    // Write permission comes back before the checks, since files cannot be removed from a
    // directory without it.
    chmod(dir.path().c_str(), 0700);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(dir / "f.dat"), kOld);
}

TEST(ReadWholeFile, ReadsFilesAndRefusesWhatIsNotOne) {
    ScratchDir dir;
    WriteBytes(dir / "f.dat", kOld);
    std::string error;
    EXPECT_EQ(ReadWholeFile(dir / "f.dat", error), kOld);
    EXPECT_EQ(ReadWholeFile(dir / "missing", error), std::nullopt);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(dir.path(), error), std::nullopt);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // The limit is the largest size accepted: 2 refuses the three-byte file, while 3 still reads
    // it below.
    EXPECT_EQ(ReadWholeFile(dir / "f.dat", error, 2), std::nullopt);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(dir / "f.dat", error, 3), kOld);
}

TEST(MoveAside, RenamesBesideWithATimeStampAndNeverReplaces) {
    ScratchDir dir;
    std::vector<std::filesystem::path> kept;
    // Three moves in quick succession may fall on the same time stamp, so the names must differ by
    // more than the time for all three files to survive.
    for (std::uint8_t n = 0; n < 3; ++n) {
        WriteBytes(dir / "f.dat", {n});
        std::string error;
        const auto moved = MoveAside(dir / "f.dat", "damaged", error);
        ASSERT_TRUE(moved) << error;
        EXPECT_EQ(moved->parent_path(), dir.path());
        // rfind with position 0 matches at the start of the string or not at all, so this is a
        // prefix test.
        EXPECT_EQ(moved->filename().string().rfind("f.dat.damaged-", 0), 0u) << *moved;
        kept.push_back(*moved);
    }
    EXPECT_EQ(dir.Names().size(), 3u);
    // Each moved file still holds the number it was written with, so no later move replaced an
    // earlier one.
    for (std::uint8_t n = 0; n < 3; ++n) EXPECT_EQ(ReadBytes(kept[n]), std::vector<std::uint8_t>{n});

    std::string error;
    EXPECT_FALSE(MoveAside(dir / "missing", "damaged", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace dr
