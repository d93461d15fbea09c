/*
 * Encodes an RGBA image as a PNG in memory and can save the result to disk. Each pixel row is
 * first filtered into differences from its neighbours, all filtered rows are compressed as one
 * zlib stream by a small deflate encoder, and the stream is wrapped in checksummed chunks. The
 * encoder looks up earlier occurrences of the next three bytes through hash chains and writes
 * matches or literals through a bit buffer that must be flushed before byte data follows. An empty
 * byte vector signals an image that could not be encoded, and saving relies on that.
 */
#include "platform/render/PngWriter.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dr {
namespace {

// Each entry is the remainder left by one byte value after eight shift steps, which lets Crc32
// take a whole byte per lookup.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// ---- Deflate (fixed code tables) ------------------------------------------------------------

constexpr int kWindowSize = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kHashBits = 15;
/// How many earlier places with the same three bytes are tried for each match; enough for
/// the long flat runs of the game's pictures, cheap enough for a screenshot key.
constexpr int kMaxChain = 48;

// Entry l belongs to symbol 257 + l and covers lengths from its base up to the next one. Length 20
// uses entry 12 (base 19), so symbol 269 is followed by two extra bits holding 1.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances work the same way: 100 falls in entry 13 (base 97), followed by five extra bits
// holding 3.
constexpr std::uint16_t kDistanceBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                             33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    /// Appends the low `count` bits of `value`, least significant first.
    void Bits(std::uint32_t value, int count) {
        // Fewer than 8 bits remain pending between calls, so the 64-bit buffer has room for any
        // 32-bit value after the shift.
        buffer_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }
    /// Appends a Huffman code, which deflate stores most significant bit first.
    void Code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    // Pads the last partial byte with zero bits. Call it only at the end of the stream, since
    // padding in the middle would be read as data.
    void Flush() {
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_));
        buffer_ = 0;
        filled_ = 0;
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// The fixed code has four ranges with lengths of 8, 9, 7 and 8 bits. Symbol 200, for example,
// becomes 0x190 + 56 = 0x1C8 in nine bits.
void LiteralOrLength(BitWriter& bits, int symbol) {
    if (symbol < 144) bits.Code(0x30 + symbol, 8);
    else if (symbol < 256) bits.Code(0x190 + (symbol - 144), 9);
    else if (symbol < 280) bits.Code(symbol - 256, 7);
    else bits.Code(0xC0 + (symbol - 280), 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768; the downward searches stop only because
// the first bases are 3 and 1.
void Match(BitWriter& bits, int length, int distance) {
    int l = 28;
    while (kLengthBase[l] > length) --l;
    LiteralOrLength(bits, 257 + l);
    bits.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    // Distance codes are plain five-bit numbers, but still Huffman codes, so they go out reversed
    // while their extra bits do not.
    bits.Code(static_cast<std::uint32_t>(d), 5);
    bits.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// Reads three bytes, so callers check that many remain. Collisions do no harm because Deflate
// compares the actual bytes.
std::uint32_t Hash3(const std::uint8_t* p) {
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

/// One deflate block with the fixed code tables, found matches by a hash chain.
void Deflate(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out) {
    BitWriter bits(out);
    bits.Bits(1, 1);  // last block
    bits.Bits(1, 2);  // fixed Huffman codes
    const int n = static_cast<int>(data.size());
    std::vector<int> head(1u << kHashBits, -1);
    std::vector<int> previous(kWindowSize, -1);
    auto insert = [&](int pos) {
        if (pos + kMinMatch > n) return;
        const std::uint32_t h = Hash3(&data[pos]);
        // The old head must be saved before it is replaced, or the chain to earlier positions
        // would be lost.
        previous[pos % kWindowSize] = head[h];
        head[h] = pos;
    };
    int pos = 0;
    while (pos < n) {
        int bestLength = 0, bestDistance = 0;
        if (pos + kMinMatch <= n) {
            const int limit = std::min(kMaxMatch, n - pos);
            int candidate = head[Hash3(&data[pos])];
            for (int chain = 0; chain < kMaxChain && candidate >= 0 && pos - candidate <= kWindowSize; ++chain) {
                // The comparison may run past pos into the bytes being matched. In six equal
                // bytes, the first is a literal and the rest become one match of length 5 at
                // distance 1, which a decoder copies byte by byte.
                int length = 0;
                while (length < limit && data[candidate + length] == data[pos + length]) ++length;
                // Candidates come newest first, so requiring a strictly longer match keeps the
                // shortest distance among equals.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = pos - candidate;
                    if (length == limit) break;
                }
                const int next = previous[candidate % kWindowSize];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= kMinMatch) {
            Match(bits, bestLength, bestDistance);
            // Positions inside the match are indexed too, so later matches can start there.
            for (int i = 0; i < bestLength; ++i) insert(pos + i);
            pos += bestLength;
        } else {
            LiteralOrLength(bits, data[pos]);
            insert(pos);
            ++pos;
        }
    }
    LiteralOrLength(bits, 256);  // end of block
    bits.Flush();
}

// ---- PNG ---------------------------------------------------------------------------------------

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The length field counts the body alone, while the CRC covers type and body. The body must not
// view `out`, whose storage can move as it grows.
void Chunk(std::vector<std::uint8_t>& out, const char type[4], std::span<const std::uint8_t> body) {
    PutBigEndian(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(std::span<const std::uint8_t>(out).subspan(typeAt)));
}

// Picks the neighbour closest to left + up - upLeft. With 10, 20 and 12 the estimate is 18, so up
// wins. Ties go to left, then up, and decoders depend on that order.
int Paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
    if (pa <= pb && pa <= pc) return left;
    if (pb <= pc) return up;
    return upLeft;
}

/// The rows with a filter byte each; per row the filter whose output looks smallest (the
/// usual sum-of-magnitudes guess).
std::vector<std::uint8_t> FilterRows(const RgbaImage& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * static_cast<std::size_t>(image.height));
    std::vector<std::uint8_t> candidate(stride);
    std::vector<std::uint8_t> best(stride);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels.data() + stride * static_cast<std::size_t>(y);
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        long bestScore = std::numeric_limits<long>::max();
        std::uint8_t bestFilter = 0;
        for (std::uint8_t filter = 0; filter <= 4; ++filter) {
            long score = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // Four bytes back is the same channel of the previous pixel; neighbours outside
                // the image count as 0.
                const int left = i >= 4 ? row[i - 4] : 0;
                const int up = above ? above[i] : 0;
                const int upLeft = above && i >= 4 ? above[i - 4] : 0;
                int predicted = 0;
                switch (filter) {
                    case 1: predicted = left; break;
                    case 2: predicted = up; break;
                    case 3: predicted = (left + up) / 2; break;
                    case 4: predicted = Paeth(left, up, upLeft); break;
                    default: break;
                }
                // The difference wraps modulo 256, and a decoder undoes it by adding the same
                // prediction modulo 256.
                const auto value = static_cast<std::uint8_t>(row[i] - predicted);
                candidate[i] = value;
                // Bytes are scored as signed distances from zero, so 250 costs 6.
                score += value < 128 ? value : 256 - value;
            }
            if (score < bestScore) {
                bestScore = score;
                bestFilter = filter;
                // Swapping avoids a copy; the next filter overwrites every byte of the candidate
                // row anyway.
                best.swap(candidate);
            }
        }
        out.push_back(bestFilter);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

}  // namespace

// Inverting on entry undoes the inversion of an earlier result, so passing that result as `crc`
// continues the checksum over further bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
    // 5552 bytes is the most that can be summed before the 32-bit sums could overflow.
    while (!bytes.empty()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size(), 5552);
        for (std::size_t i = 0; i < chunk; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        bytes = bytes.subspan(chunk);
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    // Widened before multiplying so that large dimensions cannot overflow int.
    const auto expected = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height) * 4;
    if (image.pixels.size() != expected) return {};

    const std::vector<std::uint8_t> filtered = FilterRows(image);
    std::vector<std::uint8_t> zlib;
    zlib.reserve(filtered.size() / 4 + 64);
    zlib.push_back(0x78);  // deflate, 32 KiB window
    zlib.push_back(0x01);  // no preset dictionary; makes the header a multiple of 31
    Deflate(filtered, zlib);
    // The checksum covers the filtered bytes before compression, as zlib requires.
    PutBigEndian(zlib, Adler32(filtered));

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA, deflate, adaptive filters, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", {});
    return png;
}

// Encoding comes before opening, so an image that cannot be encoded leaves an existing file
// untouched.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image) {
    const std::vector<std::uint8_t> png = EncodePng(image);
    if (png.empty()) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes buffered data and can itself fail, so success needs both results.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace dr
