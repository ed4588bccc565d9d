#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/assets.h"
#include "config/identity.h"
#include "platform/permissions.h"
#include "platform/result.h"

namespace pellavo::config {

struct UpdaterConfig {
    std::string endpoint;  // empty: not configured
    std::string pubkey;
};

// Everything the shell needs to know about the program, built once at start.
struct AppContext {
    Identity identity;
    PackageInfo package;
    SemanticVersion version;
    WindowConfig window;
    std::string content_security_policy;
    PermissionTable permissions;
    UpdaterConfig updater;
    std::vector<std::uint8_t> window_icon;  // RGBA, window_icon_size²
    const AssetTable* assets = nullptr;
};

Result<SemanticVersion> parse_semantic_version(const std::string& text);

// Fails only when a built-in value is invalid (the version, the maker's site).
Result<AppContext> build_app_context(const AssetTable& assets);

}  // namespace pellavo::config
