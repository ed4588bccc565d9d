#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/fd_io.h"

namespace pellavo {

// One program per data folder: an exclusive lock (flock) on a file in the
// folder, held from before anything reads or writes the folder until the
// process ends. The kernel lets it go with the process, also after a kill;
// programs started from this one do not inherit it.
class DataFolderLock {
public:
    enum class State {
        Held,           // this program holds it
        HeldElsewhere,  // another program runs on the folder
        Unavailable,    // no lock could be had (error()); the folder is not guarded
    };

    // Creates the folder (with its parents) when it is missing, then the
    // lock file `name` in it, and takes the lock without waiting; with `wait`
    // above zero it waits up to that long for a program that is ending. An
    // existing folder and lock file are not written.
    static DataFolderLock take(const std::filesystem::path& folder, const std::string& name,
                               std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    State state() const { return state_; }
    // Why it is unavailable, ending with the error text.
    const std::string& error() const { return error_; }

private:
    DataFolderLock(State state, fs::UniqueFd fd, std::string error)
        : state_(state), fd_(std::move(fd)), error_(std::move(error)) {}

    State state_;
    fs::UniqueFd fd_;
    std::string error_;
};

}  // namespace pellavo
