#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dr {

/// The persistent data directory: `override` when given (made when missing), otherwise the
/// per-user data directory ($XDG_DATA_HOME/dragrace, or ~/.local/share/dragrace). Fails with a
/// one-line reason when the directory cannot be made or written.
std::optional<std::filesystem::path> PrepareDataDirectory(const std::optional<std::filesystem::path>& override,
                                                          std::string& error);

}  // namespace dr
