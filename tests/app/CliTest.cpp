/*
 * Starts the built game as a child process and judges it from outside: exit code, both output
 * streams and the files left behind. RunBinary does the running, and each test has its own scratch
 * directory. The exit codes checked are 0 for success, 1 for a failure while running and 2 for
 * arguments that are refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace dr {
namespace {

struct Outcome {
    // Stays -1 when the process could not be started or did not exit by itself, so it matches none
    // of the expected codes.
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs the game's binary with `args`, capturing both output streams.
Outcome RunBinary(const std::string& args, const test::TempDir& scratch) {
    const auto errFile = scratch / "stderr.txt";
    // popen hands back standard output only, so the error stream goes to a file that is read once
    // the process has ended. The shell splits `args` at spaces.
    const std::string command = std::string(DRAGRACE_BINARY) + " " + args + " 2>" + errFile.string();
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    // Output is read to its end first, so the child cannot block on a full pipe while this waits
    // for it.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        while (std::fgets(buffer.data(), buffer.size(), f)) run.err += buffer.data();
        std::fclose(f);
    }
    return run;
}

TEST(CommandLine, AHeadlessRunWritesTheFourFilesAndNothingToStandardOutput) {
    test::TempDir scratch;
    const auto data = scratch / "new" / "nested";   // made when missing
    const Outcome run = RunBinary("play --headless --quit-after 1.5 --data-dir " + data.string(), scratch);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    for (const char* f : {"playerData.dat", "playerStatsData.dat", "settingsData.dat", "achievementData.dat"})
        EXPECT_TRUE(std::filesystem::exists(data / f)) << f;
}

TEST(CommandLine, ADataDirectoryThatCannotBeMadeIsAOneLineError) {
    test::TempDir scratch;
    // A regular file in the place of a parent directory makes creation fail whatever rights the
    // user has.
    const auto blocker = scratch / "a-file";
    std::fclose(std::fopen(blocker.c_str(), "w"));
    const Outcome run = RunBinary("play --headless --quit-after 1 --data-dir " + (blocker / "data").string(), scratch);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("data directory"), std::string::npos) << run.err;
}

TEST(CommandLine, WrongArgumentsAreRefusedWithExitTwo) {
    test::TempDir scratch;
    // In order: not a number, a negative time, an unknown flag, a dump without its file, and a
    // script that does not exist.
    for (const char* args : {"play --quit-after soon", "play --quit-after -3", "--no-such-flag", "save dump",
                             "play --script " "/nonexistent/script.txt --headless"}) {
        const Outcome run = RunBinary(args, scratch);
        EXPECT_EQ(run.exitCode, 2) << args << ": " << run.err;
    }
}

TEST(CommandLine, HelpListsTheSubcommands) {
    test::TempDir scratch;
    const Outcome run = RunBinary("--help", scratch);
    EXPECT_EQ(run.exitCode, 0);
    for (const char* sub : {"play", "sim", "save"}) EXPECT_NE(run.out.find(sub), std::string::npos) << sub;
}

}  // namespace
}  // namespace dr
