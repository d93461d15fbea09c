#pragma once

#include <cstdint>

namespace dr {

/// The statistics record of `playerStatsData.dat`; members named, typed and ordered as in the
/// file. Default-constructed: all 0.
struct PlayerStatsData {
    std::int32_t quickRaceWins = 0;
    std::int32_t quickRaceLosts = 0;
    std::int32_t quickRaceDraws = 0;
    std::int32_t onlineRaceWins = 0;
    std::int32_t onlineRaceLosts = 0;
    std::int32_t onlineRaceDraws = 0;
    std::int32_t lanRaceWins = 0;
    std::int32_t lanRaceLosts = 0;
    std::int32_t lanRaceDraws = 0;
    std::int32_t quickGamesPlayed = 0;
    std::int32_t onlineGamesPlayed = 0;
    std::int32_t lanGamesPlayed = 0;
    std::int32_t totalmoneyEarned = 0;
    std::int32_t totalmoneySpend = 0;
    std::int32_t returningPlayer = 0;  ///< races of any kind finished or abandoned
    float bestSpeedHalf = 0;           ///< km/h
    float bestTimeHalf = 0;            ///< seconds; 0 = none yet
    float bestSpeedFull = 0;           ///< km/h
    float bestTimeFull = 0;            ///< seconds; 0 = none yet
    std::int32_t lastReportedWinStat = 0;
    std::int32_t lastReportedMoneyStat = 0;
};

}  // namespace dr
