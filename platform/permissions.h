#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "platform/bridge/call.h"

namespace pellavo {

// Which service commands the page may call, from which window and origin,
// and the opener's URL scope. The file scope is the data folder itself.
struct PermissionTable {
    std::string window_label;                    // "main"
    std::string origin;                          // "app://localhost"
    std::unordered_set<std::string> commands;    // "plugin:fs|read_file", …
    std::string maker_host;                      // empty: only mailto URLs
};

std::string not_allowed_text(const std::string& command);

// Checks one "plugin:" call before any service acts: the window label, the
// origin, the table, the URL scope of open_url and the file scope of every
// path an fs command names. nullopt lets the call through; otherwise the
// answer that refuses it.
std::optional<bridge::Answer> check_service_call(const PermissionTable& table, const bridge::Call& call);

}  // namespace pellavo
