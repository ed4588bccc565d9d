#include "platform/drop/drop_service.h"

#include "platform/bridge/router.h"
#include "platform/services/args.h"

namespace pellavo {

void DropService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    if (command != "read_file") return reply(bridge::unsupported(call));
    const auto token = args::string_of(call, "token");
    if (!token) return reply(args::argument_error("token"));
    auto contents = store_->read(*token);
    if (!contents) return reply(bridge::Answer::failure(contents.error(), 400));
    reply(bridge::Answer::of_bytes(std::move(contents.value())));
}

}  // namespace pellavo
