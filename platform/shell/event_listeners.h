#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace pellavo {

// The page's subscriptions to host events ("plugin:event|listen"). They
// belong to one page load and are dropped when the page goes away.
class EventListeners {
public:
    std::uint32_t listen(const std::string& event);
    // False when no such subscription exists.
    bool unlisten(const std::string& event, std::uint32_t id);
    bool has(const std::string& event) const;
    void clear() { by_event_.clear(); }

private:
    std::map<std::string, std::set<std::uint32_t>> by_event_;
    std::uint32_t next_id_ = 1;
};

}  // namespace pellavo
