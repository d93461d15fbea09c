#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/AchievementData.h"
#include "core/PlayerData.h"
#include "core/PlayerStatsData.h"
#include "core/SettingsData.h"

namespace dr {

/// The bytes of a save file holding `record`, as the game has always written them: MS-NRBF
/// with the record's members in file order; a text that is the same object as an earlier
/// member's text is written as a reference to it, no text as ObjectNull.
std::vector<std::uint8_t> EncodeRecord(const PlayerData& record);
std::vector<std::uint8_t> EncodeRecord(const PlayerStatsData& record);
std::vector<std::uint8_t> EncodeRecord(const SettingsData& record);
std::vector<std::uint8_t> EncodeRecord(const AchievementData& record);

/// Reads a save file into `out`, members matched by name. The file is damaged (false, a
/// one-line reason in `error`, `out` untouched) when it is not a well-formed file of that
/// record, a member is missing or of another type, an array is shorter than the record's, or
/// `CheckRecord` refuses a value. Members the record does not know are skipped, and entries
/// past the record's array length are ignored. Texts that refer to one text object in the file
/// come out as one shared object.
bool DecodeRecord(std::span<const std::uint8_t> bytes, PlayerData& out, std::string& error);
bool DecodeRecord(std::span<const std::uint8_t> bytes, PlayerStatsData& out, std::string& error);
bool DecodeRecord(std::span<const std::uint8_t> bytes, SettingsData& out, std::string& error);
bool DecodeRecord(std::span<const std::uint8_t> bytes, AchievementData& out, std::string& error);

/// Whether the game can use the record's values. For the player record: every colour text
/// present and readable, `customStickerIndex` in 0..14 (14 = no decal), `rimsIndex` in
/// 0..13, `tempTime` and `rewardTempTime` present and tick texts. Values whose handling the
/// game defines (money below 0, a length or difficulty outside the options, an empty name)
/// pass. The other three records hold nothing the game cannot use.
bool CheckRecord(const PlayerData& record, std::string& error);
bool CheckRecord(const PlayerStatsData& record, std::string& error);
bool CheckRecord(const SettingsData& record, std::string& error);
bool CheckRecord(const AchievementData& record, std::string& error);

/// One save file as one line of JSON: {"record": NAME, "members": {...}} with "record" first and
/// the members in file order; texts as strings (null for no text, a reference as the text it
/// refers to), numbers as numbers (a float as the shortest text that reads back as the same
/// 32-bit value; not-a-number and infinities as null), bools as true/false, arrays as lists.
/// A file that the game would find damaged, or that holds none of the four records, gives
/// false with the reason in `error`.
bool DumpSaveFileJson(std::span<const std::uint8_t> bytes, std::string& jsonOut, std::string& error);

}  // namespace dr
