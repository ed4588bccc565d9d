#pragma once

#include <string>

namespace pellavo::config {

struct Identity {
    std::string product_name = "Pellavo";
    std::string version = "1.41.0";
    std::string identifier = "com.pellavo.app";
};

struct PackageInfo {
    std::string name = "Pellavo";
    std::string version = "1.41.0";
    std::string authors = "you";
    std::string description = "Pellavo. — Standalone Kontaktverwaltung";
    std::string executable = "pellavo";
};

struct SemanticVersion {
    unsigned major = 0, minor = 0, patch = 0;
};

struct WindowConfig {
    std::string label = "main";
    std::string start_url = "index.html";
    std::string title = "Pellavo.";
    int width = 1280, height = 800;
    int min_width = 900, min_height = 600;
    bool resizable = true;
    // Off: files dragged onto the window reach the page as drag events.
    bool file_drop_handling = false;
    bool light_theme = true;
};

}  // namespace pellavo::config
