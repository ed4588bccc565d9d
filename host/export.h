#pragma once

#include <optional>
#include <string>

namespace pellavo {

// Writes `contents` to `path` and flushes it; nullopt on success, otherwise
// the German error text that answers the call.
std::optional<std::string> write_export(const std::string& path, const std::string& contents);

}  // namespace pellavo
