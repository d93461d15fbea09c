#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace dr::Log {

/// Where the logs go besides standard error: a file in the data directory, opened, appended
/// and closed for every line so that no file stays open.
void SetLogFile(const std::filesystem::path& file);
/// Lowest level written to standard error (the file always gets everything).
void SetQuiet(bool quiet);

/// The debug log: development aids.
void Debug(std::string_view line);
/// The error log: failures worth a look (failed saves, advertising errors, exceptions in hooks).
void Error(std::string_view line);

template <class... A>
void Debugf(fmt::format_string<A...> f, A&&... a) { Debug(fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Errorf(fmt::format_string<A...> f, A&&... a) { Error(fmt::format(f, std::forward<A>(a)...)); }

/// The last lines written (both logs, newest last), for tests and the in-game diagnostics.
struct Line {
    bool error = false;
    std::string text;
};
std::vector<Line> Recent();
void ClearRecent();

}  // namespace dr::Log
