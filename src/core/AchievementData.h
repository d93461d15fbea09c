#pragma once

#include <array>
#include <cstdint>

namespace dr {

/// The achievement record of `achievementData.dat`; members named, typed and ordered as in the
/// file. Default-constructed: all entries 0.
struct AchievementData {
    std::array<std::int32_t, 27> status{};       ///< per achievement level: reached
    std::array<std::int32_t, 27> reward{};       ///< per achievement level: claimed
    std::array<std::int32_t, 27> syncronised{};  ///< per achievement level: reported to the account
    std::array<std::int32_t, 9> currentProgress{};  ///< progress counter per achievement
};

}  // namespace dr
