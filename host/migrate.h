#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pellavo {

// Copies the earlier identity's data folder into `current_data_dir` when that
// holds no "data.json" yet and the earlier one does. Reports on stderr only;
// returns whether it applied (and so may have changed the current folder).
bool migrate_legacy_data_dir(const std::filesystem::path& current_data_dir);

// Copies the content of `source` into `target` recursively; nullopt on
// success, otherwise the first error's text.
std::optional<std::string> copy_tree(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace pellavo
