#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <tuple>
#include <utility>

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
    const int folder_error = lock_until(directory.get(), deadline);
    if (folder_error == EWOULDBLOCK) return DataFolderLock(State::HeldElsewhere, {}, {}, {});
    // Opening an existing file changes nothing. Whatever keeps the file from
    // being opened or locked (other than a holder) is a stray entry, as long
    // as the folder itself is locked.
    const auto lock_file = [&](int mode) {
        fs::UniqueFd file(::openat(directory.get(), name.c_str(), mode | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600));
        const int error = file ? lock_until(file.get(), deadline) : errno;
        return std::pair(error == 0 ? std::move(file) : fs::UniqueFd(), error);
    };
    auto [file, file_error] = lock_file(O_RDONLY);
    // Some network file systems lock no folder, and a file only when it is
    // open for writing.
    if (folder_error != 0 && file_error != 0 && file_error != EWOULDBLOCK) std::tie(file, file_error) = lock_file(O_WRONLY);
    if (file_error == EWOULDBLOCK) return DataFolderLock(State::HeldElsewhere, {}, {}, {});
    if (folder_error != 0 && file_error != 0) return unavailable(folder_error);
    return DataFolderLock(State::Held, std::move(directory), std::move(file), {});
}

}  // namespace pellavo
