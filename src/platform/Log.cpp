/*
 * Passes each line through one spdlog logger to standard error and, once a path is set, to a file,
 * and keeps the newest 256 lines in memory. Both logs go through a single write function, and
 * everything shared lives in one state object made on first use.
 */
#include "platform/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace dr::Log {
namespace {

/// Appends each line to the log file and closes it again at once.
class AppendAndCloseSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    void SetPath(std::filesystem::path path) {
        // The base class holds this same mutex while it calls sink_it_, so the path cannot change
        // in the middle of a line.
        std::lock_guard lock(mutex_);
        path_ = std::move(path);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // Lines logged before a path is set are not kept back for the file.
        if (path_.empty()) return;
        spdlog::memory_buf_t formatted;
        formatter_->format(msg, formatted);
        if (std::FILE* f = std::fopen(path_.c_str(), "ab")) {
            std::fwrite(formatted.data(), 1, formatted.size(), f);
            std::fclose(f);
        }
    }
    void flush_() override {}

private:
    std::filesystem::path path_;
};

struct State {
    // Guards `recent` only; the sinks do their own locking.
    std::mutex mutex;
    std::shared_ptr<AppendAndCloseSink> fileSink = std::make_shared<AppendAndCloseSink>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> errSink =
        std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger;
    std::deque<Line> recent;

    State() {
        logger = std::make_shared<spdlog::logger>("dragrace", spdlog::sinks_init_list{errSink, fileSink});
        logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        // The logger's default level is info, which would drop debug lines before either sink saw
        // them.
        logger->set_level(spdlog::level::debug);
        errSink->set_level(spdlog::level::debug);
    }
};

State& state() {
    // A local static is built on the first call, under the language's own lock, so logging works
    // from any thread or static initialiser.
    static State s;
    return s;
}

void Write(bool error, std::string_view line) {
    State& s = state();
    // The line goes in as an argument, so braces in it are not taken for format fields.
    s.logger->log(error ? spdlog::level::err : spdlog::level::debug, "{}", line);
    std::lock_guard lock(s.mutex);
    s.recent.push_back({error, std::string(line)});
    if (s.recent.size() > 256) s.recent.pop_front();
}

}  // namespace

void SetLogFile(const std::filesystem::path& file) { state().fileSink->SetPath(file); }
void SetQuiet(bool quiet) { state().errSink->set_level(quiet ? spdlog::level::err : spdlog::level::debug); }
void Debug(std::string_view line) { Write(false, line); }
void Error(std::string_view line) { Write(true, line); }

std::vector<Line> Recent() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The copy is made under the lock, so the caller can walk through it while other threads log.
    return {s.recent.begin(), s.recent.end()};
}

void ClearRecent() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.recent.clear();
}

}  // namespace dr::Log
