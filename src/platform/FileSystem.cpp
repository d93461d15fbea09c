/*
 * Reads, replaces and renames files directly through Linux system calls, reporting I/O failures by
 * return value and error text. Reading goes through a descriptor that closes itself. Replacing
 * writes a temporary neighbour, flushes it, closes it and renames it over the target, and that
 * order is what protects the old content. Moving aside tries one name after another until a rename
 * succeeds. Both renaming paths finish by flushing the parent directory. The only state kept
 * between calls is the counter for temporary names.
 */
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dr {
namespace {

std::string ErrnoText(int code) { return std::system_category().message(code); }

// Builds "what path: reason", such as "cannot open a.dat: No such file or directory". The error
// code comes in as an argument, so later calls that change errno cannot alter the message.
std::string Describe(std::string_view what, const std::filesystem::path& path, int code) {
    std::string text(what);
    text += ' ';
    text += path.string();
    text += ": ";
    text += ErrnoText(code);
    return text;
}

/// Closes `fd` when the scope ends, unless released first.
class FileHandle {
public:
    // Takes ownership of the descriptor; a negative one means there is nothing to close. Copying
    // is deleted because two owners would close the same number twice.
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    /// Closes now and reports the result of close() (a delayed write error shows up here).
    int CloseNow() {
        // Ownership is given up before the call, so the destructor cannot close the number a
        // second time, even when close() reports an error.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

// write() may take fewer bytes than offered, so the loop continues from `done`: if 6 of 10 bytes
// go out first, the next call offers 4 from offset 6. `code` is set only on failure; an empty span
// succeeds without a call.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes, int& code) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was written; the same range is offered again.
            if (errno == EINTR) continue;
            code = errno;
            return false;
        }
        if (n == 0) {  // no progress and no error: treat as a full disk rather than spin
            code = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void FlushDirectory(const std::filesystem::path& dir) {
    // The parent path of a bare file name is empty, which open() would reject, so "." stands in
    // for the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems refuse fsync on a directory; the file itself is already on the disk.
    (void)::fsync(fd);
    ::close(fd);
}

/// Renames `from` to `to` only if `to` does not exist. Returns 0 or an errno value.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // With this flag the kernel checks for the name and renames in one step, so no other process
    // can create `to` in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int code = errno;
    // Only these two codes lead to the fallbacks. Any other, EEXIST included, is the final answer
    // for the caller.
    if (code != EINVAL && code != ENOSYS) return code;
    // The file system has no "no replace" rename: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    code = errno;
    if (code == EEXIST) return code;
    // No hard links either (FAT and the like): check, then rename.
    struct stat st {};
    // lstat() does not follow links, so a symbolic link pointing nowhere also counts as a taken
    // name.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::string& error,
                                                       std::size_t maxBytes) {
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = Describe("cannot open", file, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = Describe("cannot inspect", file, errno);
        return std::nullopt;
    }
    // For a device or a pipe the size does not tell how much there is to read, so only regular
    // files go on.
    if (!S_ISREG(st.st_mode)) {
        error = file.string() + " is not a regular file";
        return std::nullopt;
    }
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error = file.string() + " is too large (" + std::to_string(st.st_size) + " bytes)";
        return std::nullopt;
    }
    // The size from fstat is just a first guess. `done` counts the bytes really read, and the loop
    // ends when read() returns 0, not when this size is reached.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    for (;;) {
        // A full buffer does not prove the end of the file. For a 100-byte file the first read
        // fills it, the buffer grows to 4196, the next read returns 0 and the result is cut back
        // to 100.
        if (done == bytes.size()) {
            // The file may have grown since fstat; read on in small steps, within the limit.
            if (bytes.size() >= maxBytes) {
                // At the limit the buffer may not grow, so a one-byte read tells a file of exactly
                // `maxBytes` from a longer one.
                std::uint8_t probe;
                const ssize_t n = ::read(fd.get(), &probe, 1);
                if (n == 0) break;
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    error = Describe("cannot read", file, errno);
                    return std::nullopt;
                }
                error = file.string() + " is too large";
                return std::nullopt;
            }
            bytes.resize(std::min(maxBytes, bytes.size() + 4096));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", file, errno);
            return std::nullopt;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

bool ReplaceFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                           std::string& error) {
    // Shared by all calls in the process, while the process id in the name keeps separate
    // processes apart.
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir = target.parent_path();

    // A fresh name beside the target, so the rename stays within one file system.
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        // O_EXCL fails with EEXIST on an existing name, so a file left there earlier is never
        // overwritten; it just costs one attempt.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            error = Describe("cannot create", temp, errno);
            return false;
        }
    }
    if (fd < 0) {
        error = "cannot find a free temporary name beside " + target.string();
        return false;
    }

    FileHandle file(fd);
    // `code` is a copy taken before the close and unlink below can change errno. If CloseNow()
    // itself failed, get() is already -1 and the close is not repeated.
    auto fail = [&](std::string_view what, int code) {
        if (file.get() >= 0) file.CloseNow();
        ::unlink(temp.c_str());
        error = Describe(what, temp, code);
        return false;
    };

    int code = 0;
    if (!WriteAll(file.get(), bytes, code)) return fail("cannot write", code);
    // The flush has to come before the rename; otherwise a power loss could leave the target's
    // name on data that never reached the disk.
    if (::fsync(file.get()) != 0) return fail("cannot flush", errno);
    if (file.CloseNow() != 0) return fail("cannot close", errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        code = errno;
        ::unlink(temp.c_str());
        error = Describe("cannot replace", target, code);
        return false;
    }
    FlushDirectory(dir);
    return true;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view label,
                                               std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // This text stays in use only if the local time cannot be worked out.
    char stamp[32] = "00000000-000000";
    if (::localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    std::filesystem::path base = file;
    base += ".";
    base += std::string(label);
    base += "-";
    base += stamp;

    // There is no check for a free name beforehand: the rename itself reports a taken one as
    // EEXIST and the next number is tried. Any other error ends the search at once.
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path candidate = base;
        if (n > 1) candidate += "-" + std::to_string(n);
        const int code = RenameNoReplace(file, candidate);
        if (code == 0) {
            FlushDirectory(file.parent_path());
            return candidate;
        }
        if (code != EEXIST) {
            error = Describe("cannot rename", file, code);
            return std::nullopt;
        }
    }
    error = "cannot find a free name beside " + file.string();
    return std::nullopt;
}

}  // namespace dr
