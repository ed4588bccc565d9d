#include "host/export.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "platform/fd_io.h"
#include "platform/os_error.h"

namespace pellavo {
namespace {

// The path without its last component; empty when there is none (the root,
// or a bare file name). Trailing slashes belong to the last component.
std::string folder_part(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) return {};
    const std::size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos) return {};
    std::size_t folder_end = slash;
    while (folder_end > 0 && path[folder_end - 1] == '/') --folder_end;
    return folder_end == 0 ? std::string("/") : path.substr(0, folder_end);
}

bool is_existing_folder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes everything or returns the error text of the first failure.
std::optional<std::string> write_contents(int fd, std::string_view contents) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
    const fs::IoStatus status = fs::write_all(fd, std::span(bytes, contents.size()));
    if (status.stalled) return std::string("failed to write whole buffer");
    if (status.error) return os_error_text(status.error);
    return std::nullopt;
}

// open_target's answer for a pipe, a socket or a device.
constexpr int not_a_regular_file = -1;

// What is there already must be a regular file: a pipe would block the
// opening until a reader comes, a device takes the bytes but is no file.
int refuse_special_file(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : not_a_regular_file;
}

// The kernel's own file systems: their files look like regular files, but a
// write to one changes the running system (a process's name, a setting) and
// stores nothing.
bool is_pseudo_file_system(const struct statfs& info) {
    switch (static_cast<unsigned long>(info.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case EFIVARFS_MAGIC:
        case PSTOREFS_MAGIC:
            return true;
        default:
            return false;
    }
}

int refuse_pseudo_file_system(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return errno;
    return is_pseudo_file_system(info) ? not_a_regular_file : 0;
}

// Opens the target for writing, creating it or emptying it (or, with
// `append`, keeping what it holds and writing at its end): 0, the error
// number or not_a_regular_file. Nothing that is not a regular file, or is a
// file of the kernel's, is opened for long, emptied or written.
int open_target(const std::string& path, bool append, fs::UniqueFd& file) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (const int error = refuse_special_file(info)) return error;
        struct statfs system {};
        if (::statfs(path.c_str(), &system) == 0 && is_pseudo_file_system(system)) return not_a_regular_file;
    }
    // 0666 less the umask for a new file; an existing file keeps its bits.
    file.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0), 0666));
    if (!file) return errno;
    if (::fstat(file.get(), &info) != 0) return errno;
    if (const int error = refuse_special_file(info)) return error;
    if (const int error = refuse_pseudo_file_system(file.get())) return error;
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    if (!append && ::ftruncate(file.get(), 0) != 0) return errno;
    return 0;
}

}  // namespace

std::string not_chosen_text(const std::string& path) {
    return "Zugriff verweigert: „" + path + "“ wurde nicht im Speichern-Dialog gewählt.";
}

std::optional<std::string> write_export(const std::string& path, std::string_view contents, bool append) {
    if (!is_existing_folder(folder_part(path))) return "Der Ordner für „" + path + "“ existiert nicht.";

    fs::UniqueFd file;
    if (const int error = open_target(path, append, file)) {
        const std::string reason =
            error == not_a_regular_file ? "„" + path + "“ ist keine gewöhnliche Datei." : os_error_text(error);
        return "Datei konnte nicht angelegt werden: " + reason;
    }

    if (auto error = write_contents(file.get(), contents)) return "Schreiben fehlgeschlagen: " + *error;
    if (const int error = fs::flush_to_device(file.get())) return "Datei konnte nicht abgeschlossen werden: " + os_error_text(error);
    file.close();  // an error on closing is ignored
    return std::nullopt;
}

}  // namespace pellavo
