#pragma once

#include <string_view>

#include "platform/bridge/call.h"

namespace pellavo {

// A host service. The bridge routes "plugin:<service>|<command>" here after
// the permission check, with `command` being the part after the bar. Handlers
// run on the main thread and must not throw; every path ends in exactly one
// call of `reply`, now or later.
class Service {
public:
    virtual ~Service() = default;
    virtual void handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) = 0;
};

}  // namespace pellavo
