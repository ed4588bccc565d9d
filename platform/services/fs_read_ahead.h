#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/fs_ops.h"

namespace pellavo::fs {

// One file of the data folder ("data.json") read ahead on a thread of its
// own from process start, so that the page's first read of it is served
// from memory once the window and the web process are up. It serves exactly
// what is on disk: only the first read of that path, only while no file of
// the data folder was written, copied, renamed or removed through the
// service (or by the start's migration) since, and only while the file's
// state on disk is the one that was read.
class ReadAhead {
public:
    // Starts reading `path` (a relative path as the page names it).
    ReadAhead(DataFolder folder, std::string path);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The bytes read ahead, once, for a read of `path`; nothing for another
    // path, after a change, or when the file is no longer as it was read.
    // Waits for the reading thread when it has not finished yet.
    std::optional<std::vector<std::uint8_t>> take(std::string_view path);
    // The page script that hands the file's value to the page's first
    // document (see fs_database_preload.h), for the start: only while nothing
    // was taken or changed and the file is as it was read, and only when
    // the reading thread has it ready within `wait`. Taking it uses the read
    // ahead up: the page's reads of the file then go to disk.
    std::optional<std::string> take_preload_script(std::chrono::milliseconds wait);
    // Something in the data folder changed: the bytes are dropped.
    void invalidate();

private:
    void read();

    const DataFolder folder_;
    const std::string path_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;     // the reading thread has finished
    bool taken_ = false;    // the first read of the path came
    bool invalid_ = false;  // the data folder changed
    std::optional<std::vector<std::uint8_t>> bytes_;
    std::optional<std::string> script_;
    FileStamp stamp_;
    std::thread thread_;
};

}  // namespace pellavo::fs
