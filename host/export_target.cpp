#include "host/export_target.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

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

// The last component of a path that does not end in a slash.
std::string name_part(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_existing_folder(const std::string& folder) {
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool is_on_pseudo_file_system(int fd) {
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 && is_pseudo_file_system(info);
}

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

namespace {

// What the kernel follows at most before it gives up with ELOOP.
constexpr int most_links_followed = 40;

std::optional<std::string> read_link(const std::string& path, int& error) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            error = errno;
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string not_created_text(const std::string& reason) { return "Datei konnte nicht angelegt werden: " + reason; }

std::string not_a_regular_file_text(const std::string& path) { return "„" + path + "“ ist keine gewöhnliche Datei."; }

std::variant<ExportTarget, std::string> resolve_export_target(const std::string& path) {
    if (!is_existing_folder(folder_part(path))) return "Der Ordner für „" + path + "“ existiert nicht.";
    const auto failed = [](int error) { return not_created_text(os_error_text(error)); };
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT) return failed(errno);
            // Only a folder's path may end in a slash.
            if (current.back() == '/') return failed(EISDIR);
            return ExportTarget{folder_part(current), name_part(current), std::nullopt};
        }
        if (S_ISDIR(info.st_mode)) return failed(EISDIR);
        if (S_ISLNK(info.st_mode)) {
            if (links == most_links_followed) return failed(ELOOP);
            int error = 0;
            const auto link = read_link(current, error);
            if (!link) return failed(error);
            if (link->empty()) return failed(ENOENT);
            current = link->front() == '/' ? *link : folder_part(current) + "/" + *link;
            continue;
        }
        // A pipe would wait for a reader, a device takes the bytes but is
        // no file.
        if (!S_ISREG(info.st_mode)) return not_created_text(not_a_regular_file_text(path));
        struct statfs system {};
        if (::statfs(current.c_str(), &system) != 0) return failed(errno);
        if (is_pseudo_file_system(system)) return not_created_text(not_a_regular_file_text(path));
        return ExportTarget{folder_part(current), name_part(current), info.st_mode & 07777};
    }
}

}  // namespace pellavo
