/*
 * Builds the table of commands the page may call. Each service's command names are expanded into
 * keys of the form "plugin:<service>|<command>", bound to the window "main", the app origin and
 * the maker's host. The grants live in a static list read on every call, so adding a command means
 * adding its name under its service here.
 */
#include "config/permission_tables.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace pellavo::config {

namespace {

// A service and its command names. Both view string literals, so they remain valid for the whole
// run.
struct Grant {
    std::string_view service;
    std::initializer_list<std::string_view> commands;
};

// The union of the grants: the shell's defaults for its core services, the
// window's destroy, the read of dropped files, and the dialog, fs, opener,
// process and updater grants.
// The fs entries "scope-app-index" and "scope-app-recursive" name file scopes,
// not commands, so they are not listed here.
const std::initializer_list<Grant> grants = {
    {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
             "supports_multiple_windows", "version", "shell_version"}},
    {"dialog", {"message", "open", "save"}},
    {"drop", {"read_file"}},
    {"event", {"emit", "emit_to", "listen", "unlisten"}},
    {"fs", {"copy_file", "create", "exists", "fstat", "ftruncate", "lstat", "mkdir", "open", "read", "read_dir",
            "read_file", "read_text_file", "read_text_file_lines", "read_text_file_lines_next", "remove", "rename",
            "seek", "stat", "truncate", "unwatch", "watch", "write", "write_file", "write_text_file"}},
    {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
    {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
              "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
              "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
              "set_text", "text"}},
    {"opener", {"open_url"}},
    {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
    {"process", {"exit", "restart"}},
    {"resources", {"close"}},
    {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
              "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
              "set_visible"}},
    {"updater", {"check", "download", "download_and_install", "install"}},
    {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
    {"window", {"activity_name", "available_monitors", "current_monitor", "cursor_position", "destroy",
                "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top",
                "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable",
                "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point",
                "outer_position", "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme",
                "title"}},
};

}  // namespace

// Takes the host by value and moves it into the table, so the caller's string can be handed over
// without a copy.
PermissionTable permission_tables(std::string maker_host) {
    PermissionTable table;
    table.window_label = "main";
    // The label matches the one main_window gives, and app_origin is the app's own origin.
    table.origin = app_origin;
    // Empty when no maker site is set, because maker_host in app_context returns an empty string
    // then.
    table.maker_host = std::move(maker_host);
    // Keys are built in the list's order, service by service.
    for (const auto& grant : grants) {
        for (const auto command : grant.commands) {
            // Example: the service "fs" and the command "read_file" give the key
            // "plugin:fs|read_file".
            table.commands.insert("plugin:" + std::string(grant.service) + "|" + std::string(command));
        }
    }
    return table;
}

}  // namespace pellavo::config
