#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellavo {

// Writes `contents` to `path` and flushes it; nullopt on success, otherwise
// the German error text that answers the call. Only a regular file (or a
// new one) is written: a pipe, a device or a folder is refused before
// anything is written or emptied, and the opening never blocks.
// With `append` the contents are added at the end of the file instead: a
// large export travels in pieces, the first of which replaces the file.
std::optional<std::string> write_export(const std::string& path, std::string_view contents, bool append = false);

// The refusal of a path that the save dialog did not return in this run.
std::string not_chosen_text(const std::string& path);

}  // namespace pellavo
