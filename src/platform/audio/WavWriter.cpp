/*
 * Turns float sample frames into a WAV file whose length is known only at the end. Open writes a
 * header with a data size of zero, Consume converts each frame through Put into a byte buffer,
 * Flush appends that buffer to the file, and Close flushes the rest and overwrites the header with
 * the final sizes. A failed write or a full file sets failed_, after which Consume ignores samples
 * and Close returns false; a successful Open clears it.
 */
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dr {

namespace {

// The sizes in the header are 32-bit; stop short of what they can say.
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - 64;
// Samples gathered before an append to the file: about three seconds of 44.1 kHz stereo floats.
constexpr std::size_t kFlushBytes = 1u << 20;

// Low byte first, as RIFF requires, whatever the machine's byte order: 0x1234 is stored as 34 12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

bool IsFloat(const WavFormat& f) { return f.sampleFormat == WavSampleFormat::Float32; }
int BytesPerSample(const WavFormat& f) { return IsFloat(f) ? 4 : 2; }

std::vector<std::uint8_t> Header(const WavFormat& f, std::uint32_t dataBytes) {
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(f.channels * BytesPerSample(f));
    const std::uint32_t headerBytes = static_cast<std::uint32_t>(WavWriter::HeaderSize(f));
    std::vector<std::uint8_t> h;
    h.reserve(headerBytes);
    PutTag(h, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 1000 data bytes in 16-bit form
    // give 44 - 8 + 1000 = 1036.
    PutU32(h, headerBytes - 8 + dataBytes);
    PutTag(h, "WAVE");
    PutTag(h, "fmt ");
    PutU32(h, IsFloat(f) ? 18 : 16);
    PutU16(h, IsFloat(f) ? 3 : 1);   // 3 = IEEE float, 1 = integer PCM
    PutU16(h, static_cast<std::uint16_t>(f.channels));
    PutU32(h, static_cast<std::uint32_t>(f.sampleRate));
    PutU32(h, static_cast<std::uint32_t>(f.sampleRate) * frameBytes);
    PutU16(h, static_cast<std::uint16_t>(frameBytes));
    PutU16(h, static_cast<std::uint16_t>(BytesPerSample(f) * 8));
    if (IsFloat(f)) {
        PutU16(h, 0);   // no extension bytes
        PutTag(h, "fact");   // files that are not integer PCM carry their frame count
        PutU32(h, 4);
        PutU32(h, dataBytes / frameBytes);
    }
    PutTag(h, "data");
    PutU32(h, dataBytes);
    return h;
}

// A negative offset skips the seek, for modes that already start at the right place. Success needs
// every stage to succeed.
bool WriteAt(const std::filesystem::path& file, const char* mode, long offset, const std::uint8_t* bytes,
             std::size_t size) {
    std::FILE* f = std::fopen(file.c_str(), mode);
    if (!f) return false;
    bool ok = true;
    if (offset >= 0) ok = std::fseek(f, offset, SEEK_SET) == 0;
    if (ok && size > 0) ok = std::fwrite(bytes, 1, size, f) == size;
    // fclose stands first in the expression so that it runs even after a failed write; its result
    // counts because buffered bytes may reach the disk only here.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

// Must equal the number of bytes Header produces. Float adds 14 to the 44: 2 for the extension
// size and 12 for the fact chunk.
std::size_t WavWriter::HeaderSize(const WavFormat& format) { return IsFloat(format) ? 58 : 44; }

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& file, const WavFormat& format) {
    Close();
    if (format.channels < 1 || format.channels > 2 || format.sampleRate <= 0 || format.sampleRate > 384000)
        return false;
    const std::vector<std::uint8_t> header = Header(format, 0);
    if (!WriteAt(file, "wb", -1, header.data(), header.size())) return false;
    file_ = file;
    format_ = format;
    flushAt_ = kFlushBytes;
    pending_.clear();
    // The buffer is checked after each frame of at most 8 bytes, so the slack avoids a
    // reallocation.
    pending_.reserve(flushAt_ + 64);
    dataBytes_ = 0;
    frames_ = 0;
    failed_ = false;
    open_ = true;
    return true;
}

void WavWriter::Put(float sample) {
    // NaN would pass through the clamp below, and lround has no defined result for it.
    if (!std::isfinite(sample)) sample = 0.0f;
    if (IsFloat(format_)) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &sample, 4);
        for (int i = 0; i < 4; ++i) pending_.push_back(static_cast<std::uint8_t>((bits >> (8 * i)) & 0xFF));
    } else {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767, and 0.5 gives
        // 16383.5, rounded to 16384.
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
        PutU16(pending_, static_cast<std::uint16_t>(value));
    }
}

void WavWriter::Consume(std::span<const float> interleaved, int channels) {
    if (!open_ || failed_ || channels < 1) return;
    // Integer division drops an incomplete last frame: 7 samples in stereo make 3 frames.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(format_.channels * BytesPerSample(format_));
    for (std::size_t i = 0; i < frames; ++i) {
        // Checked before any sample of the frame is stored, so the data never ends in a partial
        // frame.
        if (dataBytes_ + frameBytes > kMaxDataBytes) {
            failed_ = true;   // the file cannot say more; what it holds stays readable
            return;
        }
        const float* frame = interleaved.data() + i * static_cast<std::size_t>(channels);
        if (format_.channels == channels) {
            for (int c = 0; c < channels; ++c) Put(frame[c]);
        } else if (format_.channels == 1) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += frame[c];
            // Averaging, not summing, keeps the mix within the range of its inputs.
            Put(sum / static_cast<float>(channels));
        } else {
            // The index stops at the last source channel, so a mono source feeds frame[0] to both
            // sides.
            for (int c = 0; c < format_.channels; ++c) Put(frame[std::min(c, channels - 1)]);
        }
        dataBytes_ += frameBytes;
        ++frames_;
        if (pending_.size() >= flushAt_ && !Flush()) return;
    }
}

bool WavWriter::Flush() {
    if (pending_.empty()) return !failed_;
    if (!WriteAt(file_, "ab", -1, pending_.data(), pending_.size())) failed_ = true;
    // Cleared even after a failure, so the buffer cannot keep growing.
    pending_.clear();
    return !failed_;
}

bool WavWriter::Close() {
    if (!open_) return true;
    // Cleared first, so a second Close, such as the destructor's, returns at once.
    open_ = false;
    Flush();
    const auto size = static_cast<std::uint32_t>(std::min(dataBytes_, kMaxDataBytes));
    const std::vector<std::uint8_t> header = Header(format_, size);
    // Mode r+b overwrites in place without truncating; the samples stay intact because the
    // header's length depends only on the format.
    if (!WriteAt(file_, "r+b", 0, header.data(), header.size())) failed_ = true;
    pending_.clear();
    pending_.shrink_to_fit();
    return !failed_;
}

}  // namespace dr
