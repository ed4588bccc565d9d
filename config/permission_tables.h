#pragma once

#include <string>

#include "platform/permissions.h"

namespace pellavo::config {

inline constexpr const char* app_origin = "app://localhost";

// Every service command the page may call, for the window "main" and the
// app's own pages only. `maker_host` is the opener's https host (may be empty).
PermissionTable permission_tables(std::string maker_host);

}  // namespace pellavo::config
