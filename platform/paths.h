#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pellavo {

// The user's Application Support folder: $XDG_DATA_HOME when it is set, not
// empty and absolute, else $HOME/.local/share (the passwd entry's home when
// HOME is unset). Nothing when no home folder can be found.
std::optional<std::filesystem::path> application_support_dir();

// The application data folder: that folder joined with the identifier.
std::optional<std::filesystem::path> app_data_dir(const std::string& identifier);

}  // namespace pellavo
