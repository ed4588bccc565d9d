/*
 * Creates uniquely named hidden temporary files inside an open folder, and recognises such names
 * later. A name is a dot, the target name cut to 200 bytes, the caller's marker and eight random
 * hex digits; is_temporary_name checks that same shape from the end.
 */
#include "platform/temporary_beside.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace pellavo::fs {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";
constexpr std::size_t random_digits = 8;
// Room for the marker and the digits within a file name's 255 bytes.
constexpr std::size_t longest_kept_name = 200;

}  // namespace

int create_temporary_beside(int folder, const std::string& name, std::string_view marker, mode_t permissions,
                            std::string& out_name, UniqueFd& out) {
    // Up to 100 names are tried. Only a collision leads to another attempt, and if every attempt
    // collides the result is EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint8_t random[random_digits / 2];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return errno ? errno : EIO;
        // For example, the name "notes.txt" with the marker ".tmp-" gives ".notes.txt.tmp-"
        // followed by eight hex digits such as "3fa0c91e".
        std::string candidate = "." + name.substr(0, longest_kept_name) + std::string(marker);
        for (const std::uint8_t byte : random) {
            candidate += hex_digits[byte >> 4];
            candidate += hex_digits[byte & 15];
        }
        // O_CREAT with O_EXCL fails on any existing entry, including a symlink, so only a newly
        // created file is ever opened.
        const int fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, permissions);
        if (fd >= 0) {
            out.reset(fd);
            out_name = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

bool is_temporary_name(std::string_view name, std::string_view marker) {
    const std::size_t tail = marker.size() + random_digits;
    // At least one byte must sit between the leading dot and the marker. With a five-byte marker,
    // a name needs at least 2 + 5 + 8 = 15 bytes.
    if (name.size() < 2 + tail || name.front() != '.') return false;
    const std::string_view end = name.substr(name.size() - tail);
    if (end.substr(0, marker.size()) != marker) return false;
    // The last eight bytes must all be lowercase hex digits.
    return end.substr(marker.size()).find_first_not_of(hex_digits) == std::string_view::npos;
}

}  // namespace pellavo::fs
