#include "platform/services/fs_read_ahead.h"

namespace pellavo::fs {

ReadAhead::ReadAhead(DataFolder folder, std::string path)
    : folder_(std::move(folder)), path_(normalize_confined_path(path).value_or(path)), thread_([this] { read(); }) {}

ReadAhead::~ReadAhead() { thread_.join(); }

void ReadAhead::read() {
    FileStamp stamp;
    auto result = folder_.read_file(path_, &stamp);
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
        // A file that grew while it was read is not taken as read.
        if (!invalid_ && result && stamp.size == static_cast<std::int64_t>(result.value().size())) {
            bytes_ = std::move(result.value());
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
    // Still reading: its result is worth the wait, a new read would take as long.
    finished_.wait(lock, [this] { return done_; });
    if (invalid_ || !bytes_) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = std::move(bytes_);
    bytes_.reset();
    lock.unlock();
    const auto now = folder_.stamp(path_);
    if (!now || now.value() != stamp_) return std::nullopt;
    return bytes;
}

void ReadAhead::invalidate() {
    const std::lock_guard lock(mutex_);
    invalid_ = true;
    bytes_.reset();
}

}  // namespace pellavo::fs
