/*
 * Handles the page's listen and unlisten calls. listen requires a non-empty event name and checks
 * an optional target label against the calling window, then answers the id from the app's listener
 * registry. unlisten removes one subscription by its event and id.
 */
#include "platform/services/event_service.h"

#include <cstdint>

#include "platform/bridge/router.h"
#include "platform/services/args.h"

namespace pellavo {

void EventService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    const auto event = args::string_of(call, "event");
    if (command == "listen") {
        if (!event || event->empty()) return reply(args::argument_error("event"));
        const auto target = call.args.find("target");
        if (target != call.args.end() && target->is_object()) {
            const auto label = target->find("label");
            // A target label that is not a string, or that names another window, is refused. A
            // target without a label, or one that is not an object, passes.
            if (label != target->end() && (!label->is_string() || *label != call.window_label)) {
                return reply(args::argument_error("target"));
            }
        }
        return reply(bridge::Answer::of_json(app_->listeners().listen(*event)));
    }
    if (command == "unlisten") {
        if (!event) return reply(args::argument_error("event"));
        const auto id = call.args.find("eventId");
        // Only non-negative integer ids pass. A missing id, a negative one or a fraction is an
        // argument error.
        if (id == call.args.end() || !id->is_number_unsigned()) return reply(args::argument_error("eventId"));
        // Unlistening twice is no error: the page may race a reload.
        app_->listeners().unlisten(*event, id->get<std::uint32_t>());
        return reply(bridge::Answer::of_null());
    }
    reply(bridge::unsupported(call));
}

}  // namespace pellavo
