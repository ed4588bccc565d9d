#pragma once

#include <sys/types.h>
#include <sys/vfs.h>

#include <optional>
#include <string>
#include <variant>

namespace pellavo {

// The file an export replaces or creates: the folder it stands in and its
// name there, after following the symbolic links the path ends in, with the
// permission bits of the file that is there now.
struct ExportTarget {
    std::string folder;
    std::string name;
    std::optional<mode_t> existing_mode;
};

// The target of `path`, or the German sentence that refuses it: the folder
// sentence when the path has no existing folder, the creation sentence for
// what is no regular file (a pipe, a device, a folder, a file of the
// kernel's) or cannot be looked at. Nothing is opened or written.
std::variant<ExportTarget, std::string> resolve_export_target(const std::string& path);

// The kernel's own file systems: their files look like regular files, but a
// write to one changes the running system (a process's name, a setting) and
// stores nothing.
bool is_pseudo_file_system(const struct statfs& info);
// Whether the open file is on one of them: a new file in such a folder.
bool is_on_pseudo_file_system(int fd);

// "Datei konnte nicht angelegt werden: " and the reason.
std::string not_created_text(const std::string& reason);
// The reason for `path` that is no regular file.
std::string not_a_regular_file_text(const std::string& path);

}  // namespace pellavo
