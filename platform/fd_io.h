#pragma once

#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace pellavo::fs {

// Owns one file descriptor and closes it once.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1);
    // Closes now and reports the error number of the close (0 on success).
    int close();

private:
    int fd_ = -1;
};

// How a write or copy loop ended: `error` is the error number of the call
// that failed; `stalled` means write() took no byte of what was left, which
// each caller words in its own way.
struct IoStatus {
    int error = 0;
    bool stalled = false;

    bool ok() const { return error == 0 && !stalled; }
    // The error number, with a stalled write counted as EIO.
    int error_number() const;
};

// Writes every byte, retrying on EINTR and after partial writes.
IoStatus write_all(int fd, std::span<const std::uint8_t> data);
// Reads `from` to its end and writes all of it to `to`.
IoStatus copy_all(int from, int to);
// Reads `fd` to its end onto `data`, retrying on EINTR, and stops early once
// `data` holds more than `limit` bytes: 0 or the error number.
int read_all(int fd, std::vector<std::uint8_t>& data, std::size_t limit = SIZE_MAX);
// fsync, retried on EINTR: 0 or the error number.
int flush_to_device(int fd);
// An exclusive flock without waiting, retried on EINTR: 0, EWOULDBLOCK while
// another open file holds it, or the error number.
int try_lock_exclusive(int fd);

struct DirEntry {
    std::string name;
    bool is_file = false;
    bool is_directory = false;
    bool is_symlink = false;
    // Bytes of a regular file; 0 for any other entry.
    std::uint64_t size = 0;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Appends the folder's entries in listing order, without "." and "..", each
// by its own type: a link is a link, never what it points to; a regular file
// with its size. A file removed while the folder is listed is left out. 0 or
// the error number.
int list_entries(DIR* dir, std::vector<DirEntry>& out);

}  // namespace pellavo::fs
