#pragma once

#include <cstdint>
#include <vector>

namespace pellavo::config {

inline constexpr int window_icon_size = 32;

// 32 × 32 RGBA pixels, row by row from the top: a white "P" on a rounded
// violet-blue square with transparent corners.
std::vector<std::uint8_t> default_window_icon();

}  // namespace pellavo::config
