#include "platform/services/fs_ops.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "platform/os_error.h"
#include "platform/temporary_beside.h"

namespace pellavo::fs {

namespace {

constexpr std::string_view kRefusalPrefix = "Zugriff verweigert: „";

// A path split into its normalized parts.
struct Confined {
    std::vector<std::string> parts;

    bool is_base() const { return parts.empty(); }
    const std::string& last() const { return parts.back(); }
    std::string relative() const { return join(parts.size()); }
    std::string parent() const { return join(parts.size() - 1); }

    // The first `count` parts joined; "." for none, as openat2 wants a name.
    std::string join(std::size_t count) const {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) out += '/';
            out += parts[i];
        }
        return out.empty() ? std::string(".") : out;
    }
};

std::optional<Confined> confine(std::string_view path) {
    if (path.find('\0') != std::string_view::npos || path.starts_with('/')) return std::nullopt;
    Confined confined;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (confined.parts.empty()) return std::nullopt;
            confined.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            confined.parts.emplace_back(part);
        }
        start = end + 1;
    }
    return confined;
}

// Why a step failed: the error number, or `outside` when the resolution
// would have left the data folder.
struct Failure {
    int error = 0;
    bool outside = false;
};

std::string quoted(std::string_view path) { return "„" + std::string(path) + "“"; }

// glibc 2.36 has no wrapper for openat2.
int open_beneath(int base, const std::string& relative, std::uint64_t flags, mode_t mode, UniqueFd& out, Failure& failure) {
    open_how how{};
    how.flags = flags | O_CLOEXEC;
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    for (int attempt = 0;; ++attempt) {
        const long fd = ::syscall(SYS_openat2, base, relative.c_str(), &how, sizeof how);
        if (fd >= 0) {
            out.reset(static_cast<int>(fd));
            return 0;
        }
        // EAGAIN: a concurrent rename or mount disturbed the walk; try again.
        if ((errno == EINTR || errno == EAGAIN) && attempt < 16) continue;
        failure = Failure{errno, errno == EXDEV};
        return -1;
    }
}

// Takes over `fd` on success.
DirHandle open_listing(UniqueFd& fd, int& error) {
    DIR* dir = ::fdopendir(fd.get());
    if (!dir) {
        error = errno;
        return nullptr;
    }
    fd.release();
    return DirHandle(dir);
}

// Removes everything inside the folder `name` of `parent`, never following a
// link: a link inside is removed as itself.
int remove_contents(int parent, const std::string& name) {
    UniqueFd fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) return errno;
    const int dir_fd = fd.get();
    int error = 0;
    DirHandle dir = open_listing(fd, error);
    if (!dir) return error;
    std::vector<DirEntry> entries;
    if (const int list_error = list_entries(dir.get(), entries)) return list_error;
    for (const DirEntry& entry : entries) {
        if (entry.is_directory) {
            if (const int inner = remove_contents(dir_fd, entry.name)) return inner;
            if (::unlinkat(dir_fd, entry.name.c_str(), AT_REMOVEDIR) != 0) return errno;
        } else if (::unlinkat(dir_fd, entry.name.c_str(), 0) != 0) {
            return errno;
        }
    }
    return 0;
}

}  // namespace

std::optional<std::string> normalize_confined_path(std::string_view path) {
    auto confined = confine(path);
    if (!confined) return std::nullopt;
    return confined->is_base() ? std::string() : confined->relative();
}

int make_folder_with_parents(const std::string& path) {
    if (path.empty()) return 0;
    if (::mkdir(path.c_str(), 0777) == 0) return 0;
    int error = errno;
    if (error == ENOENT) {
        std::string parent = path;
        while (!parent.empty() && parent.back() == '/') parent.pop_back();
        const std::size_t slash = parent.rfind('/');
        parent = slash == std::string::npos ? std::string() : slash == 0 ? std::string("/") : parent.substr(0, slash);
        if (!parent.empty() && parent != path) {
            if (const int parent_error = make_folder_with_parents(parent)) return parent_error;
            if (::mkdir(path.c_str(), 0777) == 0) return 0;
            error = errno;
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return 0;
    return error;
}

std::string outside_data_folder_text(std::string_view path) {
    return std::string(kRefusalPrefix) + std::string(path) + "“ liegt nicht im Datenordner.";
}

bool is_outside_data_folder_text(std::string_view text) { return text.starts_with(kRefusalPrefix); }

DataFolder::DataFolder(std::string base_path, BeforeReadBack before_read_back)
    : base_(std::move(base_path)), before_read_back_(std::move(before_read_back)) {}

std::string read_back_mismatch_text() {
    return "Die geschriebene Datei stimmt nicht mit den Daten überein — vermutlich ist die Festplatte voll. Es wurde nichts überschrieben.";
}

namespace {

// Opens the data folder. It may not exist yet: the UI creates it.
int open_base(const std::string& base, UniqueFd& out) {
    out.reset(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return out ? 0 : errno;
}

template <typename T>
Result<T> fail(const Failure& failure, std::string_view path, const std::string& sentence_start) {
    if (failure.outside) return Result<T>::failure(outside_data_folder_text(path));
    return Result<T>::failure(sentence_start + os_error_text(failure.error));
}

FileStamp stamp_of(const struct stat& info) {
    const auto nanoseconds = [](const timespec& time) { return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

// What every operation on a path of the data folder begins with: the path
// confined, the data folder opened to resolve it beneath, and the sentence
// that every later failure answers with, followed by the error text.
template <typename T>
class Operation {
public:
    Operation(const std::string& base_path, std::string_view path, std::string sentence)
        : path_(path), sentence_(std::move(sentence)), confined_(confine(path)) {
        if (confined_) base_error_ = open_base(base_path, base_);
    }

    // The answer when the path lies outside the data folder or the folder
    // cannot be opened; nullopt when the operation goes on.
    std::optional<Result<T>> refusal() const {
        if (!confined_) return outside(path_);
        if (base_error_) return failed(base_error_);
        return std::nullopt;
    }
    bool confined() const { return confined_.has_value(); }
    int base_error() const { return base_error_; }
    const Confined& path() const { return *confined_; }
    int base() const { return base_.get(); }

    static Result<T> outside(std::string_view path) { return Result<T>::failure(outside_data_folder_text(path)); }
    Result<T> failed(int error) const { return failed(Failure{error}); }
    Result<T> failed(const Failure& failure) const { return failed_for(path_, failure); }
    // A failure that concerns the operation's other path (a copy's target).
    Result<T> failed_for(std::string_view path, const Failure& failure) const { return fail<T>(failure, path, sentence_); }

    // Opens `relative` beneath the data folder, and reads its state when
    // `info` is given: nullopt, or the failure's answer.
    std::optional<Result<T>> open(const std::string& relative, std::uint64_t flags, UniqueFd& out, struct stat* info = nullptr,
                                  mode_t mode = 0) const {
        Failure failure;
        if (open_beneath(base_.get(), relative, flags, mode, out, failure) != 0) return failed(failure);
        if (info && ::fstat(out.get(), info) != 0) return failed(errno);
        return std::nullopt;
    }

private:
    std::string_view path_;
    std::string sentence_;
    std::optional<Confined> confined_;
    UniqueFd base_;
    int base_error_ = 0;
};

// A directory is refused with EISDIR, anything else that is no regular file
// with EINVAL: 0 for a regular file.
int regular_file_error(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : EINVAL;
}

constexpr std::string_view copy_marker = ".copy-";

}  // namespace

bool is_temporary_copy_name(std::string_view name) { return is_temporary_name(name, copy_marker); }

std::size_t remove_interrupted_copies(const DataFolder& folder) {
    const auto entries = folder.read_dir("");
    if (!entries) return 0;
    std::size_t removed = 0;
    for (const DirEntry& entry : entries.value()) {
        if (!entry.is_file || !is_temporary_copy_name(entry.name)) continue;
        if (folder.remove(entry.name, false)) ++removed;
    }
    return removed;
}

Result<bool> DataFolder::exists(std::string_view path) const {
    const Operation<bool> op(base_, path, quoted(path) + " konnte nicht geprüft werden: ");
    // A data folder that is not there yet holds nothing.
    if (op.confined() && (op.base_error() == ENOENT || op.base_error() == ENOTDIR)) return false;
    if (auto refused = op.refusal()) return *refused;
    UniqueFd target;
    Failure failure;
    if (open_beneath(op.base(), op.path().relative(), O_PATH, 0, target, failure) == 0) return true;
    if (!failure.outside && (failure.error == ENOENT || failure.error == ENOTDIR)) return false;
    return op.failed(failure);
}

Result<Unit> DataFolder::mkdir(std::string_view path, bool recursive) const {
    const std::string sentence = "Ordner " + quoted(path) + " konnte nicht angelegt werden: ";
    std::optional<Operation<Unit>> op(std::in_place, base_, path, sentence);
    // A recursive mkdir makes the data folder itself too.
    if (op->confined() && op->base_error() == ENOENT && recursive) {
        if (const int error = make_folder_with_parents(base_)) return op->failed(error);
        op.emplace(base_, path, sentence);
    }
    if (auto refused = op->refusal()) return *refused;
    const Confined& confined = op->path();
    if (confined.is_base()) return recursive ? success() : op->failed(EEXIST);

    if (!recursive) {
        UniqueFd parent;
        if (auto refused = op->open(confined.parent(), O_PATH | O_DIRECTORY, parent)) return *refused;
        if (::mkdirat(parent.get(), confined.last().c_str(), 0777) != 0) return op->failed(errno);
        return success();
    }

    // Each level is made inside the confined handle of the one above it.
    UniqueFd current;
    for (std::size_t i = 0; i < confined.parts.size(); ++i) {
        const int at = i == 0 ? op->base() : current.get();
        if (::mkdirat(at, confined.parts[i].c_str(), 0777) != 0 && errno != EEXIST) return op->failed(errno);
        UniqueFd next;
        Failure failure;
        if (open_beneath(op->base(), confined.join(i + 1), O_PATH | O_DIRECTORY, 0, next, failure) != 0) {
            const bool is_last = i + 1 == confined.parts.size();
            if (is_last && !failure.outside && failure.error == ENOTDIR) failure.error = EEXIST;  // a file by that name
            return op->failed(failure);
        }
        current = std::move(next);
    }
    return success();
}

Result<std::vector<DirEntry>> DataFolder::read_dir(std::string_view path) const {
    const Operation<std::vector<DirEntry>> op(base_, path, "Ordner " + quoted(path) + " konnte nicht gelesen werden: ");
    if (auto refused = op.refusal()) return *refused;
    UniqueFd fd;
    if (auto refused = op.open(op.path().relative(), O_RDONLY | O_DIRECTORY, fd)) return *refused;
    int error = 0;
    DirHandle dir = open_listing(fd, error);
    if (!dir) return op.failed(error);
    std::vector<DirEntry> entries;
    if ((error = list_entries(dir.get(), entries))) return op.failed(error);
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return entries;
}

Result<std::vector<std::uint8_t>> DataFolder::read_file(std::string_view path, FileStamp* stamp) const {
    using Bytes = std::vector<std::uint8_t>;
    const Operation<Bytes> op(base_, path, quoted(path) + " konnte nicht gelesen werden: ");
    if (auto refused = op.refusal()) return *refused;
    UniqueFd file;
    struct stat info {};
    // Without blocking: a pipe placed here reads as empty instead of hanging.
    if (auto refused = op.open(op.path().relative(), O_RDONLY | O_NONBLOCK, file, &info)) return *refused;
    if (S_ISDIR(info.st_mode)) return op.failed(EISDIR);
    Bytes data;
    data.reserve(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0);
    if (const int error = read_all(file.get(), data)) return op.failed(error);
    if (stamp) {
        if (::fstat(file.get(), &info) != 0) return op.failed(errno);
        *stamp = stamp_of(info);
    }
    return data;
}

Result<FileStamp> DataFolder::stamp(std::string_view path) const {
    const Operation<FileStamp> op(base_, path, quoted(path) + " konnte nicht geprüft werden: ");
    if (auto refused = op.refusal()) return *refused;
    UniqueFd file;
    struct stat info {};
    if (auto refused = op.open(op.path().relative(), O_PATH, file, &info)) return *refused;
    return stamp_of(info);
}

Result<Unit> DataFolder::write_file(std::string_view path, std::span<const std::uint8_t> data, bool append) const {
    const Operation<Unit> op(base_, path, quoted(path) + " konnte nicht geschrieben werden: ");
    if (auto refused = op.refusal()) return *refused;
    UniqueFd file;
    const std::uint64_t flags = O_WRONLY | O_CREAT | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
    if (auto refused = op.open(op.path().relative(), flags, file, nullptr, 0666)) return *refused;
    int error = write_all(file.get(), data).error_number();
    if (error || (error = flush_to_device(file.get())) || (error = file.close())) return op.failed(error);
    return success();
}

namespace {

// The file from `at` to its end, and whether it is exactly `expected`: 0 or
// the error number.
int reads_back_as(int fd, std::uint64_t at, std::span<const std::uint8_t> expected, bool& same) {
    if (::lseek(fd, static_cast<off_t>(at), SEEK_SET) < 0) return errno;
    std::vector<std::uint8_t> read_back;
    read_back.reserve(expected.size());
    // One byte past the expected ones is enough to see the file is longer.
    if (const int error = read_all(fd, read_back, expected.size())) return error;
    same = std::equal(read_back.begin(), read_back.end(), expected.begin(), expected.end());
    return 0;
}

}  // namespace

Result<Unit> DataFolder::write_verified(std::string_view path, std::span<const std::uint8_t> data, std::uint64_t at) const {
    const Operation<Unit> op(base_, path, quoted(path) + " konnte nicht geschrieben werden: ");
    if (auto refused = op.refusal()) return *refused;
    UniqueFd file;
    struct stat info {};
    // Without blocking, and emptied only once it is known to be a regular
    // file: a pipe or a device placed here cannot be read back.
    const std::uint64_t flags = O_RDWR | O_NONBLOCK | (at == 0 ? O_CREAT : 0);
    if (auto refused = op.open(op.path().relative(), flags, file, &info, 0666)) return *refused;
    if (const int error = regular_file_error(info)) return op.failed(error);
    if (at == 0 && ::ftruncate(file.get(), 0) != 0) return op.failed(errno);
    // A file that is not as long as the pieces before: one of them is lost.
    if (at != 0 && static_cast<std::uint64_t>(info.st_size) != at) return Result<Unit>::failure(read_back_mismatch_text());
    if (::lseek(file.get(), static_cast<off_t>(at), SEEK_SET) < 0) return op.failed(errno);
    int error = write_all(file.get(), data).error_number();
    if (error || (error = flush_to_device(file.get()))) return op.failed(error);
    if (before_read_back_) before_read_back_(file.get(), path);
    bool same = false;
    if ((error = reads_back_as(file.get(), at, data, same))) {
        return fail<Unit>({error}, path, quoted(path) + " konnte nicht gelesen werden: ");
    }
    if (!same) return Result<Unit>::failure(read_back_mismatch_text());
    if ((error = file.close())) return op.failed(error);
    return success();
}

Result<Unit> DataFolder::copy_file(std::string_view from_path, std::string_view to_path) const {
    const Operation<Unit> op(base_, from_path, quoted(from_path) + " konnte nicht nach " + quoted(to_path) + " kopiert werden: ");
    if (auto refused = op.refusal(); refused && !op.confined()) return *refused;
    const auto to = confine(to_path);
    if (!to) return Operation<Unit>::outside(to_path);
    if (auto refused = op.refusal()) return *refused;
    const auto failed_at_target = [&](const Failure& failure) { return op.failed_for(to_path, failure); };

    UniqueFd source;
    struct stat source_info {};
    if (auto refused = op.open(op.path().relative(), O_RDONLY | O_NONBLOCK, source, &source_info)) return *refused;
    if (const int error = regular_file_error(source_info)) return op.failed(error);
    const mode_t permissions = source_info.st_mode & 0777;
    if (to->is_base()) return failed_at_target({EISDIR});

    // The target as it stands: the source itself (also through a link) stays
    // as it is, and only a regular file is replaced.
    UniqueFd existing;
    Failure failure;
    if (open_beneath(op.base(), to->relative(), O_PATH, 0, existing, failure) == 0) {
        struct stat target_info {};
        if (::fstat(existing.get(), &target_info) != 0) return failed_at_target({errno});
        if (target_info.st_dev == source_info.st_dev && target_info.st_ino == source_info.st_ino) return success();
        if (const int error = regular_file_error(target_info)) return failed_at_target({error});
    } else if (failure.outside || failure.error != ENOENT) {
        return failed_at_target(failure);
    }

    // Written beside the target and renamed over it, so that the target is
    // at every moment the old file or the whole new one: a full disk during
    // the copy leaves the previous copy as it was.
    UniqueFd folder;
    if (open_beneath(op.base(), to->parent(), O_RDONLY | O_DIRECTORY, 0, folder, failure) != 0) return failed_at_target(failure);
    std::string temporary_name;
    UniqueFd temporary;
    if (const int error = create_temporary_beside(folder.get(), to->last(), copy_marker, permissions, temporary_name, temporary)) {
        return failed_at_target({error});
    }
    TemporaryEntry pending{folder.get(), temporary_name};
    int error = ::fchmod(temporary.get(), permissions) != 0 ? errno : 0;
    if (!error) error = copy_all(source.get(), temporary.get()).error_number();
    if (error || (error = flush_to_device(temporary.get())) || (error = temporary.close())) return failed_at_target({error});
    if (::renameat(folder.get(), temporary_name.c_str(), folder.get(), to->last().c_str()) != 0) return failed_at_target({errno});
    pending.placed = true;
    if ((error = flush_to_device(folder.get()))) return failed_at_target({error});
    return success();
}

Result<Unit> DataFolder::rename(std::string_view old_path, std::string_view new_path) const {
    const Operation<Unit> op(base_, old_path, quoted(old_path) + " konnte nicht in " + quoted(new_path) + " umbenannt werden: ");
    if (auto refused = op.refusal(); refused && !op.confined()) return *refused;
    const auto to = confine(new_path);
    if (!to) return Operation<Unit>::outside(new_path);
    // The data folder itself is neither moved nor replaced.
    if (op.path().is_base()) return op.failed(EBUSY);
    if (to->is_base()) return op.failed_for(new_path, {EISDIR});
    if (auto refused = op.refusal()) return *refused;

    UniqueFd old_folder;
    if (auto refused = op.open(op.path().parent(), O_RDONLY | O_DIRECTORY, old_folder)) return *refused;
    const bool same_folder = op.path().parent() == to->parent();
    UniqueFd new_folder;
    Failure failure;
    if (!same_folder && open_beneath(op.base(), to->parent(), O_RDONLY | O_DIRECTORY, 0, new_folder, failure) != 0) {
        return op.failed_for(new_path, failure);
    }
    const int target_folder = same_folder ? old_folder.get() : new_folder.get();
    // The last parts are taken as they are: a link is moved, never followed.
    if (::renameat(old_folder.get(), op.path().last().c_str(), target_folder, to->last().c_str()) != 0) return op.failed(errno);
    int error = flush_to_device(target_folder);
    if (!error && !same_folder) error = flush_to_device(old_folder.get());
    if (error) return op.failed(error);
    return success();
}

Result<Unit> DataFolder::remove(std::string_view path, bool recursive) const {
    const Operation<Unit> op(base_, path, quoted(path) + " konnte nicht entfernt werden: ");
    if (auto refused = op.refusal(); refused && !op.confined()) return *refused;
    // The data folder itself is never removed.
    if (op.path().is_base()) return op.failed(ENOENT);
    if (auto refused = op.refusal()) return *refused;
    UniqueFd folder;
    if (auto refused = op.open(op.path().parent(), O_PATH | O_DIRECTORY, folder)) return *refused;
    const char* name = op.path().last().c_str();
    struct stat info {};
    if (::fstatat(folder.get(), name, &info, AT_SYMLINK_NOFOLLOW) != 0) return op.failed(errno);
    if (!S_ISDIR(info.st_mode)) {
        if (::unlinkat(folder.get(), name, 0) != 0) return op.failed(errno);
        return success();
    }
    if (recursive) {
        if (const int error = remove_contents(folder.get(), op.path().last())) return op.failed(error);
    }
    if (::unlinkat(folder.get(), name, AT_REMOVEDIR) != 0) return op.failed(errno);
    return success();
}

}  // namespace pellavo::fs
