/*
 * Answers read_file: the token is resolved against the store here, and only the copied path and
 * name go to the worker, which reads the file and replies with its bytes or a 400 failure.
 */
#include "platform/drop/drop_service.h"

#include "platform/bridge/router.h"
#include "platform/services/args.h"

namespace pellavo {

void DropService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    if (command != "read_file") return reply(bridge::unsupported(call));
    const auto token = args::string_of(call, "token");
    if (!token) return reply(args::argument_error("token"));
    auto source = store_->source(*token);
    // A token of an earlier drop, or an unknown one, gets the gone text.
    if (!source) return reply(bridge::Answer::failure(dropped_file_gone_text, 400));
    worker_->submit(
        [source = std::move(*source)] {
            auto contents = read_dropped_file(source);
            if (!contents) return bridge::Answer::failure(contents.error(), 400);
            return bridge::Answer::of_bytes(std::move(contents.value()));
        },
        std::move(reply));
}

}  // namespace pellavo
