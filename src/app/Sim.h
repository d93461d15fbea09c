#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace dr {

/// What `dragrace sim` is asked to race.
struct SimOptions {
    int length = 0;       // 0 half, 1 full
    int difficulty = 0;   // 0, 1, 2
    bool firstGearDriver = false;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::uint64_t> seed;
    /// Where to write the race's mixed sound, if anywhere.
    std::optional<std::filesystem::path> wavFile;
};

/// Exit codes of the simulator.
enum SimExit : int { kSimOk = 0, kSimSetupFailed = 1, kSimBadArguments = 2, kSimNoResult = 3, kSimSaveFailed = 4 };

/// A quick race from the menu's start button to the result table and back, headless, with the
/// built-in driver; prints one JSON line on `out`, errors as one line on `err`.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace dr
