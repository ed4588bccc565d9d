#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pellavo::bridge {

using Json = nlohmann::json;

// One answer to one call: a JSON value, raw bytes, or an error text sent with
// a non-200 status (docs/bridge.md).
struct Answer {
    enum class Kind { Json, Bytes, Error };
    Kind kind = Kind::Json;
    Json json;
    std::vector<std::uint8_t> bytes;
    std::string error;
    int status = 200;

    static Answer of_json(Json value) { return Answer{Kind::Json, std::move(value), {}, {}, 200}; }
    static Answer of_null() { return of_json(nullptr); }
    static Answer of_bytes(std::vector<std::uint8_t> data) { return Answer{Kind::Bytes, nullptr, std::move(data), {}, 200}; }
    static Answer failure(std::string text, int status = 400) { return Answer{Kind::Error, nullptr, {}, std::move(text), status}; }
};

// Answers the call. Call it exactly once, on the main thread; it may be kept
// and called later (dialogs, downloads).
using Reply = std::function<void(Answer)>;

// The raw bytes a call carries (a file to write), shared rather than copied
// on their way to the thread that writes them; null when there are none.
using Body = std::shared_ptr<const std::vector<std::uint8_t>>;

inline Body body_of(std::vector<std::uint8_t> bytes) { return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)); }

struct Call {
    std::string name;            // "plugin:fs|read_file", "write_export", ...
    Json args;                   // always an object
    Body body;                   // raw bytes of byte-carrying calls
    std::string window_label;    // "main"
    std::string origin;          // "app://localhost"
    // A host command's arguments left as the JSON text that came (see
    // decode_request), for its handler to parse off the main loop; null
    // when `args` holds them.
    Body unparsed_args;
};

// Sends a message on a page channel (updater progress), on the main thread.
using ChannelSend = std::function<void(std::uint32_t channel, Json message)>;

}  // namespace pellavo::bridge
