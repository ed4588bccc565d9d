/*
 * Supplies the fixed name, version, package data and window settings. identity and package_info
 * share one version string, which build_app_context parses as major.minor.patch. The window label
 * "main" is the one the permission table grants commands to.
 */
#include "config/identity.h"

namespace pellavo::config {

namespace {
constexpr const char* version = "1.41.0";
}  // namespace

Identity identity() { return {.product_name = "Pellavo", .version = version, .identifier = "com.pellavo.app"}; }

PackageInfo package_info() {
    return {.name = "Pellavo",
            .version = version,
            .authors = "you",
            .description = "Pellavo. — Standalone Kontaktverwaltung",
            .executable = "pellavo"};
}

WindowConfig main_window() {
    return {.label = "main",
            .start_url = "index.html",
            .title = "Pellavo.",
            .width = 1280,
            .height = 800,
            .min_width = 900,
            .min_height = 600,
            .resizable = true,
            .file_drop_handling = false,
            .light_theme = true};
}

}  // namespace pellavo::config
