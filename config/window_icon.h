#pragma once

#include <cstdint>
#include <vector>

#include "platform/app_context.h"

namespace pellavo::config {

// 32 × 32 RGBA pixels, row by row from the top: a white "P" on a rounded
// violet-blue square with transparent corners.
std::vector<std::uint8_t> default_window_icon();

}  // namespace pellavo::config
