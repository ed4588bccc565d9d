/*
 * A background thread, started by the constructor, reads one data-folder file with its stamp and
 * builds a preload script from the bytes. take and take_preload_script share taken_, so at most
 * one of them ever hands out a result. Each waits for the read under mutex_ and returns its result
 * only if the file's stamp still matches. invalidate drops both results for good.
 */
#include "platform/services/fs_read_ahead.h"

#include "platform/services/fs_database_preload.h"

namespace pellavo::fs {

// A path outside the folder is kept as given: read_file refuses it, and take never matches it
// because its normalization is nullopt.
ReadAhead::ReadAhead(DataFolder folder, std::string path)
    : folder_(std::move(folder)), path_(normalize_confined_path(path).value_or(path)), thread_([this] { read(); }) {}

ReadAhead::~ReadAhead() { thread_.join(); }

void ReadAhead::read() {
    FileStamp stamp;
    auto result = folder_.read_file(path_, &stamp);
    // A file that grew while it was read is not taken as read.
    const bool whole = result && stamp.size == static_cast<std::int64_t>(result.value().size());
    std::optional<std::string> script = whole ? database_preload_script(result.value()) : std::nullopt;
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
        if (!invalid_ && whole) {
            bytes_ = std::move(result.value());
            script_ = std::move(script);
            stamp_ = stamp;
        }
    }
    finished_.notify_all();
}

std::optional<std::vector<std::uint8_t>> ReadAhead::take(std::string_view path) {
    if (normalize_confined_path(path) != path_) return std::nullopt;
    std::unique_lock lock(mutex_);
    if (taken_ || invalid_) return std::nullopt;
    taken_ = true;
    script_.reset();
    // Still reading: its result is worth the wait, a new read would take as long.
    finished_.wait(lock, [this] { return done_; });
    if (invalid_ || !bytes_) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = std::move(bytes_);
    bytes_.reset();
    lock.unlock();
    // Checked after unlocking, so the file system call does not hold up invalidate.
    const auto now = folder_.stamp(path_);
    if (!now || now.value() != stamp_) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadAhead::take_preload_script(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    if (taken_ || invalid_) return std::nullopt;
    // On timeout taken_ stays false, so take can still claim the bytes.
    if (!finished_.wait_for(lock, wait, [this] { return done_; }) || !script_) return std::nullopt;
    taken_ = true;
    std::optional<std::string> script = std::move(script_);
    script_.reset();
    bytes_.reset();
    lock.unlock();
    const auto now = folder_.stamp(path_);
    if (!now || now.value() != stamp_) return std::nullopt;
    return script;
}

void ReadAhead::invalidate() {
    const std::lock_guard lock(mutex_);
    invalid_ = true;
    bytes_.reset();
    script_.reset();
}

}  // namespace pellavo::fs
