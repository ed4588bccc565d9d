/*
 * Stores subscription ids per event name, numbering them from 1 and dropping an event's entry with
 * its last id, so has is a plain key lookup.
 */
#include "platform/shell/event_listeners.h"

namespace pellavo {

std::uint32_t EventListeners::listen(const std::string& event) {
    const std::uint32_t id = next_id_++;
    by_event_[event].insert(id);
    return id;
}

bool EventListeners::unlisten(const std::string& event, std::uint32_t id) {
    const auto found = by_event_.find(event);
    if (found == by_event_.end() || found->second.erase(id) == 0) return false;
    if (found->second.empty()) by_event_.erase(found);
    return true;
}

bool EventListeners::has(const std::string& event) const { return by_event_.contains(event); }

}  // namespace pellavo
