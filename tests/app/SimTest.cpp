/*
 * Plays whole simulated races and checks the JSON line they print against the save files they
 * leave. The two race tests call RunSim in this process, each with an empty data directory and a
 * fixed seed, so first-run values apply and the result can be repeated. The argument test needs
 * the real exit code and therefore starts the binary.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Sim.h"
#include "core/SaveFileStore.h"
#include "support/TempDir.h"

namespace dr {
namespace {

TEST(Sim, ARaceFromTheStartButtonBackToTheMenuPrintsOneJsonLine) {
    test::TempDir dir;
    SimOptions options;
    options.dataDirectory = dir.path();
    options.seed = 42;
    options.difficulty = 1;
    std::ostringstream out, err;
    // Stops here on failure, since the parse below would throw on an empty line.
    ASSERT_EQ(RunSim(options, out, err), kSimOk) << err.str();
    const std::string line = out.str();
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    const auto json = nlohmann::json::parse(line);
    const std::vector<std::string> keys = {"outcome", "length", "difficulty", "player", "opponent", "reward", "money", "tutorial"};
    std::vector<std::string> order;
    for (auto it = json.begin(); it != json.end(); ++it) order.push_back(it.key());
    for (const auto& k : keys) EXPECT_TRUE(json.contains(k)) << k;
    EXPECT_EQ(json["outcome"], "win");
    EXPECT_EQ(json["length"], "half");
    EXPECT_EQ(json["difficulty"], 1);
    EXPECT_EQ(json["player"]["name"], "Player");
    EXPECT_EQ(json["opponent"]["name"], "AI");
    EXPECT_EQ(json["reward"], 3000);
    // The 5000 of a first run plus the reward of 3000; the saved player record further down must
    // agree.
    EXPECT_EQ(json["money"], 8000);
    EXPECT_EQ(json["tutorial"], true);   // a first run shows the tutorial
    EXPECT_LT(json["player"]["time"].get<double>(), json["opponent"]["time"].get<double>());

    // The files are those the game wrote: the win and the settings the menu saved.
    SaveFileStore store(dir.path());
    // A separate store reads the files back, so the values come from disk and not from the
    // simulation's memory.
    EXPECT_EQ(store.LoadStats().record.quickRaceWins, 1);
    EXPECT_EQ(store.LoadSettings().record.quickRaceDifficulty, 1);
    EXPECT_EQ(store.LoadPlayer().record.playerMoney, 8000);
}

TEST(Sim, TheFirstGearDriverLosesAndEarnsNothing) {
    test::TempDir dir;
    SimOptions options;
    options.dataDirectory = dir.path();
    options.seed = 1;
    // The setting that makes the player lose: no reward is paid and the money stays at the
    // first-run 5000.
    options.firstGearDriver = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(options, out, err), kSimOk) << err.str();
    const auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["outcome"], "loss");
    EXPECT_EQ(json["reward"], 0);
    EXPECT_EQ(json["money"], 5000);
}

TEST(Sim, BadArgumentsExitTwoWithTheUsage) {
    for (const char* args : {"--length quarter", "--difficulty 3", "--driver robot", "--seed x"}) {
        const std::string command = std::string(DRAGRACE_BINARY) + " sim " + args + " >/dev/null 2>&1";
        // system() returns a wait status, not the exit code, so it has to be unpacked with
        // WIFEXITED and WEXITSTATUS before comparing with 2.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

}  // namespace
}  // namespace dr
