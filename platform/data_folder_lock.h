#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/fd_io.h"

namespace pellavo {

// One program per data folder: an exclusive lock (flock) on the folder
// itself, held from before anything reads or writes the folder until the
// process ends. The kernel lets it go with the process, also after a kill;
// programs started from this one do not inherit it. The lock file in the
// folder is locked as well when it can be opened, so that an earlier
// version, which locks only that file, is kept out too; a stray entry of
// that name (a folder, a dangling link, a file this user may not open)
// leaves the folder's own lock in charge. Where the file system locks no
// folder, the lock file alone does.
class DataFolderLock {
public:
    enum class State {
        Held,           // this program holds it
        HeldElsewhere,  // another program runs on the folder
        Unavailable,    // no lock could be had (error()); the program must not run on the folder
    };

    // Creates the folder (with its parents) when it is missing, then the
    // lock file `name` in it, and takes the lock without waiting; with `wait`
    // above zero it waits up to that long for a program that is ending. An
    // existing folder and lock file are not written; a folder that cannot
    // be opened gets no lock file.
    static DataFolderLock take(const std::filesystem::path& folder, const std::string& name,
                               std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    State state() const { return state_; }
    // Why it is unavailable, ending with the error text.
    const std::string& error() const { return error_; }

private:
    DataFolderLock(State state, fs::UniqueFd folder, fs::UniqueFd file, std::string error)
        : state_(state), folder_(std::move(folder)), file_(std::move(file)), error_(std::move(error)) {}

    State state_;
    fs::UniqueFd folder_;
    fs::UniqueFd file_;
    std::string error_;
};

}  // namespace pellavo
