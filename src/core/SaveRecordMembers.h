/*
 * Ties each record type, at compile time, to its name in the file and to its list of members. The
 * codec's encoder and decoder both walk these lists, so a string here is at once the name written
 * and the name looked up. A new record type needs a name and a ForEachMember overload before the
 * codec can handle it.
 */
#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>

#include "core/AchievementData.h"
#include "core/PlayerData.h"
#include "core/PlayerStatsData.h"
#include "core/SettingsData.h"

namespace dr {

/// The record names as the files carry them (class names without namespace).
template <class Record> inline constexpr std::string_view kRecordName = {};
// Loading compares this string with the name stored in the file, so it must stay the same even if
// the C++ type is renamed; otherwise existing files are refused as another record.
template <> inline constexpr std::string_view kRecordName<PlayerData> = "PlayerData";
template <> inline constexpr std::string_view kRecordName<PlayerStatsData> = "PlayerStatsData";
template <> inline constexpr std::string_view kRecordName<SettingsData> = "SettingsData";
template <> inline constexpr std::string_view kRecordName<AchievementData> = "AchievementData";

/// Calls `visit(name, member)` for every member of a record, in file order. The one list of
/// the records' member names: the file format and the struct layouts both follow it.
template <class Self, class Visit>
    requires std::same_as<std::remove_const_t<Self>, PlayerData>
void ForEachMember(Self& r, Visit&& visit) {
    // The order matters only for writing, since loading matches by name. Renaming an entry or
    // adding one makes files written before the change fail with "member ... is missing".
    visit("hideBanner", r.hideBanner);
    visit("hideInter", r.hideInter);
    visit("android_Id", r.android_Id);
    visit("playerName", r.playerName);
    visit("playerMoney", r.playerMoney);
    visit("customStickerIndex", r.customStickerIndex);
    visit("rimsIndex", r.rimsIndex);
    visit("bodyColor", r.bodyColor);
    visit("rimsColor", r.rimsColor);
    visit("discColor", r.discColor);
    visit("breakColor", r.breakColor);
    visit("stickerColor", r.stickerColor);
    visit("quickRaceMode", r.quickRaceMode);
    visit("quickRaceDifficulty", r.quickRaceDifficulty);
    visit("tempTime", r.tempTime);
    visit("rewardTempTime", r.rewardTempTime);
    visit("dailyRewardIndex", r.dailyRewardIndex);
    visit("playerAdShown", r.playerAdShown);
    visit("dailyRewardCollected", r.dailyRewardCollected);
}

// remove_const_t lets one overload accept a const record, as when encoding, and a mutable one, as
// when decoding fills the members through references.
template <class Self, class Visit>
    requires std::same_as<std::remove_const_t<Self>, PlayerStatsData>
void ForEachMember(Self& r, Visit&& visit) {
    visit("quickRaceWins", r.quickRaceWins);
    visit("quickRaceLosts", r.quickRaceLosts);
    visit("quickRaceDraws", r.quickRaceDraws);
    visit("onlineRaceWins", r.onlineRaceWins);
    visit("onlineRaceLosts", r.onlineRaceLosts);
    visit("onlineRaceDraws", r.onlineRaceDraws);
    visit("lanRaceWins", r.lanRaceWins);
    visit("lanRaceLosts", r.lanRaceLosts);
    visit("lanRaceDraws", r.lanRaceDraws);
    visit("quickGamesPlayed", r.quickGamesPlayed);
    visit("onlineGamesPlayed", r.onlineGamesPlayed);
    visit("lanGamesPlayed", r.lanGamesPlayed);
    visit("totalmoneyEarned", r.totalmoneyEarned);
    visit("totalmoneySpend", r.totalmoneySpend);
    visit("returningPlayer", r.returningPlayer);
    visit("bestSpeedHalf", r.bestSpeedHalf);
    visit("bestTimeHalf", r.bestTimeHalf);
    visit("bestSpeedFull", r.bestSpeedFull);
    visit("bestTimeFull", r.bestTimeFull);
    visit("lastReportedWinStat", r.lastReportedWinStat);
    visit("lastReportedMoneyStat", r.lastReportedMoneyStat);
}

template <class Self, class Visit>
    requires std::same_as<std::remove_const_t<Self>, SettingsData>
void ForEachMember(Self& r, Visit&& visit) {
    visit("sound", r.sound);
    visit("music", r.music);
    // This name and the next also appear in PlayerData. That is no clash, because each file holds
    // one record and lookups stay within its document.
    visit("quickRaceMode", r.quickRaceMode);
    visit("quickRaceDifficulty", r.quickRaceDifficulty);
}

// The visitor is called several times with different member types, so it must be generic, and it
// is not forwarded, since a moved-from visitor could not be called again.
template <class Self, class Visit>
    requires std::same_as<std::remove_const_t<Self>, AchievementData>
void ForEachMember(Self& r, Visit&& visit) {
    visit("status", r.status);
    visit("reward", r.reward);
    visit("syncronised", r.syncronised);
    visit("currentProgress", r.currentProgress);
}

}  // namespace dr
