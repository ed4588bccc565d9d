#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/result.h"

namespace pellavo {

// The most a dropped file may hold to be read by the page.
inline constexpr std::uint64_t dropped_file_limit = 64ull * 1024 * 1024;

inline constexpr const char* dropped_file_gone_text = "Die Datei ist nicht mehr verfügbar.";

struct DroppedFileSource {
    std::string path;
    std::string name;  // for the error texts
};

struct DroppedFile {
    std::string token;  // 32 hex digits, 128 random bits
    std::string name;   // the file's name for display, UTF-8
    std::uint64_t size = 0;
};

// The files of the latest drop onto the window, each behind a random token.
// The page reads a file only through its token, and only while its drop is
// the latest: every drop replaces the tokens of the one before. Main thread
// only.
class DroppedFileStore {
public:
    // Takes the URIs of a new drop. Only file:// URIs of local regular files
    // count (no links, folders or other hosts); the rest are skipped.
    std::vector<DroppedFile> take_drop(const std::vector<std::string>& uris);

    // Where the file behind `token` lies; nothing when the token is not of
    // the latest drop.
    std::optional<DroppedFileSource> source(std::string_view token) const;

    // source() and read_dropped_file() in one.
    Result<std::vector<std::uint8_t>> read(std::string_view token) const;

private:
    std::unordered_map<std::string, DroppedFileSource> by_token_;
};

// The whole file, opened read-only without following a link; fails when the
// path is no longer a regular file or holds more than dropped_file_limit
// bytes. Any thread.
Result<std::vector<std::uint8_t>> read_dropped_file(const DroppedFileSource& source);

// The local path of a file:// URI with no host or "localhost"; empty otherwise.
std::string local_path_of_uri(const std::string& uri);

}  // namespace pellavo
