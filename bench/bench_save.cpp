// What a save and a load cost, beside the plain file operations they are built on. The files go
// to a fresh directory under $TMPDIR (or /tmp); point TMPDIR at the disk to measure.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/SaveFileStore.h"
#include "core/SaveRecordCodec.h"
#include "core/TickTime.h"
#include "Utility/ColorText.h"

namespace {

using namespace dr;

// A scratch directory that lives as long as the object. The random number in its name keeps runs
// apart, and the destructor removes the directory with whatever the benchmark left in it.
class BenchDir {
public:
    BenchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("dragrace-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~BenchDir() {
        // The error_code overload reports a failed removal here instead of throwing, which would
        // end the program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A player record with its texts filled in, so that encoding and decoding have real strings to
// work on. The time text comes from the clock, so records made at different moments can differ in
// their bytes.
PlayerData SomePlayer() {
    PlayerData p;
    p.android_Id = MakeText("0");
    p.playerName = MakeText("Racer");
    p.playerMoney = 123456;
    p.customStickerIndex = 3;
    p.rimsIndex = 5;
    p.bodyColor = MakeText(FormatColorText({0.8f, 0.1f, 0.1f, 1}));
    p.rimsColor = MakeText(FormatColorText(Color::White()));
    p.discColor = MakeText(FormatColorText(Color::White()));
    p.breakColor = MakeText(FormatColorText(Color::White()));
    p.stickerColor = MakeText(FormatColorText(Color::Black()));
    p.tempTime = MakeText(TicksToText(LocalTicksNow()));
    p.rewardTempTime = p.tempTime;
    p.dailyRewardIndex = 4;
    p.dailyRewardCollected = {0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
    return p;
}

// The record to measure with, chosen at compile time: PlayerData gets the filled-in sample, the
// other record types their default values.
template <class Record>
Record Sample() {
    if constexpr (std::is_same_v<Record, PlayerData>) return SomePlayer();
    else return Record{};
}

/// One save: build the file from the record and replace the old one safely.
template <class Record>
void BM_Save(benchmark::State& state) {
    // Declared before the store, so the directory is removed after the store is gone.
    BenchDir dir;
    SaveFileStore store(dir.path());
    const Record record = Sample<Record>();
    std::string error;
    for (auto _ : state) {
        if (!store.Save(record, error)) state.SkipWithError(error.c_str());
    }
    // The record is encoded once more, outside the timed loop, just to learn its size; bytes
    // processed are that size times the iterations.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(EncodeRecord(record).size()));
}

/// The same bytes written the plain way: open, write, fsync, close, rename.
template <class Record>
void BM_PlainWriteFsyncRename(benchmark::State& state) {
    BenchDir dir;
    // Encoded before the loop, so the timed part holds file operations alone, while BM_Save also
    // pays for building the bytes.
    const std::vector<std::uint8_t> bytes = EncodeRecord(Sample<Record>());
    // Both names lie in one directory and so on one file system, which rename needs to replace the
    // target in a single step.
    const std::string temp = (dir.path() / "plain.tmp").string();
    const std::string target = (dir.path() / "plain.dat").string();
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // The tests run left to right, so nothing is written when the open failed. A short write
        // counts as a failure too, and fsync comes before the rename so that the data reaches the
        // disk before the target name points to it.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0) {
            state.SkipWithError("plain write failed");
        }
        ::close(fd);
        ::rename(temp.c_str(), target.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

/// The load at start-up: read and decode all four files.
void BM_LoadAllFour(benchmark::State& state) {
    BenchDir dir;
    SaveFileStore store(dir.path());
    std::string error;
    // The files are written once, before timing starts. The loop then reads them again and again,
    // so it mostly measures opening, copying from the system's cache and decoding rather than the
    // disk.
    store.Save(SomePlayer(), error);
    store.Save(PlayerStatsData{}, error);
    store.Save(SettingsData{1, 0, 0, 0}, error);
    store.Save(AchievementData{}, error);
    for (auto _ : state) {
        const auto player = store.LoadPlayer();
        const auto stats = store.LoadStats();
        const auto settings = store.LoadSettings();
        const auto achievements = store.LoadAchievements();
        // A file that is absent or refused would make the load look cheaper than it is, so any
        // state but Loaded marks the run as failed.
        if (player.state != SaveFileState::Loaded || stats.state != SaveFileState::Loaded ||
            settings.state != SaveFileState::Loaded || achievements.state != SaveFileState::Loaded)
            state.SkipWithError("a file did not load");
        benchmark::DoNotOptimize(player.record.playerMoney);
    }
}

/// Reading the same four files without decoding them.
void BM_PlainReadFour(benchmark::State& state) {
    BenchDir dir;
    SaveFileStore store(dir.path());
    std::string error;
    store.Save(SomePlayer(), error);
    store.Save(PlayerStatsData{}, error);
    store.Save(SettingsData{1, 0, 0, 0}, error);
    store.Save(AchievementData{}, error);
    std::vector<std::string> files;
    // The paths are collected from the directory before the loop: the benchmark needs no knowledge
    // of the store's file names, and listing them is not timed.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files.push_back(e.path().string());
    // Each file gets one read of at most 4096 bytes, so the comparison with the full load holds
    // for files that fit in the buffer.
    std::vector<char> buffer(4096);
    for (auto _ : state) {
        for (const std::string& f : files) {
            const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
            ::close(fd);
        }
    }
}

// Encoding in memory with no file involved; set against BM_Save<PlayerData>, it shows how much of
// a save is disk work.
void BM_EncodePlayer(benchmark::State& state) {
    const PlayerData p = SomePlayer();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeRecord(p));
}

void BM_DecodePlayer(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = EncodeRecord(SomePlayer());
    std::string error;
    for (auto _ : state) {
        // A fresh record for each iteration, so no decode starts from the strings of the one
        // before; making and destroying it is part of the measured time.
        PlayerData p;
        benchmark::DoNotOptimize(DecodeRecord(bytes, p, error));
    }
}

}  // namespace

// Real time is used for the file benchmarks because waiting for the disk in fsync costs hardly any
// processor time and would otherwise vanish from the result. Each save stands next to the plain
// write of the same record type; the two codec benchmarks at the end are pure computation and keep
// the default.
BENCHMARK(BM_Save<PlayerData>)->UseRealTime();
BENCHMARK(BM_PlainWriteFsyncRename<PlayerData>)->UseRealTime();
BENCHMARK(BM_Save<PlayerStatsData>)->UseRealTime();
BENCHMARK(BM_PlainWriteFsyncRename<PlayerStatsData>)->UseRealTime();
BENCHMARK(BM_Save<SettingsData>)->UseRealTime();
BENCHMARK(BM_PlainWriteFsyncRename<SettingsData>)->UseRealTime();
BENCHMARK(BM_Save<AchievementData>)->UseRealTime();
BENCHMARK(BM_PlainWriteFsyncRename<AchievementData>)->UseRealTime();
BENCHMARK(BM_LoadAllFour)->UseRealTime();
BENCHMARK(BM_PlainReadFour)->UseRealTime();
BENCHMARK(BM_EncodePlayer);
BENCHMARK(BM_DecodePlayer);
