#pragma once

#include <cstdint>

namespace dr {

/// The settings record of `settingsData.dat`; members named, typed and ordered as in the file.
/// Default-constructed: all 0 (so a missing settings file means the sound starts off).
struct SettingsData {
    std::int32_t sound = 0;                ///< 1 = sound on, anything else = off
    std::int32_t music = 0;                ///< written as 0; ignored when read
    std::int32_t quickRaceMode = 0;        ///< 0 half length, 1 full length
    std::int32_t quickRaceDifficulty = 0;  ///< 0 easy, 1 normal, 2 hard
};

}  // namespace dr
