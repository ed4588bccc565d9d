#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pellavo::updater {

// The path of the running executable; empty when it cannot be found.
std::string running_executable_path();

// Replaces `target` by `data` in one step: a temporary file in the same
// folder, flushed, given the target's permission bits (0755 for a new one),
// renamed over it; the folder is flushed too. On failure the target stays as
// it was and the temporary file is gone. nullopt on success, else the text.
std::optional<std::string> replace_file_atomically(const std::string& target, std::span<const std::uint8_t> data);

}  // namespace pellavo::updater
