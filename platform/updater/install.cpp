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

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string install_failure(int error) { return "Das Update konnte nicht installiert werden: " + os_error_text(error); }

}  // namespace

std::string running_executable_path() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

Result<DownloadFile> DownloadFile::create_beside(const std::string& target) {
    using R = Result<DownloadFile>;
    if (target.empty()) return R::failure(install_failure(ENOENT));
    unsigned permissions = 0755;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return R::failure(install_failure(EISDIR));
        permissions = info.st_mode & 0777;
    } else if (errno != ENOENT) {
        return R::failure(install_failure(errno));
    }
    const std::size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string pattern = folder_of(target) + "/." + name + ".update-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    fs::UniqueFd file(::mkostemp(path.data(), O_CLOEXEC));
    if (!file) return R::failure(install_failure(errno));
    return DownloadFile(target, path.data(), std::move(file), permissions);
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
    other.path_.clear();
}

DownloadFile::~DownloadFile() {
    if (!path_.empty() && !placed_) ::unlink(path_.c_str());
}

std::optional<std::string> DownloadFile::append(std::span<const std::uint8_t> piece) {
    if (const int error = fs::write_all(file_.get(), piece).error_number()) {
        return "Das Update konnte nicht gespeichert werden: " + os_error_text(error);
    }
    size_ += piece.size();
    return std::nullopt;
}

std::optional<std::string> DownloadFile::place() {
    int error = ::fchmod(file_.get(), permissions_) != 0 ? errno : 0;
    if (error || (error = fs::flush_to_device(file_.get())) || (error = file_.close())) return install_failure(error);
    if (::rename(path_.c_str(), target_.c_str()) != 0) return install_failure(errno);
    placed_ = true;
    fs::UniqueFd directory(::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory) return install_failure(errno);
    if ((error = fs::flush_to_device(directory.get()))) return install_failure(error);
    return std::nullopt;
}

}  // namespace pellavo::updater
