// Arbitrary bytes as a save file: the reader must refuse or accept them without crashing,
// reading out of bounds or allocating without bound, and whatever it accepts must write back
// into a file that reads again the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/SaveRecordCodec.h"

namespace {

template <class Record>
void Check(std::span<const std::uint8_t> bytes) {
    Record record;
    std::string error;
    if (!dr::DecodeRecord(bytes, record, error)) {
        if (error.empty()) std::abort();  // every refusal says why
        return;
    }
    const std::vector<std::uint8_t> again = dr::EncodeRecord(record);
    Record reread;
    if (!dr::DecodeRecord(again, reread, error)) std::abort();
    if (dr::EncodeRecord(reread) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check<dr::PlayerData>(bytes);
    Check<dr::PlayerStatsData>(bytes);
    Check<dr::SettingsData>(bytes);
    Check<dr::AchievementData>(bytes);
    std::string json, error;
    if (dr::DumpSaveFileJson(bytes, json, error)) {
        if (json.empty() || json.front() != '{' || json.find('\n') != std::string::npos) std::abort();
    } else if (error.empty() || error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
