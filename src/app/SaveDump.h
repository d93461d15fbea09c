#pragma once

#include <filesystem>
#include <iosfwd>

namespace dr {

/// `dragrace save dump FILE`: writes the save file's record to `out` as one line of JSON,
/// {"record": NAME, "members": {...}}, and returns 0. A file that cannot be read or is damaged
/// gives one line on `err` saying what is wrong, and 1.
int RunSaveDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

}  // namespace dr
