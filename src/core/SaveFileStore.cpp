/*
 * Moves one record at a time between memory and its file. Saving checks the record, encodes it and
 * hands the bytes to an atomic replace; loading reads, decodes and sorts the result into missing,
 * loaded or damaged. The store holds only the directory path, so calls share no other state.
 */
#include "core/SaveFileStore.h"

#include <system_error>

#include "core/SaveRecordCodec.h"
#include "platform/FileSystem.h"

namespace dr {
namespace {

template <class Record>
bool SaveRecord(const std::filesystem::path& path, const Record& record, std::string& error) {
    std::string reason;
    // The same check runs when a file is decoded, so a value that would be refused on loading is
    // stopped here. A rimsIndex of 14 gives "not saving playerData.dat: member rimsIndex is 14,
    // outside 0..13 (rims 0..13)".
    if (!CheckRecord(record, reason)) {
        error = "not saving " + path.filename().string() + ": " + reason;
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeRecord(record);
    return ReplaceFileAtomically(path, bytes, error);
}

}  // namespace

template <class Record>
std::string SaveFileLoad<Record>::Summary() const {
    if (state != SaveFileState::Damaged) return {};
    std::string line = std::string(SaveFileStore::FileName<Record>()) + " is damaged (" + error + "); ";
    if (!keptAs.empty()) line += "kept as " + keptAs.filename().string();
    else line += "it could not be kept aside (" + keepError + ")";
    return line;
}

SaveFileStore::SaveFileStore(std::filesystem::path dataDirectory) : directory_(std::move(dataDirectory)) {}

template <class Record>
bool SaveFileStore::Exists() const {
    std::error_code ec;
    // With an error code the call does not throw; a path that cannot be examined counts as absent.
    return std::filesystem::exists(PathOf<Record>(), ec);
}

template <class Record>
SaveFileLoad<Record> SaveFileStore::Load() const {
    SaveFileLoad<Record> result;
    const std::filesystem::path path = PathOf<Record>();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Tested before ec, because a missing file can set ec too; the other order would report a
    // first run as damaged.
    if (status.type() == std::filesystem::file_type::not_found) return result;

    std::string error;
    if (ec) {
        error = "cannot look at the file: " + ec.message();
    } else if (auto bytes = ReadWholeFile(path, error, kMaxFileBytes)) {
        Record record;
        if (DecodeRecord(*bytes, record, error)) {
            result.state = SaveFileState::Loaded;
            result.record = std::move(record);
            return result;
        }
    }
    // A failed status query, a failed or oversized read and a failed decode all end here, with
    // result.record still new.
    result.state = SaveFileState::Damaged;
    result.error = std::move(error);
    if (auto kept = MoveAside(path, "damaged", result.keepError)) result.keptAs = std::move(*kept);
    return result;
}

bool SaveFileStore::Save(const PlayerData& record, std::string& error) const {
    return SaveRecord(PathOf<PlayerData>(), record, error);
}
bool SaveFileStore::Save(const PlayerStatsData& record, std::string& error) const {
    return SaveRecord(PathOf<PlayerStatsData>(), record, error);
}
bool SaveFileStore::Save(const SettingsData& record, std::string& error) const {
    return SaveRecord(PathOf<SettingsData>(), record, error);
}
bool SaveFileStore::Save(const AchievementData& record, std::string& error) const {
    return SaveRecord(PathOf<AchievementData>(), record, error);
}

// The template bodies are in this file, so other files link against these instantiations. A new
// record type needs its own lines here as well as a FileName specialization.
template struct SaveFileLoad<PlayerData>;
template struct SaveFileLoad<PlayerStatsData>;
template struct SaveFileLoad<SettingsData>;
template struct SaveFileLoad<AchievementData>;
template bool SaveFileStore::Exists<PlayerData>() const;
template bool SaveFileStore::Exists<PlayerStatsData>() const;
template bool SaveFileStore::Exists<SettingsData>() const;
template bool SaveFileStore::Exists<AchievementData>() const;
template SaveFileLoad<PlayerData> SaveFileStore::Load<PlayerData>() const;
template SaveFileLoad<PlayerStatsData> SaveFileStore::Load<PlayerStatsData>() const;
template SaveFileLoad<SettingsData> SaveFileStore::Load<SettingsData>() const;
template SaveFileLoad<AchievementData> SaveFileStore::Load<AchievementData>() const;

}  // namespace dr
