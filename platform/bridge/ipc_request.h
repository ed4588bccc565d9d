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

// Host commands (names without "plugin:") whose arguments are longer than
// this are decoded without them: parsing a full backup's many megabytes
// would hold the main loop, so their handler parses `unparsed_args` with
// parse_arguments on the file worker.
inline constexpr std::size_t unparsed_host_args_bytes = 64 * 1024;

// Decodes a request once into a call (docs/bridge.md), or the answer that
// refuses it: only POST, only from `app_origin`, a decodable command name and
// arguments that form a JSON object (for the large host commands above, once
// their handler parses them).
std::variant<Call, Answer> decode_request(IpcRequest request, const std::string& app_origin);

// The arguments' text as an object, or the answer that refuses it.
std::variant<Json, Answer> parse_arguments(std::string_view text);

}  // namespace pellavo::bridge
