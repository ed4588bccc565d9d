#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fd_io.h"
#include "platform/result.h"

namespace pellavo::fs {

// The path relative to the data folder with "", "." and resolved ".." parts
// dropped ("a//b/./../c" is "a/c", "" is the folder itself); nullopt when it
// is absolute, holds a NUL byte or climbs above the folder. Nothing is
// percent-decoded. Links are left to the file system.
std::optional<std::string> normalize_confined_path(std::string_view path);

// mkdir -p on a path outside any confinement (the data folder itself, the
// migration's folders): 0 or the error number. An existing folder, also one
// reached through a link, is no error. New folders get 0777 less the umask.
int make_folder_with_parents(const std::string& path);

// "Zugriff verweigert: „<path>“ liegt nicht im Datenordner."
std::string outside_data_folder_text(std::string_view path);
// Whether an error text is the refusal above (the bridge answers it with 403).
bool is_outside_data_folder_text(std::string_view text);

// One state of a file: a write, a rename over it or a replacement gives
// another.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// File operations confined to the application data folder. Every path is
// relative to it ("" names the folder itself); a path that is absolute, holds
// a NUL byte, climbs above the base or reaches outside through a link is
// refused before anything is touched. Errors carry the German texts of
// docs/bridge.md. Writes return only after the data reached the device.
class DataFolder {
public:
    // Runs in a verified write between the flush and the read-back, with
    // the file open for reading and writing and the path as the call gave
    // it; the test build alters the file there to show that the read-back
    // catches it.
    using BeforeReadBack = std::function<void(int fd, std::string_view path)>;

    explicit DataFolder(std::string base_path, BeforeReadBack before_read_back = {});

    const std::string& base_path() const { return base_; }

    Result<bool> exists(std::string_view path) const;
    Result<Unit> mkdir(std::string_view path, bool recursive) const;
    Result<std::vector<DirEntry>> read_dir(std::string_view path) const;
    // read_text_file and read_file both answer the raw bytes. `stamp`, when
    // given, gets the file's state as it was read.
    Result<std::vector<std::uint8_t>> read_file(std::string_view path, FileStamp* stamp = nullptr) const;
    // The state of the file `path` names now.
    Result<FileStamp> stamp(std::string_view path) const;
    Result<Unit> write_file(std::string_view path, std::span<const std::uint8_t> data, bool append) const;
    // Writes `data` at byte `at` of the file (0: the file is created or
    // replaced; else the file must hold exactly `at` bytes, and `data` is
    // added at its end), flushes it, reads the file from `at` back and fails
    // with read_back_mismatch_text unless it holds exactly those bytes and
    // nothing after them. Only a regular file is written this way.
    Result<Unit> write_verified(std::string_view path, std::span<const std::uint8_t> data, std::uint64_t at) const;
    // Through a temporary file beside the target, flushed and renamed over
    // it: the target is the old file or the whole copy, never a part.
    Result<Unit> copy_file(std::string_view from_path, std::string_view to_path) const;
    Result<Unit> rename(std::string_view old_path, std::string_view new_path) const;
    Result<Unit> remove(std::string_view path, bool recursive) const;

private:
    std::string base_;
    BeforeReadBack before_read_back_;
};

// "Die geschriebene Datei stimmt nicht mit den Daten überein — …": a
// verified write whose file does not read back as written.
std::string read_back_mismatch_text();

// Whether `name` is one of the hidden temporary files that copy_file makes
// beside its target: ".<target name>.copy-<8 hex digits>".
bool is_temporary_copy_name(std::string_view name);

// Removes from the data folder itself the temporary files of copies that
// were cut off (a kill during the copy to "data.json.bak"); regular files of
// that name only. Call it while no copy can run. The number removed.
std::size_t remove_interrupted_copies(const DataFolder& folder);

}  // namespace pellavo::fs
