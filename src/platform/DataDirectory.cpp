/*
 * Picks the directory for the player's files from the override, XDG_DATA_HOME or HOME, in that
 * order, makes it, and tries a write in it; a failure puts its reason in `error` and returns
 * nullopt.
 */
#include "platform/DataDirectory.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace dr {

std::optional<std::filesystem::path> PrepareDataDirectory(const std::optional<std::filesystem::path>& override,
                                                          std::string& error) {
    std::filesystem::path dir;
    if (override) {
        dir = *override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        // An empty variable counts as unset: with XDG_DATA_HOME="" and HOME=/home/a the result is
        // /home/a/.local/share/dragrace.
        dir = std::filesystem::path(xdg) / "dragrace";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::filesystem::path(home) / ".local" / "share" / "dragrace";
    } else {
        error = "no data directory: neither XDG_DATA_HOME nor HOME is set (use --data-dir DIR)";
        return std::nullopt;
    }

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create data directory " + dir.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "data directory " + dir.string() + " is not a directory";
        return std::nullopt;
    }
    // Prove it can be written: a probe file made and removed again.
    const std::filesystem::path probe = dir / ".write-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Opening can succeed where writing fails, as on a full disk, so two bytes are written too; a
    // short write counts as a failure.
    if (fd < 0 || ::write(fd, "ok", 2) != 2) {
        if (fd >= 0) ::close(fd);
        ::unlink(probe.c_str());
        error = "data directory " + dir.string() + " cannot be written";
        return std::nullopt;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return dir;
}

}  // namespace dr
