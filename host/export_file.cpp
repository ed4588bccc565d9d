#include "host/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <vector>

#include "platform/os_error.h"

namespace pellavo {
namespace {

constexpr std::string_view unfinished_marker = ".partial-";

std::string not_finished_text(int error) { return "Datei konnte nicht abgeschlossen werden: " + os_error_text(error); }

// A hidden file is left over when no export holds its lock: the program
// that wrote it was killed or lost its power. Files it cannot open or lock
// stay.
void remove_unfinished_exports(int folder) {
    fs::DirHandle listing(::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0)));
    if (!listing) return;
    std::vector<fs::DirEntry> entries;
    fs::list_entries(listing.get(), entries);
    for (const fs::DirEntry& entry : entries) {
        if (!entry.is_file || !is_unfinished_export_name(entry.name)) continue;
        const fs::UniqueFd file(::openat(folder, entry.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file && fs::try_lock_exclusive(file.get()) == 0) ::unlinkat(folder, entry.name.c_str(), 0);
    }
}

}  // namespace

bool is_unfinished_export_name(std::string_view name) { return fs::is_temporary_name(name, unfinished_marker); }

std::variant<std::unique_ptr<ExportFile>, std::string> ExportFile::begin(const std::string& path, const ExportTarget& target) {
    const auto failed = [](int error) { return not_created_text(os_error_text(error)); };
    fs::UniqueFd folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY));
    if (!folder) return failed(errno);
    remove_unfinished_exports(folder.get());
    std::string temporary_name;
    fs::UniqueFd file;
    // 0666 less the umask for a new file.
    if (const int error = fs::create_temporary_beside(folder.get(), target.name, unfinished_marker, 0666, temporary_name, file)) {
        return failed(error);
    }
    std::unique_ptr<ExportFile> made(new ExportFile(std::move(folder), target.name, std::move(temporary_name), std::move(file)));
    // Held while it is written, so that another export into the folder
    // leaves it alone; a lock the file system refuses only costs that.
    fs::try_lock_exclusive(made->file_.get());
    if (is_on_pseudo_file_system(made->file_.get())) return not_created_text(not_a_regular_file_text(path));
    if (target.existing_mode && ::fchmod(made->file_.get(), *target.existing_mode) != 0) return failed(errno);
    return made;
}

std::optional<std::string> ExportFile::add(std::string_view contents) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
    const fs::IoStatus status = fs::write_all(file_.get(), std::span(bytes, contents.size()));
    if (status.stalled) return std::string("Schreiben fehlgeschlagen: failed to write whole buffer");
    if (status.error) return "Schreiben fehlgeschlagen: " + os_error_text(status.error);
    return std::nullopt;
}

std::optional<std::string> ExportFile::finish() {
    // Renamed while it is still open and locked: no other export takes it
    // for a cut-off one meanwhile.
    if (const int error = fs::flush_to_device(file_.get())) return not_finished_text(error);
    if (::renameat(folder_.get(), entry_.name.c_str(), folder_.get(), target_name_.c_str()) != 0) return not_finished_text(errno);
    entry_.placed = true;
    if (const int error = fs::flush_to_device(folder_.get())) return not_finished_text(error);
    file_.close();  // its data are on the device: an error on closing changes nothing
    return std::nullopt;
}

}  // namespace pellavo
