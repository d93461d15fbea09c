#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dr {

/// Reads a whole regular file into memory and closes it. Fails (with a one-line reason in
/// `error`) when the file is missing, is not a regular file, cannot be read, or holds more than
/// `maxBytes` bytes, so that a stray huge file never becomes a huge allocation.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::string& error,
                                                       std::size_t maxBytes = 16u << 20);

/// Replaces `target` with exactly `bytes` so that the old file survives any failure: the bytes
/// go to a new file in the same directory, which is flushed to the disk and closed, and only then
/// renamed over `target`; the directory is flushed after the rename so the new name is durable.
/// On failure (disk full, no permission, ...) the new file is removed, `target` is left as it
/// was, `error` says what went wrong and the result is false. No file stays open.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           std::string& error);

/// Renames `file` beside itself to "<file name>.<label>-YYYYMMDD-HHMMSS" (local time), with
/// "-2", "-3", ... appended when that name is taken; never replaces an existing file. Returns
/// the new path, or nothing (with `error`) when the file could not be renamed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view label,
                                               std::string& error);

}  // namespace dr
