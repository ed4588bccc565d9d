/*
 * Finds the per-user data folder from XDG_DATA_HOME, HOME or the passwd entry, taking only
 * absolute values, and joins the identifier onto it.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace pellavo {

namespace {

std::optional<std::filesystem::path> absolute_env(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty or relative values count as absent, so XDG_DATA_HOME=data falls back to HOME.
    if (!value || !*value || value[0] != '/') return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> application_support_dir() {
    if (auto data_home = absolute_env("XDG_DATA_HOME")) return data_home;
    auto home = absolute_env("HOME");
    if (!home) {
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/') {
            home = std::filesystem::path(entry->pw_dir);
        }
    }
    if (!home) return std::nullopt;
    // E.g. HOME=/home/u gives /home/u/.local/share.
    return *home / ".local" / "share";
}

std::optional<std::filesystem::path> app_data_dir(const std::string& identifier) {
    auto base = application_support_dir();
    if (!base) return std::nullopt;
    return *base / identifier;
}

}  // namespace pellavo
