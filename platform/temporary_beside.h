#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/fd_io.h"

namespace pellavo::fs {

// A hidden file made beside a target in the same folder, which is renamed
// over the target once it is whole: the target is at every moment the old
// file or the whole new one. Its name is ".<target name><marker><8 hex
// digits>", so that what a cut-off run left can be told from everything
// else in the folder.

// Removes the temporary file unless it was put in place. `folder` must stay
// open while it lives.
struct TemporaryEntry {
    int folder;
    std::string name;
    bool placed = false;
    TemporaryEntry(int folder_fd, std::string entry) : folder(folder_fd), name(std::move(entry)) {}
    TemporaryEntry(const TemporaryEntry&) = delete;
    TemporaryEntry& operator=(const TemporaryEntry&) = delete;
    ~TemporaryEntry() {
        if (!placed) ::unlinkat(folder, name.c_str(), 0);
    }
};

// Creates the temporary file for `name` in `folder` exclusively, never
// through a link, with `permissions` less the umask, open for writing:
// 0 or the error number.
int create_temporary_beside(int folder, const std::string& name, std::string_view marker, mode_t permissions,
                            std::string& out_name, UniqueFd& out);

// Whether `name` is that of a temporary file made with `marker`.
bool is_temporary_name(std::string_view name, std::string_view marker);

}  // namespace pellavo::fs
