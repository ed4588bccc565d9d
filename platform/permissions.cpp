/*
 * Checks a bridge call against the window's permission table: nothing when it may go ahead, else a
 * 403 answer with a German text.
 */
#include "platform/permissions.h"

#include <array>
#include <string_view>

#include "platform/scopes.h"

namespace pellavo {

namespace {

constexpr int forbidden = 403;

// The argument names under which fs commands carry paths.
constexpr std::array<std::string_view, 5> path_arguments = {"path", "fromPath", "toPath", "oldPath", "newPath"};

// substr clamps to the text, so a text shorter than the prefix compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string not_allowed_text(const std::string& command) { return "Befehl „" + command + "“ ist nicht erlaubt."; }

std::optional<bridge::Answer> check_service_call(const PermissionTable& table, const bridge::Call& call) {
    // Window label, origin and command name must all match the table; any mismatch refuses the
    // call before its arguments are looked at.
    if (call.window_label != table.window_label || call.origin != table.origin || !table.commands.contains(call.name)) {
        return bridge::Answer::failure(not_allowed_text(call.name), forbidden);
    }
    if (call.name == "plugin:opener|open_url") {
        const auto url = call.args.find("url");
        // Only a string url is checked here; a call without one passes this step.
        if (url != call.args.end() && url->is_string() && !url_in_scope(url->get<std::string>(), table.maker_host)) {
            return bridge::Answer::failure("Der Link „" + url->get<std::string>() + "“ darf nicht geöffnet werden.",
                                           forbidden);
        }
    }
    if (starts_with(call.name, "plugin:fs|")) {
        // Each string path argument is checked and the first outside the file scope refuses the
        // call; arguments of other types are skipped.
        for (const auto name : path_arguments) {
            const auto value = call.args.find(name);
            if (value == call.args.end() || !value->is_string()) continue;
            const auto& path = value->get_ref<const std::string&>();
            if (!path_in_file_scope(path)) {
                return bridge::Answer::failure("Zugriff verweigert: „" + path + "“ liegt nicht im Datenordner.",
                                               forbidden);
            }
        }
    }
    return std::nullopt;
}

}  // namespace pellavo
