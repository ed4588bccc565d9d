#include "host/migrate.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/fd_io.h"
#include "platform/os_error.h"
#include "platform/services/fs_ops.h"

namespace pellavo {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kLegacyIdentifier = "com.tessaron.app";
constexpr const char* kDatabaseName = "data.json";
constexpr const char* kNotRegularSource = "the source path is neither a regular file nor a symlink to a regular file";
constexpr const char* kNotRegularTarget = "the target path is not a regular file";

bool exists_following_links(const stdfs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The folder's entries in listing order, each with its own type (a link is
// never taken for a folder); or the error text.
Result<std::vector<fs::DirEntry>> list_folder(const stdfs::path& folder) {
    using R = Result<std::vector<fs::DirEntry>>;
    fs::DirHandle dir(::opendir(folder.c_str()));
    if (!dir) return R::failure(os_error_text(errno));
    std::vector<fs::DirEntry> entries;
    if (const int error = fs::list_entries(dir.get(), entries)) return R::failure(os_error_text(error));
    return entries;
}

std::optional<std::string> copy_bytes(int from, int to) {
    const fs::IoStatus status = fs::copy_all(from, to);
    if (status.stalled) return std::string("failed to write whole buffer");
    if (status.error) return os_error_text(status.error);
    return std::nullopt;
}

// Copies content and permission bits of `source` (links followed) onto
// `target`. A pipe, socket or device is refused by its type before it is
// opened, and opened without blocking in case it is swapped in meanwhile, so
// it can never hang the start. The target is opened without following a link,
// so a link planted there is never written through.
std::optional<std::string> copy_one_file(const stdfs::path& source, const stdfs::path& target) {
    struct stat source_info {};
    if (::stat(source.c_str(), &source_info) != 0) return os_error_text(errno);
    if (!S_ISREG(source_info.st_mode)) return std::string(kNotRegularSource);

    fs::UniqueFd from(::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!from) return os_error_text(errno);
    if (::fstat(from.get(), &source_info) != 0) return os_error_text(errno);
    if (!S_ISREG(source_info.st_mode)) return std::string(kNotRegularSource);
    const mode_t permissions = source_info.st_mode & 0777;

    fs::UniqueFd to(::open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, permissions));
    if (!to) return os_error_text(errno);
    struct stat target_info {};
    if (::fstat(to.get(), &target_info) != 0) return os_error_text(errno);
    if (!S_ISREG(target_info.st_mode)) return std::string(kNotRegularTarget);
    if (::ftruncate(to.get(), 0) != 0) return os_error_text(errno);
    if (::fchmod(to.get(), permissions) != 0) return os_error_text(errno);

    if (auto error = copy_bytes(from.get(), to.get())) return error;
    if (const int error = to.close()) return os_error_text(error);
    return std::nullopt;
}

void report(const std::optional<std::string>& error) {
    if (error) {
        std::fprintf(stderr, "[migration] Übernahme aus %s fehlgeschlagen: %s\n", kLegacyIdentifier, error->c_str());
    } else {
        std::fprintf(stderr, "[migration] Datenordner aus %s übernommen\n", kLegacyIdentifier);
    }
    std::fflush(stderr);
}

std::optional<std::string> migrate(const stdfs::path& legacy, const stdfs::path& current) {
    if (const int error = fs::make_folder_with_parents(current)) return os_error_text(error);
    auto entries = list_folder(legacy);
    if (!entries) return entries.error();
    for (const fs::DirEntry& entry : entries.value()) {
        if (entry.name == kDatabaseName) continue;
        const stdfs::path target = current / entry.name;
        auto error = entry.is_directory ? copy_tree(legacy / entry.name, target) : copy_one_file(legacy / entry.name, target);
        if (error) return error;
    }
    // Last, so that a complete "data.json" means everything else arrived.
    return copy_one_file(legacy / kDatabaseName, current / kDatabaseName);
}

}  // namespace

std::optional<std::string> copy_tree(const stdfs::path& source, const stdfs::path& target) {
    if (const int error = fs::make_folder_with_parents(target)) return os_error_text(error);
    auto entries = list_folder(source);
    if (!entries) return entries.error();
    for (const fs::DirEntry& entry : entries.value()) {
        auto error = entry.is_directory ? copy_tree(source / entry.name, target / entry.name)
                                        : copy_one_file(source / entry.name, target / entry.name);
        if (error) return error;
    }
    return std::nullopt;
}

bool migrate_legacy_data_dir(const stdfs::path& current_data_dir) {
    stdfs::path current = current_data_dir;
    if (!current.empty() && !current.has_filename()) current = current.parent_path();  // a trailing "/"
    if (exists_following_links(current / kDatabaseName)) return false;
    if (!current.has_relative_path()) return false;  // the root, or nothing: no parent
    const stdfs::path legacy = current.parent_path() / kLegacyIdentifier;
    if (!exists_following_links(legacy / kDatabaseName)) return false;
    report(migrate(legacy, current));
    return true;
}

}  // namespace pellavo
