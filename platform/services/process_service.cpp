#include "platform/services/process_service.h"

#include <climits>
#include <vector>

#include <glib.h>

#include "platform/bridge/router.h"
#include "platform/gobject_ptr.h"
#include "platform/services/args.h"

namespace pellavo {

namespace {

// Starts the installed program again with the same arguments.
bool start_again(const std::vector<std::string>& arguments, std::string& error_text) {
    std::vector<char*> argv;
    std::string self = "/proc/self/exe";
    GCharPtr executable(g_file_read_link(self.c_str(), nullptr));
    std::string program = executable ? executable.get() : (arguments.empty() ? self : arguments.front());
    argv.push_back(program.data());
    std::vector<std::string> rest(arguments.size() > 1 ? arguments.begin() + 1 : arguments.end(), arguments.end());
    for (auto& argument : rest) argv.push_back(argument.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    if (g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error)) return true;
    GErrorPtr owned(error);
    error_text = error ? error->message : "";
    return false;
}

}  // namespace

void ProcessService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    if (command == "exit") {
        const auto code = call.args.find("code");
        int exit_code = 0;
        if (code != call.args.end()) {
            if (!code->is_number_integer() || *code < INT_MIN || *code > INT_MAX) return reply(args::argument_error("code"));
            exit_code = code->get<int>();
        }
        ending_.push_back(std::move(reply));
        return app_->quit(exit_code);
    }
    if (command == "restart") {
        std::string error;
        if (!start_again(app_->arguments(), error)) {
            return reply(bridge::Answer::failure("Neustart fehlgeschlagen: " + error, 400));
        }
        ending_.push_back(std::move(reply));
        return app_->quit(0);
    }
    reply(bridge::unsupported(call));
}

}  // namespace pellavo
