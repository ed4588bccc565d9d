#include "platform/updater/install.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/fd_io.h"
#include "platform/os_error.h"

namespace pellavo::updater {
namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Removes the temporary file unless it was renamed into place.
struct TemporaryFile {
    std::string path;
    bool placed = false;
    ~TemporaryFile() {
        if (!path.empty() && !placed) ::unlink(path.c_str());
    }
};

}  // namespace

std::string running_executable_path() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::optional<std::string> replace_file_atomically(const std::string& target, std::span<const std::uint8_t> data) {
    const auto fail = [](int error) { return "Das Update konnte nicht installiert werden: " + os_error_text(error); };
    if (target.empty()) return fail(ENOENT);

    mode_t permissions = 0755;
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return fail(EISDIR);
        permissions = info.st_mode & 0777;
    } else if (errno != ENOENT) {
        return fail(errno);
    }

    const std::string folder = folder_of(target);
    const std::size_t slash = target.rfind('/');
    std::string pattern = folder + "/." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".update-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fs::UniqueFd file(::mkostemp(name.data(), O_CLOEXEC));
    if (!file) return fail(errno);
    TemporaryFile temporary{name.data()};

    int error = fs::write_all(file.get(), data).error_number();
    if (!error && ::fchmod(file.get(), permissions) != 0) error = errno;
    if (error || (error = fs::flush_to_device(file.get())) || (error = file.close())) return fail(error);
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) return fail(errno);
    temporary.placed = true;

    fs::UniqueFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory) return fail(errno);
    if ((error = fs::flush_to_device(directory.get()))) return fail(error);
    return std::nullopt;
}

}  // namespace pellavo::updater
