#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/audio/AudioSink.h"

namespace dr {

enum class WavSampleFormat {
    Pcm16,     // 16-bit signed integers, clipped to full scale
    Float32,   // IEEE floats as rendered
};

struct WavFormat {
    int sampleRate = 44100;   // samples per second
    int channels = 2;         // 1 (mono) or 2 (stereo)
    WavSampleFormat sampleFormat = WavSampleFormat::Pcm16;
};

/// Writes a RIFF/WAVE file of rendered sound. The samples gather in memory and go to the file a
/// few seconds' worth at a time (opened, appended, closed), so no file stays open while a race
/// runs; `Close` writes the final sizes into the header.
class WavWriter final : public AudioSink {
public:
    WavWriter() = default;
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (or truncates) the file and writes a header with empty sizes. False when the
    /// file cannot be made or the format is not one of the above.
    bool Open(const std::filesystem::path& file, const WavFormat& format);
    /// Appends whole sample frames of `channels` samples; a different channel count than the
    /// file's is mixed down (stereo to mono) or spread (mono to stereo).
    void Consume(std::span<const float> interleaved, int channels) override;
    /// Writes what is left and the sizes. False when any write failed (the file is then
    /// incomplete); true also when nothing was open.
    bool Close();

    bool isOpen() const { return open_; }
    bool failed() const { return failed_; }
    const WavFormat& format() const { return format_; }
    /// Sample frames accepted so far.
    std::uint64_t frames() const { return frames_; }

    /// Bytes of the header before the samples for a format (44 for 16-bit, 58 for float).
    static std::size_t HeaderSize(const WavFormat& format);

private:
    bool Flush();
    void Put(float sample);

    std::filesystem::path file_;
    WavFormat format_;
    std::vector<std::uint8_t> pending_;
    std::size_t flushAt_ = 0;     // bytes gathered before they go to the file
    std::uint64_t dataBytes_ = 0; // sample bytes in the file and pending
    std::uint64_t frames_ = 0;
    bool open_ = false;
    bool failed_ = false;
};

}  // namespace dr
