#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/export_target.h"
#include "platform/fd_io.h"
#include "platform/temporary_beside.h"

namespace pellavo {

// An export being written: a hidden file beside its target, locked while
// it is written, renamed over the target once it is whole and removed when
// it is dropped before that. Every failure answers with the export's German
// sentence, naming the path as the caller gave it.
class ExportFile {
public:
    // Opens the target's folder, removes the hidden files that cut-off
    // exports left there, and creates this export's own.
    static std::variant<std::unique_ptr<ExportFile>, std::string> begin(const std::string& path, const ExportTarget& target);

    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Adds the bytes at the end.
    std::optional<std::string> add(std::string_view contents);
    // Flushes the file, renames it over the target and flushes the folder.
    std::optional<std::string> finish();

private:
    ExportFile(fs::UniqueFd folder, std::string target_name, std::string temporary_name, fs::UniqueFd file)
        : folder_(std::move(folder)), entry_(folder_.get(), std::move(temporary_name)),
          target_name_(std::move(target_name)), file_(std::move(file)) {}

    fs::UniqueFd folder_;
    fs::TemporaryEntry entry_;  // after folder_: removed while the folder is open
    std::string target_name_;
    fs::UniqueFd file_;
};

// Whether `name` is that of an export's hidden file.
bool is_unfinished_export_name(std::string_view name);

}  // namespace pellavo
