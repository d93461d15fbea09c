/*
 * Writes WAV files into a temporary directory, reads them back as raw bytes and compares header
 * fields and samples with values worked out here. U32, U16 and Tag decode fields at byte offsets,
 * and SampleAt uses them to turn a stored sample back into a float. Each file is read only after
 * Close has succeeded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/audio/WavWriter.h"
#include "support/TempDir.h"

namespace dr {
namespace {

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which the callers' size assertions
    // catch.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the least significant byte first, so 0x44 0xAC 0 0 gives 44100. The top byte is widened
// before its shift because it could otherwise reach the sign bit of an int. The caller must make
// sure that four bytes exist at the offset.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

float SampleAt(const std::vector<std::uint8_t>& b, std::size_t at, const WavFormat& f) {
    if (f.sampleFormat == WavSampleFormat::Float32) {
        const std::uint32_t bits = U32(b, at);
        float v;
        // Copies the bit pattern; a numeric cast would convert the integer's value instead.
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // The cast to a signed type comes first so that negative samples survive: 0x8001 becomes
    // -32767 and then -1.0.
    return static_cast<float>(static_cast<std::int16_t>(U16(b, at))) / 32767.0f;
}

TEST(WavWriter, WritesAReadableFileInEachFormat) {
    const WavFormat formats[] = {
        {44100, 1, WavSampleFormat::Pcm16}, {44100, 2, WavSampleFormat::Pcm16},
        {22050, 1, WavSampleFormat::Float32}, {48000, 2, WavSampleFormat::Float32},
    };
    // More than one append's worth, so the file is written in several pieces.
    constexpr std::size_t kFrames = 300000;
    for (const WavFormat& f : formats) {
        SCOPED_TRACE(testing::Message() << f.channels << " channels, " << (f.sampleFormat == WavSampleFormat::Pcm16 ? "16-bit" : "float"));
        test::TempDir dir;
        WavWriter writer;
        ASSERT_TRUE(writer.Open(dir / "out.wav", f));
        std::vector<float> block(1000 * static_cast<std::size_t>(f.channels));
        for (std::size_t frame = 0; frame < kFrames; frame += 1000) {
            // A ramp that repeats every 100 frames, with the second channel raised by 0.25 so that
            // swapped channels would show. Values stay between -0.5 and 0.74, so nothing is
            // clipped.
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<float>((frame + i / static_cast<std::size_t>(f.channels)) % 100) / 100.0f - 0.5f +
                           0.25f * static_cast<float>(i % static_cast<std::size_t>(f.channels));
            writer.Consume(block, f.channels);
        }
        ASSERT_TRUE(writer.Close());

        const auto b = ReadAll(dir / "out.wav");
        const bool isFloat = f.sampleFormat == WavSampleFormat::Float32;
        const std::size_t bytesPerSample = isFloat ? 4 : 2;
        const std::size_t header = WavWriter::HeaderSize(f);
        const std::size_t dataBytes = kFrames * static_cast<std::size_t>(f.channels) * bytesPerSample;
        // Stops the test on a wrong size, before the reads below index into the bytes.
        ASSERT_EQ(b.size(), header + dataBytes);
        EXPECT_EQ(Tag(b, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
        EXPECT_EQ(U32(b, 4), b.size() - 8);
        EXPECT_EQ(Tag(b, 8), "WAVE");
        EXPECT_EQ(Tag(b, 12), "fmt ");
        EXPECT_EQ(U16(b, 20), isFloat ? 3 : 1);
        EXPECT_EQ(U16(b, 22), f.channels);
        EXPECT_EQ(U32(b, 24), static_cast<std::uint32_t>(f.sampleRate));
        EXPECT_EQ(U32(b, 28), f.sampleRate * f.channels * bytesPerSample);
        EXPECT_EQ(U16(b, 32), f.channels * bytesPerSample);
        EXPECT_EQ(U16(b, 34), bytesPerSample * 8);
        if (isFloat) {
            // The float format chunk is two bytes longer than the 16-bit one, which puts this tag
            // at 38 instead of 36. Its value counts frames, not samples, so stereo does not double
            // it.
            EXPECT_EQ(Tag(b, 38), "fact");
            EXPECT_EQ(U32(b, 46), kFrames);
        }
        EXPECT_EQ(Tag(b, header - 8), "data");
        EXPECT_EQ(U32(b, header - 4), dataBytes);
        // Frame 123457, channel 0 and the last channel, as written.
        const std::size_t frame = 123457;
        // In mono both entries are channel 0. Frame 123457 is 57 in the ramp, so channel 0 holds
        // 0.07 and channel 1 holds 0.32.
        for (int c : {0, f.channels - 1}) {
            const float written = static_cast<float>(frame % 100) / 100.0f - 0.5f + 0.25f * static_cast<float>(c);
            const std::size_t at = header + (frame * static_cast<std::size_t>(f.channels) + static_cast<std::size_t>(c)) * bytesPerSample;
            // Floats must come back exactly; 16-bit samples may be off by one quantization step.
            EXPECT_NEAR(SampleAt(b, at, f), written, isFloat ? 0.0 : 1.0 / 32767);
        }
    }
}

TEST(WavWriter, ClipsIntegerSamplesAndMatchesTheChannelCount) {
    test::TempDir dir;
    WavWriter writer;
    const WavFormat stereo{8000, 2, WavSampleFormat::Pcm16};
    ASSERT_TRUE(writer.Open(dir / "x.wav", stereo));
    const float mono[] = {1.5f, -2.0f, 0.5f};
    writer.Consume(mono, 1);   // spread to both sides
    const float frame[] = {0.2f, 0.4f};
    writer.Consume(frame, 2);
    ASSERT_TRUE(writer.Close());
    const auto b = ReadAll(dir / "x.wav");
    // Three mono frames and one stereo frame make four frames of 4 bytes after the 44-byte header.
    ASSERT_EQ(b.size(), 44u + 4 * 4);
    // Full scale is 32767 on both sides, so -2.0 clips to -32767. The tolerance of 1 leaves
    // rounding open: 0.5 scales to 16383.5.
    const std::int16_t expected[] = {32767, 32767, -32767, -32767, 16384, 16384, 6553, 13107};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(static_cast<std::int16_t>(U16(b, 44 + 2 * i)), expected[i], 1) << i;
}

TEST(WavWriter, RefusesWhatItCannotWrite) {
    WavWriter writer;
    EXPECT_FALSE(writer.Open("/nonexistent-directory/x.wav", {}));
    test::TempDir dir;
    // Three channels and a sample rate of zero are refused although the directory is writable, and
    // the writer stays closed after each failure.
    EXPECT_FALSE(writer.Open(dir / "x.wav", {44100, 3, WavSampleFormat::Pcm16}));
    EXPECT_FALSE(writer.Open(dir / "x.wav", {0, 1, WavSampleFormat::Pcm16}));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_TRUE(writer.Close());   // nothing open, nothing lost
}

}  // namespace
}  // namespace dr
