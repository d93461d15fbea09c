#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace dr {

/// The PNG file of an 8-bit RGBA picture (per-row prediction filters, deflate with the fixed
/// code tables). Empty if the image is empty or its pixel buffer does not match its size.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

/// Writes EncodePng(image) to `path` (the file is opened, written and closed). False if the
/// image cannot be encoded or the file cannot be written completely.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image);

/// The CRC-32 of PNG chunks and zip files (reflected polynomial 0xEDB88320), continued from
/// `crc` (0 to start).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
/// The Adler-32 checksum that ends a zlib stream, continued from `adler` (1 to start).
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

}  // namespace dr
