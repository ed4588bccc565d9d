#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace pellavo::fs {

struct DirEntry {
    std::string name;
    bool is_file = false;
    bool is_directory = false;
    bool is_symlink = false;
};

// File operations confined to the application data folder. Every path is
// relative to it ("" names the folder itself); a path that is absolute, holds
// a NUL byte, climbs above the base or reaches outside through a link is
// refused before anything is touched. Errors carry the German texts of
// docs/bridge.md. Writes return only after the data reached the device.
class DataFolder {
public:
    explicit DataFolder(std::string base_path);

    const std::string& base_path() const { return base_; }

    Result<bool> exists(std::string_view path) const;
    Result<Unit> mkdir(std::string_view path, bool recursive) const;
    Result<std::vector<DirEntry>> read_dir(std::string_view path) const;
    // read_text_file and read_file both answer the raw bytes.
    Result<std::vector<std::uint8_t>> read_file(std::string_view path) const;
    Result<Unit> write_file(std::string_view path, std::span<const std::uint8_t> data, bool append) const;
    Result<Unit> copy_file(std::string_view from_path, std::string_view to_path) const;
    Result<Unit> rename(std::string_view old_path, std::string_view new_path) const;
    Result<Unit> remove(std::string_view path, bool recursive) const;

private:
    std::string base_;
};

}  // namespace pellavo::fs
