#include "engine/platform/Files.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Closes the descriptor when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    // Close reports write-back errors, so the writer checks it.
    bool Close() {
        const int fd = fd_;
        // Cleared even if close fails, so the destructor does not close the same number again,
        // which may by then belong to another file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take fewer bytes than offered: if 6 of 10 are taken, the last 4 go into the
        // next round.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads up to limit + 1 bytes, so a file that grew past the limit is noticed.
bool ReadUpTo(int fd, std::size_t limit, std::vector<std::uint8_t>& out) {
    std::uint8_t chunk[4096];
    // A buffer holding exactly limit bytes gets one more read, which tells a file that ends there
    // from one that goes on.
    while (out.size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

std::string TooLarge(std::size_t maxBytes) {
    return "more than the limit of " + std::to_string(maxBytes) + " bytes";
}

// Makes the rename itself survive a crash.
void SyncFolder(const std::filesystem::path& folder) {
    FileHandle dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

std::filesystem::path TemporaryFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    return temporary;
}

// The permissions of the file that path names, so that a replaced file keeps them: a read-only
// record stays read-only.
mode_t ModeToKeep(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0644;
}

// A fresh file: whatever a killed save left under the name (a file, a FIFO that would block the
// open, a link that would send the bytes elsewhere) is removed first, and never written through.
bool WriteSynced(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 mode_t mode, std::string& error) {
    ::unlink(path.c_str());
    FileHandle file(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.get() < 0) {
        error = Reason("cannot create " + path.string());
        return false;
    }
    if (::fchmod(file.get(), mode) != 0 || !WriteAll(file.get(), bytes) ||
        ::fsync(file.get()) != 0 || !file.Close()) {
        error = Reason("cannot write " + path.string());
        return false;
    }
    return true;
}

}  // namespace

bool Files::Exists(const std::filesystem::path& path) {
    // With an error code the call does not throw; a path that cannot be examined counts as absent.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAll(const std::filesystem::path& path,
                                                        std::size_t maxBytes, std::string& error) {
    // Non-blocking, so that a FIFO under the name cannot hold the game up at the open.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
        error = Reason("cannot open");
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = TooLarge(maxBytes);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    if (!ReadUpTo(file.get(), maxBytes, bytes)) {
        error = Reason("cannot read");
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) {
        error = TooLarge(maxBytes);
        return std::nullopt;
    }
    return bytes;
}

bool Files::ReplaceAtomically(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes, std::string& error) {
    const std::filesystem::path temporary = TemporaryFor(path);
    if (!WriteSynced(temporary, bytes, ModeToKeep(path), error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason("cannot rename " + temporary.string() + " to " + path.string());
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path.has_parent_path() ? path.parent_path() : std::filesystem::path("."));
    return true;
}

bool Files::RemoveLeftoverTemporary(const std::filesystem::path& path) {
    const std::filesystem::path temporary = TemporaryFor(path);
    struct stat info {};
    if (::lstat(temporary.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return ::unlink(temporary.c_str()) == 0;
}

std::optional<std::filesystem::path> Files::MoveAside(const std::filesystem::path& path,
                                                      std::string& error) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = path;
        aside += n == 1 ? std::string(".bad") : ".bad." + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        if (errno != EEXIST) {
            error = Reason("cannot rename " + path.string() + " to " + aside.string());
            return std::nullopt;
        }
    }
}

}  // namespace engine
