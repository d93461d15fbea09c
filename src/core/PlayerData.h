#pragma once

#include <array>
#include <cstdint>

#include "core/SharedText.h"

namespace dr {

/// The player record of `playerData.dat`. Members are named, typed and ordered as in the file.
/// A default-constructed record is the "new record" of a load: every number 0, every text none.
struct PlayerData {
    bool hideBanner = false;           ///< banner bought away
    bool hideInter = false;            ///< interstitial advertisement bought away
    SharedText android_Id;             ///< written as "0"; ignored when read
    SharedText playerName;             ///< may be none; shown as "Player" when empty
    std::int32_t playerMoney = 0;      ///< in-game money, as stored (not clamped on load)
    std::int32_t customStickerIndex = 0;  ///< decal 0..13; 14 = no decal
    std::int32_t rimsIndex = 0;        ///< rims 0..13
    SharedText bodyColor;              ///< colour text
    SharedText rimsColor;              ///< colour text
    SharedText discColor;              ///< colour text
    SharedText breakColor;             ///< colour text (the brake callipers)
    SharedText stickerColor;           ///< colour text (the decal)
    std::int32_t quickRaceMode = 0;    ///< written as 0; ignored when read (settings hold it)
    std::int32_t quickRaceDifficulty = 0;  ///< written as 0; ignored when read
    SharedText tempTime;               ///< tick text: reference time of the daily reward
    SharedText rewardTempTime;         ///< tick text: last paid rewarded advertisement;
                                       ///< after a first run the same object as `tempTime`
    std::int32_t dailyRewardIndex = 0;  ///< day of the daily-reward streak
    std::int32_t playerAdShown = 0;     ///< rewarded advertisements paid so far
    std::array<std::int32_t, 10> dailyRewardCollected{};  ///< state of the ten daily-reward slots
};

}  // namespace dr
