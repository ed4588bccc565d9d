/*
 * Downloads an update into a hidden, locked file beside the target and renames it over the target.
 * create_beside takes the permission bits from the existing target and makes the file through
 * create_locked. append writes the pieces and counts the bytes, place flushes, renames and flushes
 * the folder, and the destructor unlinks a file that was never placed.
 * remove_interrupted_downloads removes the matching files whose lock it can take, so a download
 * another process still holds stays.
 */
#include "platform/updater/install.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/os_error.h"

namespace pellavo::updater {
namespace {

// The folder part of a path: "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and "app" gives
// ".".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string install_failure(int error) { return "Das Update konnte nicht installiert werden: " + os_error_text(error); }

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hidden download files beside a target are named ".<name>.update-" and
// six characters of mkostemp.
std::string download_prefix(const std::string& target) { return "." + name_of(target) + ".update-"; }
constexpr std::size_t unique_part_length = 6;

// Creates the download file and locks it. A start elsewhere that found it
// in the moment between the two may have removed it: then another one. On a
// file system without locks the file goes unlocked (and a start there
// leaves such files alone).
fs::UniqueFd create_locked(const std::string& pattern, std::string& path) {
    // After 8 failed attempts, errno is set to EAGAIN and an empty descriptor is returned.
    constexpr int attempts = 8;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        // mkostemp replaces the trailing XXXXXX in place and creates the file exclusively. When it
        // fails, the empty descriptor goes back with mkostemp's errno.
        fs::UniqueFd file(::mkostemp(name.data(), O_CLOEXEC));
        if (!file) return file;
        const int refused = fs::try_lock_exclusive(file.get());
        struct stat info {};
        // Keeps the file when the lock was taken and the file still has a link, or when locking
        // failed for a reason other than EWOULDBLOCK. A link count of 0 means another start
        // unlinked the file between its creation and the lock.
        if (refused == 0 ? ::fstat(file.get(), &info) == 0 && info.st_nlink > 0 : refused != EWOULDBLOCK) {
            path = name.data();
            return file;
        }
    }
    errno = EAGAIN;
    return fs::UniqueFd();
}

}  // namespace

std::string running_executable_path() {
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the returned length bounds the string; an error or
    // an empty result gives an empty path.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

Result<DownloadFile> DownloadFile::create_beside(const std::string& target) {
    using R = Result<DownloadFile>;
    // An empty target is reported as ENOENT before any file is made.
    if (target.empty()) return R::failure(install_failure(ENOENT));
    unsigned permissions = 0755;
    struct stat info {};
    // An existing regular target passes on its permission bits, a missing one keeps 0755, and
    // anything else, such as a folder, fails as EISDIR.
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return R::failure(install_failure(EISDIR));
        permissions = info.st_mode & 0777;
    } else if (errno != ENOENT) {
        return R::failure(install_failure(errno));
    }
    std::string path;
    // For "/opt/app" the pattern is "/opt/.app.update-XXXXXX".
    fs::UniqueFd file = create_locked(folder_of(target) + "/" + download_prefix(target) + "XXXXXX", path);
    if (!file) return R::failure(install_failure(errno));
    return DownloadFile(target, std::move(path), std::move(file), permissions);
}

void remove_interrupted_downloads(const std::string& target) {
    if (target.empty()) return;
    fs::UniqueFd folder(::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return;
    // fdopendir takes ownership of its descriptor, so the listing gets a duplicate while folder
    // stays open for openat, fstatat and unlinkat.
    fs::UniqueFd listed(::dup(folder.get()));
    if (!listed) return;
    fs::DirHandle listing(::fdopendir(listed.get()));
    if (!listing) return;
    listed.release();  // the listing owns it now
    std::vector<fs::DirEntry> entries;
    if (fs::list_entries(listing.get(), entries) != 0) return;
    const std::string prefix = download_prefix(target);
    for (const fs::DirEntry& entry : entries) {
        const std::string& name = entry.name;
        // Only regular entries of exactly the prefix plus six characters match. For "app",
        // ".app.update-a1B2c3" is a candidate and ".app.update-old" is not.
        if (!entry.is_file || name.size() != prefix.size() + unique_part_length || !name.starts_with(prefix)) continue;
        // Never through a link, never blocking on a pipe; only a regular
        // file that no download holds.
        fs::UniqueFd file(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat info {};
        // A lock that cannot be taken means a download under way holds the file, which is then
        // skipped. A taken lock lasts until file closes at the end of this step.
        if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || fs::try_lock_exclusive(file.get()) != 0) {
            continue;
        }
        struct stat named {};
        if (::fstatat(folder.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Unlinks only when the name still refers to the file that was opened and locked, by
        // device and inode, so an entry replaced meanwhile stays.
        if (named.st_dev == info.st_dev && named.st_ino == info.st_ino) ::unlinkat(folder.get(), name.c_str(), 0);
    }
}

DownloadFile::DownloadFile(std::string target, std::string path, fs::UniqueFd file, unsigned permissions)
    : target_(std::move(target)), path_(std::move(path)), file_(std::move(file)), permissions_(permissions) {}

DownloadFile::DownloadFile(DownloadFile&& other) noexcept
    : target_(std::move(other.target_)),
      path_(std::move(other.path_)),
      file_(std::move(other.file_)),
      permissions_(other.permissions_),
      size_(other.size_),
      placed_(other.placed_) {
    // A moved-from object has an empty path, so its destructor removes nothing.
    other.path_.clear();
}

DownloadFile::~DownloadFile() {
    if (!path_.empty() && !placed_) ::unlink(path_.c_str());
}

std::optional<std::string> DownloadFile::append(std::span<const std::uint8_t> piece) {
    if (const int error = fs::write_all(file_.get(), piece).error_number()) {
        return "Das Update konnte nicht gespeichert werden: " + os_error_text(error);
    }
    // size_ grows only after write_all reports success.
    size_ += piece.size();
    return std::nullopt;
}

std::optional<std::string> DownloadFile::place() {
    int error = ::fchmod(file_.get(), permissions_) != 0 ? errno : 0;
    // The steps run in order and stop at the first error: permission bits, flush to the device,
    // then close, whose error counts too. All of them come before the rename.
    if (error || (error = fs::flush_to_device(file_.get())) || (error = file_.close())) return install_failure(error);
    // On a failed rename placed_ stays false, so the destructor removes the download and the
    // target keeps its old content.
    if (::rename(path_.c_str(), target_.c_str()) != 0) return install_failure(errno);
    // Set right after the rename: the path now names the target, and the destructor must not
    // unlink it even if the folder flush below fails.
    placed_ = true;
    fs::UniqueFd directory(::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory) return install_failure(errno);
    // The folder flush makes the rename itself durable; a failure is reported although the target
    // has already been replaced.
    if ((error = fs::flush_to_device(directory.get()))) return install_failure(error);
    return std::nullopt;
}

}  // namespace pellavo::updater
