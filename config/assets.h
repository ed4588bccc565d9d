#pragma once

#include "platform/asset_table.h"

namespace pellavo::config {

// The table generated from dist/ when the program is built.
const AssetTable& embedded_assets();

}  // namespace pellavo::config
