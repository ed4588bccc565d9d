/*
 * Keeps the files of the latest drop behind random tokens and reads them back. take_drop turns the
 * drop's URIs into local paths, keeps only regular files as lstat sees them, and maps a fresh
 * token to each path and display name. source and read look a token up, and read_dropped_file
 * opens the path again and checks it anew, because the file may have changed since the drop.
 */
#include "platform/drop/dropped_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>

#include <glib.h>
#include <sodium.h>

#include "platform/fd_io.h"
#include "platform/gobject_ptr.h"
#include "platform/os_error.h"

namespace pellavo {

namespace {

std::string new_token() {
    // sodium_init must succeed before randombytes_buf; the static's initialiser makes it run once,
    // on the first token.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    std::array<unsigned char, 16> random{};
    randombytes_buf(random.data(), random.size());
    // 16 bytes give 32 hex digits plus the terminating NUL that sodium_bin2hex writes, hence 33.
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), random.data(), random.size());
    return std::string(hex.data(), 32);
}

std::string display_name(const std::string& path) {
    // GLib gives a UTF-8 form of the base name, whatever the file name's encoding.
    GCharPtr name(g_filename_display_basename(path.c_str()));
    return name ? std::string(name.get()) : std::string();
}

std::string quoted(const std::string& name) { return "„" + name + "“"; }

Result<std::vector<std::uint8_t>> read_failure(const std::string& name, int error) {
    return Result<std::vector<std::uint8_t>>::failure(quoted(name) + " konnte nicht gelesen werden: " +
                                                      os_error_text(error));
}

Result<std::vector<std::uint8_t>> too_large(const std::string& name) {
    return Result<std::vector<std::uint8_t>>::failure(quoted(name) +
                                                      " ist größer als 64 MiB und kann nicht gelesen werden.");
}

}  // namespace

std::string local_path_of_uri(const std::string& uri) {
    char* host = nullptr;
    GError* raw_error = nullptr;
    GCharPtr path(g_filename_from_uri(uri.c_str(), &host, &raw_error));
    GErrorPtr error(raw_error);
    GCharPtr host_owned(host);
    if (!path) return {};
    if (host_owned && *host_owned && g_ascii_strcasecmp(host_owned.get(), "localhost") != 0) return {};
    return path.get();
}

std::vector<DroppedFile> DroppedFileStore::take_drop(const std::vector<std::string>& uris) {
    // Cleared first, so the previous drop's tokens stop working even when no URI of this drop is
    // usable.
    by_token_.clear();
    std::vector<DroppedFile> files;
    for (const auto& uri : uris) {
        const std::string path = local_path_of_uri(uri);
        if (path.empty()) continue;
        struct stat info {};
        // lstat, not stat: a link is judged as a link and skipped, as are folders and missing
        // paths.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        DroppedFile file{new_token(), display_name(path), static_cast<std::uint64_t>(info.st_size)};
        by_token_.emplace(file.token, DroppedFileSource{path, file.name});
        files.push_back(std::move(file));
    }
    return files;
}

std::optional<DroppedFileSource> DroppedFileStore::source(std::string_view token) const {
    const auto found = by_token_.find(std::string(token));
    if (found == by_token_.end()) return std::nullopt;
    return found->second;
}

Result<std::vector<std::uint8_t>> DroppedFileStore::read(std::string_view token) const {
    const auto found = source(token);
    if (!found) return Result<std::vector<std::uint8_t>>::failure(dropped_file_gone_text);
    return read_dropped_file(*found);
}

Result<std::vector<std::uint8_t>> read_dropped_file(const DroppedFileSource& entry) {

    // O_NONBLOCK: a FIFO put in the file's place must not hang the window.
    fs::UniqueFd fd(::open(entry.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) return read_failure(entry.name, errno);
    struct stat info {};
    // fstat on the open descriptor checks the file actually opened, not whatever the path names by
    // now.
    if (::fstat(fd.get(), &info) != 0) return read_failure(entry.name, errno);
    if (!S_ISREG(info.st_mode)) {
        return Result<std::vector<std::uint8_t>>::failure(quoted(entry.name) + " ist keine Datei.");
    }
    if (static_cast<std::uint64_t>(info.st_size) > dropped_file_limit) return too_large(entry.name);

    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    // read_all may pass the limit by up to one 64 KiB chunk before it stops, which the next check
    // catches.
    if (const int error = fs::read_all(fd.get(), data, dropped_file_limit)) return read_failure(entry.name, error);
    // The file may grow while it is read.
    if (data.size() > dropped_file_limit) return too_large(entry.name);
    return data;
}

}  // namespace pellavo
