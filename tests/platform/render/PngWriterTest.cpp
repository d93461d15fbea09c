/*
 * Checks the PNG writer by its bytes: checksums against known values, header fields at their fixed
 * offsets, refusal of input it cannot write, and the size of a mostly flat picture. The central
 * test writes generated pictures to a temporary directory, lets a Python script decode them and
 * compares the raw result with the original pixels. As the decoder shares no code with the writer,
 * a mistake in the writer cannot be hidden by the same mistake in the reading.
 */
#include "platform/render/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace dr {
namespace {

// Views the characters in place without copying them, so the text must outlive the span. The
// string literals passed here last for the whole program.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(PngWriter, ChecksumsMatchTheirStandardCheckValues) {
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32(Bytes("IEND")), 0xAE426082u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
    // Continuing a checksum is the same as taking it in one go.
    EXPECT_EQ(Crc32(Bytes("6789"), Crc32(Bytes("12345"))), Crc32(Bytes("123456789")));
    EXPECT_EQ(Adler32(Bytes("pedia"), Adler32(Bytes("Wiki"))), Adler32(Bytes("Wikipedia")));
}

/// A picture with flat areas, gradients and noise, so that matches, literals and every row
/// filter are used.
RgbaImage TestPicture(int width, int height) {
    // The cast comes first so that the whole product is worked out as std::size_t and not as int.
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    // A fixed start value gives the same picture on every run, so a failure can be repeated.
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.At(x, y);
            // Stepped for every pixel, in the flat bands too. The unsigned arithmetic wraps round
            // at 32 bits, which is well defined.
            noise = noise * 1664525u + 1013904223u;
            // Whole-number thirds: 61 rows give 20 flat, 20 gradient and 21 noisy ones. A picture
            // of one row has empty first and second bands, so its only row is noise.
            if (y < height / 3) {
                p[0] = 30, p[1] = 90, p[2] = 200;
            } else if (y < 2 * height / 3) {
                p[0] = static_cast<std::uint8_t>(x * 255 / width), p[1] = static_cast<std::uint8_t>(y * 3), p[2] = 40;
            } else {
                // Takes the upper three bytes, as the lowest bits of a generator of this kind
                // repeat after a short cycle.
                p[0] = static_cast<std::uint8_t>(noise >> 24), p[1] = static_cast<std::uint8_t>(noise >> 16),
                p[2] = static_cast<std::uint8_t>(noise >> 8);
            }
            // Alpha runs from 255 down to 249 and starts again every seven pixels, so a writer
            // that dropped or fixed alpha would be noticed even in the flat band.
            p[3] = static_cast<std::uint8_t>(255 - (x % 7));
        }
    return image;
}

TEST(PngWriter, StartsWithTheSignatureAndItsHeader) {
    const std::vector<std::uint8_t> png = EncodePng(TestPicture(5, 3));
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, data 13, checksum 4.
    // This also keeps the fixed offsets below within the data.
    ASSERT_GT(png.size(), 33u);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // PNG stores numbers with the highest byte first, so a small width is found in the last of the
    // bytes 16 to 19 and the height in the last of 20 to 23.
    EXPECT_EQ(png[19], 5);   // width
    EXPECT_EQ(png[23], 3);   // height
    EXPECT_EQ(png[24], 8);   // bits per channel
    EXPECT_EQ(png[25], 6);   // RGBA
    // The closing chunk has no data: its type is followed by nothing but the 4 bytes of its
    // checksum.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(PngWriter, RefusesAPictureWhosePixelsDoNotMatchItsSize) {
    EXPECT_TRUE(EncodePng(RgbaImage{}).empty());
    // One byte short of the 64 that 4 by 4 pixels need.
    EXPECT_TRUE(EncodePng(RgbaImage{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1)}).empty());
    // The picture is valid here, so the failure can only come from the path.
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", TestPicture(2, 2)));
}

// An independent reader: Python's zlib inflates the data and checks the CRCs and the Adler
// sum; the script undoes the row filters and writes the raw pixels for comparison.
constexpr const char* kDecoder = R"(
import sys, zlib, struct
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n', 'signature'
pos, idat, width, height = 8, b'', 0, 0
while pos < len(data):
    length, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
    assert zlib.crc32(kind + body) & 0xffffffff == crc, 'crc of ' + str(kind)
    if kind == b'IHDR':
        width, height, depth, colour = struct.unpack('>IIBB', body[:10])
        assert depth == 8 and colour == 6
    elif kind == b'IDAT':
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
stride = width * 4
out, prev = bytearray(), bytearray(stride)
for y in range(height):
    f, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = row[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        if f == 1: row[i] = (row[i] + a) & 255
        elif f == 2: row[i] = (row[i] + b) & 255
        elif f == 3: row[i] = (row[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            row[i] = (row[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        else: assert f == 0, 'filter'
    out += row
    prev = row
open(sys.argv[2], 'wb').write(out)
)";

TEST(PngWriter, AnIndependentDecoderReadsThePixelsBack) {
    if (std::system("python3 -c 'import zlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 to decode with";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dragrace-png-test";
    std::filesystem::create_directories(dir);
    const auto script = dir / "decode.py", png = dir / "picture.png", raw = dir / "picture.raw";
    // The unnamed stream is destroyed at the end of this statement, so the script is written out
    // and closed before Python opens it.
    std::ofstream(script) << kDecoder;

    // The sizes cover an odd width, the smallest picture, and data on both sides of deflate's 32
    // KiB window: 97 x 61 is 23668 bytes of pixels, 300 x 200 is 240000.
    for (const auto& [w, h] : {std::pair{97, 61}, std::pair{1, 1}, std::pair{300, 200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const RgbaImage image = TestPicture(w, h);
        ASSERT_TRUE(WritePng(png, image));
        const std::string command = "python3 " + script.string() + " " + png.string() + " " + raw.string();
        // A failed assert in the script ends Python with a non-zero status, so a wrong signature,
        // checksum or filter type is caught here, before any pixels are compared.
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(raw, std::ios::binary);
        const std::vector<std::uint8_t> decoded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(decoded, image.pixels);
    }
    std::filesystem::remove_all(dir);
}

TEST(PngWriter, CompressesFlatPictures) {
    // The game's pictures are mostly flat colour; a screenshot must not be a raw dump.
    RgbaImage flat{1280, 576, std::vector<std::uint8_t>(1280u * 576 * 4, 0)};
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x) {
            std::uint8_t* p = flat.At(x, y);
            // Each row has a single colour, and green changes only every third row, up to 191.
            p[0] = y < 300 ? 120 : 40, p[1] = static_cast<std::uint8_t>(y / 3), p[2] = 200, p[3] = 255;
        }
    // The pixels take 2949120 bytes, so the file must stay under 58982.
    EXPECT_LT(EncodePng(flat).size(), flat.pixels.size() / 50);
}

}  // namespace
}  // namespace dr
