#pragma once

#include "platform/app_context.h"

namespace pellavo::config {

// The program's name, version and identifier ("com.pellavo.app").
Identity identity();
PackageInfo package_info();
// The one window "main" and its page.
WindowConfig main_window();

}  // namespace pellavo::config
