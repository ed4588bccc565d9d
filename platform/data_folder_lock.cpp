#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/os_error.h"
#include "platform/services/fs_ops.h"

namespace pellavo {

namespace {

constexpr std::chrono::milliseconds retry_interval{25};

// Takes the lock on `fd`, waiting until `deadline` while another holds it:
// 0, EWOULDBLOCK when the other still holds it then, or the error.
int lock_until(int fd, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const int error = fs::try_lock_exclusive(fd);
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return error;
        std::this_thread::sleep_for(retry_interval);
    }
}

}  // namespace

DataFolderLock DataFolderLock::take(const std::filesystem::path& folder, const std::string& name,
                                    std::chrono::milliseconds wait) {
    const std::string failure = "Der Datenordner „" + folder.string() + "“ kann nicht gesperrt werden: ";
    const auto unavailable = [&failure](int error) {
        return DataFolderLock(State::Unavailable, {}, {}, failure + os_error_text(error));
    };
    if (const int error = fs::make_folder_with_parents(folder.string())) return unavailable(error);
    // Read-only is enough for flock, also on a read-only mount; no file in
    // the folder can take the folder's place.
    fs::UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
    if (!directory) return unavailable(errno);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    if (const int error = lock_until(directory.get(), deadline)) {
        if (error == EWOULDBLOCK) return DataFolderLock(State::HeldElsewhere, {}, {}, {});
        return unavailable(error);
    }
    // Opening an existing file changes nothing. Whatever keeps the file from
    // being opened or locked (other than a holder) is a stray entry.
    fs::UniqueFd file(::openat(directory.get(), name.c_str(),
                               O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
    if (file && lock_until(file.get(), deadline) == EWOULDBLOCK) return DataFolderLock(State::HeldElsewhere, {}, {}, {});
    return DataFolderLock(State::Held, std::move(directory), std::move(file), {});
}

}  // namespace pellavo
