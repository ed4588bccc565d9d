/*
 * Serves the page's "exit" and "restart" commands, and starts the restarted copy of the program
 * with a marker in its environment that `take_restart_marker` reads and clears in the new process.
 * Neither command is answered: each keeps its reply in `ending_` and asks the app to quit with an
 * exit code.
 */
#include "platform/services/process_service.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include <glib.h>

#include "platform/bridge/router.h"
#include "platform/gobject_ptr.h"
#include "platform/services/args.h"

namespace pellavo {

namespace {

constexpr const char* restart_marker = "PELLAVO_RESTARTED";

}  // namespace

std::optional<std::string> start_restarted(const std::string& program, const std::vector<std::string>& arguments) {
    // With no `program`, the first argument becomes the path and is not passed again: for
    // arguments {"/usr/bin/app", "-v"} the child gets argv {"/usr/bin/app", "-v"}.
    std::string path = program.empty() && !arguments.empty() ? arguments.front() : program;
    // `g_spawn_async` takes mutable `char*`, so argv points into the local copies `path` and
    // `rest`, which outlive the spawn.
    std::vector<char*> argv{path.data()};
    std::vector<std::string> rest(arguments.size() > 1 ? arguments.begin() + 1 : arguments.end(), arguments.end());
    for (auto& argument : rest) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // A copy of this process's environment with the marker set to "1", replacing any value it
    // already had.
    gchar** environment = g_environ_setenv(g_get_environ(), restart_marker, "1", TRUE);
    GError* raw = nullptr;
    // G_SPAWN_DEFAULT does not search PATH, so `path` has to name the program's file.
    const bool started = g_spawn_async(nullptr, argv.data(), environment, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &raw);
    g_strfreev(environment);
    GErrorPtr error(raw);
    if (started) return std::nullopt;
    return std::string(error ? error->message : "");
}

bool take_restart_marker() {
    const bool marked = g_getenv(restart_marker) != nullptr;
    // Cleared even when absent, so any program this one spawns later does not inherit the marker.
    g_unsetenv(restart_marker);
    return marked;
}

void ProcessService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    if (command == "exit") {
        const auto code = call.args.find("code");
        int exit_code = 0;
        if (code != call.args.end()) {
            // A missing code means 0; a code that is present but not an integer within int's
            // range, null included, is refused before anything ends.
            if (!code->is_number_integer() || *code < INT_MIN || *code > INT_MAX) return reply(args::argument_error("code"));
            exit_code = code->get<int>();
        }
        // Kept, not answered: the page gets no answer while the process ends.
        ending_.push_back(std::move(reply));
        return app_->quit(exit_code);
    }
    if (command == "restart") {
        // The reply is kept only after the new process has started; on failure the page gets the
        // reason and this process keeps running.
        if (auto error = start_restarted(program_, app_->arguments())) {
            return reply(bridge::Answer::failure("Neustart fehlgeschlagen: " + *error, 400));
        }
        ending_.push_back(std::move(reply));
        return app_->quit(0);
    }
    reply(bridge::unsupported(call));
}

}  // namespace pellavo
