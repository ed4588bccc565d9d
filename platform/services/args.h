#pragma once

#include <optional>
#include <string>

#include "platform/bridge/call.h"
#include "platform/bridge/ipc_request.h"

namespace pellavo::args {

// The argument `name` of a call as a string, or nothing when it is missing or
// not a string; `argument_error` builds the answer for that case.
inline std::optional<std::string> string_of(const bridge::Call& call, const char* name) {
    const auto found = call.args.find(name);
    if (found == call.args.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

inline bridge::Answer argument_error(const std::string& name) {
    return bridge::Answer::failure(bridge::argument_error_text(name), 400);
}

}  // namespace pellavo::args
