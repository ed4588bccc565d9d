/*
 * Dispatches decoded calls. Names starting with "plugin:" pass the permission check, are split at
 * the first "|" into service and command, and go to the registered service. Other names go to the
 * single command handler. Each reply is first wrapped by answer_once, whose shared OnceState
 * answers with 500 when the last copy is dropped unanswered.
 */
#include "platform/bridge/router.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace pellavo::bridge {

namespace {

constexpr std::string_view plugin_prefix = "plugin:";

struct OnceState {
    explicit OnceState(Reply inner) : reply(std::move(inner)) {}
    // This runs when the last copy of the wrapper is gone. A reply still set means the call was
    // never answered.
    ~OnceState() {
        if (reply) reply(Answer::failure("Der Befehl wurde nicht beantwortet.", 500));
    }
    Reply reply;
};

}  // namespace

std::string unknown_command_text(const std::string& name) { return "Unbekannter Befehl „" + name + "“."; }
std::string unsupported_command_text(const std::string& name) { return "Befehl „" + name + "“ wird nicht angeboten."; }
Answer unsupported(const Call& call) { return Answer::failure(unsupported_command_text(call.name), 400); }

Reply answer_once(Reply reply) {
    auto state = std::make_shared<OnceState>(std::move(reply));
    return [state](Answer answer) {
        // A second or later answer is dropped.
        if (!state->reply) return;
        // The reply is moved out and cleared before the call, so neither a re-entrant answer nor
        // the destructor can answer again.
        Reply inner = std::move(state->reply);
        state->reply = nullptr;
        inner(std::move(answer));
    };
}

void Router::add_service(const std::string& name, std::shared_ptr<Service> service) {
    // A second service under the same name replaces the first.
    services_[name] = std::move(service);
}

void Router::route(const Call& call, Reply reply) const {
    reply = answer_once(std::move(reply));
    try {
        if (std::string_view(call.name).substr(0, plugin_prefix.size()) == plugin_prefix) {
            if (auto refusal = check_service_call(table_, call)) return reply(std::move(*refusal));
            const std::string_view rest = std::string_view(call.name).substr(plugin_prefix.size());
            const auto bar = rest.find('|');
            const auto service = services_.find(rest.substr(0, bar));
            // Example: "plugin:fs|read_file" goes to service "fs" with command "read_file".
            // "plugin:fs" without a bar gets unsupported even when "fs" is registered.
            if (bar == std::string_view::npos || service == services_.end()) return reply(unsupported(call));
            service->second->handle(rest.substr(bar + 1), call, reply);
            return;
        }
        // No handler, or a handler that declines the name, gives 404.
        if (!handler_ || !handler_(call, reply)) reply(Answer::failure(unknown_command_text(call.name), 404));
    } catch (const std::exception& error) {
        // reply is the once-wrapper, so if the handler answered before throwing, this failure is
        // dropped.
        std::fprintf(stderr, "command %s failed: %s\n", call.name.c_str(), error.what());
        reply(Answer::failure("Interner Fehler: " + std::string(error.what()), 500));
    } catch (...) {
        reply(Answer::failure("Interner Fehler.", 500));
    }
}

}  // namespace pellavo::bridge
