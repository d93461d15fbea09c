/*
 * Supplies the save-file tests with input whose content is known beforehand: raw bytes, files and
 * whole records. The byte builder appends to one growing buffer and returns itself, so a file
 * image is written as a single chain in file order. The scratch directory owns its folder for the
 * length of a test, and the read and write helpers move whole files in and out of it. The sample
 * records hold values the reader accepts, so a test can change one member and know that it alone
 * causes the outcome.
 */
#pragma once

// Small helpers shared by the save-file tests: hand-built MS-NRBF bytes, a scratch directory and
// the records of a first run.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/AchievementData.h"
#include "core/PlayerData.h"
#include "core/PlayerStatsData.h"
#include "core/SettingsData.h"

namespace dr::testing {

/// Builds MS-NRBF bytes by hand, independently of the game's writer.
struct NrbfBytes {
    // Open to the tests, which may take the finished bytes or alter single ones.
    std::vector<std::uint8_t> bytes;

    NrbfBytes& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    NrbfBytes& I32(std::int32_t v) {
        // Lowest byte first, as the format requires: 1 gives 01 00 00 00. Going through the
        // unsigned type makes the shift plain bit movement for negative values, so -1 gives FF FF
        // FF FF.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    NrbfBytes& Raw(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    /// A LengthPrefixedString.
    NrbfBytes& Str(std::string_view s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        // The length goes out seven bits at a time, lowest group first, with the top bit set while
        // more groups follow. A length of 300 gives 0xAC 0x02; anything up to 127 takes the single
        // byte written after the loop.
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        return Raw(s);
    }
    // Seventeen bytes: the record type, then root id 1, header id -1 and format version 1.0.
    NrbfBytes& Header() { return U8(0x00).I32(1).I32(-1).I32(1).I32(0); }
    NrbfBytes& Library() {
        // Library id 2, for a class record to refer to. The name is 70 bytes long, so its length
        // prefix is one byte.
        return U8(0x0C).I32(2).Str("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    }
};

/// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // directories.
        path_ = std::filesystem::temp_directory_path() /
                ("dragrace-saves-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        // A test may have taken away its own rights to the directory, and without them the entries
        // could not be removed. Both calls report through ec instead of throwing, since an
        // exception leaving a destructor would end the program.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // directory under the other.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    /// The names in the directory, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) names.push_back(e.path().filename().string());
        // Directory iteration has no promised order; sorting lets tests compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    // Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
    // vector, not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // Replaces the old content completely. The stream closes on return, so a read right afterwards
    // sees the new bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The player record a first run writes, with `tick` as both reference times (one object).
inline PlayerData FirstRunPlayer(std::string tick = "638700000000000000") {
    PlayerData p;
    p.android_Id = MakeText("0");
    p.playerName = MakeText("");
    p.playerMoney = 5000;
    // The highest index the reader accepts, so raising it by one already makes a damaged record.
    p.customStickerIndex = 14;
    p.rimsIndex = 0;
    // The four white colours come from separate MakeText calls on purpose: equal texts in separate
    // objects are written in full, unlike the shared time below.
    p.bodyColor = MakeText("RGBA(1.000, 1.000, 1.000, 1.000)");
    p.rimsColor = MakeText("RGBA(1.000, 1.000, 1.000, 1.000)");
    p.discColor = MakeText("RGBA(1.000, 1.000, 1.000, 1.000)");
    p.breakColor = MakeText("RGBA(1.000, 1.000, 1.000, 1.000)");
    p.stickerColor = MakeText("RGBA(0.000, 0.000, 0.000, 1.000)");
    p.tempTime = MakeText(std::move(tick));
    // Copies the handle, not the text, and must come after tempTime is set; otherwise both would
    // not name one object.
    p.rewardTempTime = p.tempTime;
    p.dailyRewardIndex = 1;
    p.playerAdShown = 0;
    p.dailyRewardCollected = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return p;
}

inline SettingsData FirstRunSettings() { return SettingsData{1, 0, 0, 0}; }

/// Texts compared by content (none only equals none).
inline bool SameText(const SharedText& a, const SharedText& b) { return a ? (b && *a == *b) : !b; }

}  // namespace dr::testing
