#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/asset_table.h"
#include "platform/permissions.h"

namespace pellavo {

// What the program calls itself.
struct Identity {
    std::string product_name;
    std::string version;
    std::string identifier;  // names the data folder
};

struct PackageInfo {
    std::string name;
    std::string version;
    std::string authors;
    std::string description;
    std::string executable;
};

struct SemanticVersion {
    unsigned major = 0, minor = 0, patch = 0;
};

// The main window as the shell creates it.
struct WindowConfig {
    std::string label;
    std::string start_url;  // below app://localhost/
    std::string title;
    int width = 0, height = 0;
    int min_width = 0, min_height = 0;
    bool resizable = true;
    // Off: files dragged onto the window reach the page as drag events.
    bool file_drop_handling = false;
    bool light_theme = true;
};

struct UpdaterConfig {
    std::string endpoint;  // empty: not configured
    std::string pubkey;
};

// The window icon's side in pixels.
inline constexpr int window_icon_size = 32;

// Everything the shell needs to know about the program, built once at start.
struct AppContext {
    Identity identity;
    PackageInfo package;
    SemanticVersion version;
    WindowConfig window;
    std::string content_security_policy;
    PermissionTable permissions;
    UpdaterConfig updater;
    std::vector<std::uint8_t> window_icon;  // RGBA, window_icon_size², row by row from the top
    const AssetTable* assets = nullptr;
};

}  // namespace pellavo
