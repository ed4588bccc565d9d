#include "platform/services/app_service.h"

#include "platform/app_context.h"
#include "platform/bridge/router.h"

namespace pellavo {

void AppService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    const auto& context = *app_->context();
    // The shell is built into the program, so its version is the program's.
    if (command == "version" || command == "shell_version") return reply(bridge::Answer::of_json(context.identity.version));
    if (command == "name") return reply(bridge::Answer::of_json(context.identity.product_name));
    if (command == "identifier") return reply(bridge::Answer::of_json(context.identity.identifier));
    if (command == "supports_multiple_windows") return reply(bridge::Answer::of_json(false));
    reply(bridge::unsupported(call));
}

}  // namespace pellavo
