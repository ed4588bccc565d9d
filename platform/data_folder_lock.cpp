#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/os_error.h"
#include "platform/services/fs_ops.h"

namespace pellavo {

namespace {

constexpr std::chrono::milliseconds retry_interval{25};

int try_lock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

}  // namespace

DataFolderLock DataFolderLock::take(const std::filesystem::path& folder, const std::string& name,
                                    std::chrono::milliseconds wait) {
    const std::string failure = "Der Datenordner „" + folder.string() + "“ kann nicht gesperrt werden: ";
    if (const int error = fs::make_folder_with_parents(folder.string())) {
        return DataFolderLock(State::Unavailable, {}, failure + os_error_text(error));
    }
    // Read-only is enough for flock, and opening an existing file changes nothing.
    fs::UniqueFd fd(::open((folder / name).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (!fd) return DataFolderLock(State::Unavailable, {}, failure + os_error_text(errno));
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int error = try_lock(fd.get());
        if (error == 0) return DataFolderLock(State::Held, std::move(fd), {});
        if (error != EWOULDBLOCK) return DataFolderLock(State::Unavailable, {}, failure + os_error_text(error));
        if (std::chrono::steady_clock::now() >= deadline) return DataFolderLock(State::HeldElsewhere, {}, {});
        std::this_thread::sleep_for(retry_interval);
    }
}

}  // namespace pellavo
