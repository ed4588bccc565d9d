/*
 * Thin wrappers over POSIX descriptor calls: an owner that closes a descriptor once, loops that
 * retry on EINTR and carry on after partial reads and writes, and a directory listing that stats
 * the entries whose type or size it needs.
 */
#include "platform/fd_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace pellavo::fs {

void UniqueFd::reset(int fd) {
    // Closes the old descriptor before taking the new one; reset() with no argument just closes.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

int UniqueFd::close() {
    if (fd_ < 0) return 0;
    // Linux releases the descriptor even when close reports EINTR: never retry.
    const int result = ::close(std::exchange(fd_, -1));
    // EINTR is reported as success; fd_ is already -1 before close runs, so a second close()
    // returns 0.
    return result == 0 || errno == EINTR ? 0 : errno;
}

int IoStatus::error_number() const { return stalled ? EIO : error; }

IoStatus write_all(int fd, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return {errno};
        }
        // A write of 0 bytes with data left would repeat forever, so the loop ends as stalled.
        if (written == 0) return {0, true};
        data = data.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

IoStatus copy_all(int from, int to) {
    std::vector<std::uint8_t> buffer(1 << 18);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return {errno};
        }
        if (got == 0) return {};
        if (const IoStatus status = write_all(to, std::span(buffer.data(), static_cast<std::size_t>(got))); !status.ok()) {
            return status;
        }
    }
}

int read_all(int fd, std::vector<std::uint8_t>& data, std::size_t limit) {
    std::uint8_t chunk[1 << 16];
    // The check comes before each read, so data can end up to one 64 KiB chunk past limit: with
    // limit 100 and 90 bytes held, a full chunk brings it to 65626.
    while (data.size() <= limit) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        data.insert(data.end(), chunk, chunk + got);
    }
    return 0;
}

int flush_to_device(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

int try_lock_exclusive(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

int list_entries(DIR* dir, std::vector<DirEntry>& out) {
    for (;;) {
        // readdir returns null both at the end and on error; errno set to 0 first tells the two
        // apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) return errno;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = entry->d_type;
        std::uint64_t size = 0;
        // DT_UNKNOWN comes from file systems that do not fill d_type, and a regular file needs
        // stat for its size; other types are taken as readdir gives them.
        if (type == DT_UNKNOWN || type == DT_REG) {
            struct stat info {};
            if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT) continue;
                return errno;
            }
            type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : S_ISREG(info.st_mode) ? DT_REG : DT_UNKNOWN;
            if (type == DT_REG) size = static_cast<std::uint64_t>(info.st_size);
        }
        out.push_back(DirEntry{std::string(name), type == DT_REG, type == DT_DIR, type == DT_LNK, size});
    }
}

}  // namespace pellavo::fs
