#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/fd_io.h"
#include "platform/result.h"

namespace pellavo::updater {

// The path of the running executable; empty when it cannot be found. Read
// it at start and keep it: once an update has been renamed over the file,
// the kernel names the running one "… (deleted)".
std::string running_executable_path();

// Removes the hidden download files beside `target` that a download cut off
// (the program killed or the machine off) left behind. A download still
// under way in another program holds its file and keeps it.
void remove_interrupted_downloads(const std::string& target);

// A download on its way to replace `target`: a hidden temporary file in the
// target's folder, so that the finished file can be renamed over the target
// in one step. Removed when it goes unless it was put in place; while it
// exists this process holds a lock on it, so that the start of another
// program does not take it for a leftover.
class DownloadFile {
public:
    // Fails when the target's folder cannot take a new file, or the target
    // exists and is not a regular file.
    static Result<DownloadFile> create_beside(const std::string& target);

    DownloadFile(DownloadFile&& other) noexcept;
    DownloadFile& operator=(DownloadFile&&) = delete;
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile();

    int fd() const { return file_.get(); }
    std::uint64_t size() const { return size_; }
    const std::string& path() const { return path_; }

    // Appends a piece; nullopt or the error text.
    std::optional<std::string> append(std::span<const std::uint8_t> piece);
    // Flushes the file, gives it the target's permission bits (0755 for a new
    // target) and renames it over the target; the folder is flushed too. On
    // failure the target stays as it was.
    std::optional<std::string> place();

private:
    DownloadFile(std::string target, std::string path, fs::UniqueFd file, unsigned permissions);

    std::string target_;
    std::string path_;
    fs::UniqueFd file_;
    unsigned permissions_ = 0755;
    std::uint64_t size_ = 0;
    bool placed_ = false;
};

}  // namespace pellavo::updater
