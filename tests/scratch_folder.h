/*
 * Helpers for tests that touch files. ScratchFolder makes a unique folder with mkdtemp and removes
 * it with all its contents when destroyed. The free functions write, read and inspect files.
 * ScopedUmask and FileSizeLimit change settings of the whole process for one scope and restore
 * them in their destructors.
 */
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the trailing XXXXXX in place, which is why the pattern is a mutable
        // string passed by data().
        std::string pattern = (std::filesystem::temp_directory_path() / "pellavo-test-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // Owner permissions on the root are restored first so remove_all can enter it even if a
        // test locked it; errors go to an ignored code so the destructor never throws.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    std::filesystem::path operator/(const std::string& name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    // Missing parent folders are made first, so a test can write a nested path in one call.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline mode_t permission_bits(const std::filesystem::path& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // lstat does not follow a symbolic link; only the nine permission bits are returned, so 0750
    // compares directly.
    return info.st_mode & 0777;
}

// Sets the umask for one scope.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Writes beyond `bytes` fail with EFBIG for one scope, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // SIGXFSZ is ignored so a write past the limit fails with EFBIG instead of ending the test
        // process.
        previous_signal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previous_signal_);
    }

private:
    rlimit previous_{};
    sighandler_t previous_signal_ = SIG_DFL;
};
