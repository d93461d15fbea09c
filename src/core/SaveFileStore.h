#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/AchievementData.h"
#include "core/PlayerData.h"
#include "core/PlayerStatsData.h"
#include "core/SettingsData.h"

namespace dr {

enum class SaveFileState {
    Missing,  ///< no file: the record starts from its new values
    Loaded,   ///< the file's record
    Damaged,  ///< the file was there but unusable; it has been kept aside, the record starts new
};

/// What loading one save file found.
template <class Record>
struct SaveFileLoad {
    SaveFileState state = SaveFileState::Missing;
    Record record{};               ///< the file's record when Loaded, else a new record (all 0, no texts)
    std::string error;             ///< Damaged: what is wrong with the file
    std::filesystem::path keptAs;  ///< Damaged: where the file is now; empty if it could not be renamed
    std::string keepError;         ///< Damaged and not renamed: why

    /// One line for the error log, e.g. "playerData.dat is damaged (member rimsIndex is missing);
    /// kept as playerData.dat.damaged-20261223-105012". Empty unless Damaged.
    std::string Summary() const;
};

/// The four save files in the persistent data directory. Each load reads one file whole and
/// closes it; each save replaces one file whole without ever leaving a half-written file.
/// A file that is present but damaged (cut short, another record, a missing member, a short
/// array, a bad length prefix, invalid UTF-8, a value the game cannot use) is renamed beside
/// itself to "<name>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... when taken), so it is
/// never overwritten, and its record starts new. The other files are not affected.
class SaveFileStore {
public:
    static constexpr std::string_view kPlayerFile = "playerData.dat";
    static constexpr std::string_view kStatsFile = "playerStatsData.dat";
    static constexpr std::string_view kSettingsFile = "settingsData.dat";
    static constexpr std::string_view kAchievementFile = "achievementData.dat";
    /// Larger files are damaged without being read (a save file is well under a kilobyte).
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    /// The file name of a record's save file.
    template <class Record>
    static constexpr std::string_view FileName();

    /// `dataDirectory` must exist (the platform's data directory prepares it).
    explicit SaveFileStore(std::filesystem::path dataDirectory);

    const std::filesystem::path& Directory() const { return directory_; }
    template <class Record>
    std::filesystem::path PathOf() const { return directory_ / FileName<Record>(); }
    /// Whether the record's file is there (a missing player file means a first run).
    template <class Record>
    bool Exists() const;

    template <class Record>
    SaveFileLoad<Record> Load() const;
    SaveFileLoad<PlayerData> LoadPlayer() const { return Load<PlayerData>(); }
    SaveFileLoad<PlayerStatsData> LoadStats() const { return Load<PlayerStatsData>(); }
    SaveFileLoad<SettingsData> LoadSettings() const { return Load<SettingsData>(); }
    SaveFileLoad<AchievementData> LoadAchievements() const { return Load<AchievementData>(); }

    /// Writes the record's whole file: the bytes go to a new file beside it, which is flushed to
    /// the disk before it replaces the old one. False (with a one-line reason) when the disk is
    /// full, the directory cannot be written, or the record holds a value that would make the
    /// file damaged (then nothing is written); the previous file stays as it was.
    bool Save(const PlayerData& record, std::string& error) const;
    bool Save(const PlayerStatsData& record, std::string& error) const;
    bool Save(const SettingsData& record, std::string& error) const;
    bool Save(const AchievementData& record, std::string& error) const;

private:
    std::filesystem::path directory_;
};

template <> constexpr std::string_view SaveFileStore::FileName<PlayerData>() { return kPlayerFile; }
template <> constexpr std::string_view SaveFileStore::FileName<PlayerStatsData>() { return kStatsFile; }
template <> constexpr std::string_view SaveFileStore::FileName<SettingsData>() { return kSettingsFile; }
template <> constexpr std::string_view SaveFileStore::FileName<AchievementData>() { return kAchievementFile; }

}  // namespace dr
