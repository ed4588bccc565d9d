#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/bridge/call.h"

namespace pellavo::bridge {

// What the ipc scheme handler read from one request of the web view.
struct IpcRequest {
    std::string method;
    std::string uri;     // "ipc://localhost/<command>[?args=<json>]", as requested
    std::string origin;  // the Origin header, empty when missing
    std::vector<std::uint8_t> body;
    std::string window_label;  // label of the web view that sent it, empty if not ours
};

std::string argument_error_text(const std::string& name);
// Arguments nested deeper than json_nesting_limit.
std::string too_deep_text();

// Decodes a request once into a call (docs/bridge.md), or the answer that
// refuses it: only POST, only from `app_origin`, a decodable command name and
// arguments that form a JSON object.
std::variant<Call, Answer> decode_request(IpcRequest request, const std::string& app_origin);

}  // namespace pellavo::bridge
