#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gio/gio.h>

#include "platform/bridge/call.h"

namespace pellavo::bridge {

// The largest request body taken: a larger one is refused before it is held.
inline constexpr std::size_t max_request_body_bytes = std::size_t{512} * 1024 * 1024;

// "Die Anfrage ist zu groß: höchstens 512 MiB sind möglich."
std::string body_too_large_text(std::size_t max_bytes);

// The requests of the ipc scheme between their arrival and their routing.
// Each body is read in pieces at the default priority, resting now and then
// so the window keeps drawing (main_loop_rest.h), and refused with 413 once
// it is larger than the limit (when its announced length says so, at once).
// The calls go on in the order they arrived, whatever the size of their
// bodies: a small call sent after a large one waits for it, so the file
// work reaches its worker in the order the page sent it. Main thread only.
class IncomingCalls {
public:
    // The whole body (empty when the request has none), or the answer that
    // refuses the request.
    using Outcome = std::variant<std::vector<std::uint8_t>, Answer>;
    using Go = std::function<void(Outcome)>;

    explicit IncomingCalls(std::size_t max_body_bytes = max_request_body_bytes);

    // A request arrived with `body` (may be null) and the length its headers
    // announce, if any. `go` runs later on this thread's main context, never
    // within this call, once every request that arrived before it has gone.
    void arrive(GInputStream* body, std::optional<std::uint64_t> announced, Go go);

private:
    struct Queue;
    struct Reading;
    static void read_piece(std::unique_ptr<Reading> reading);
    static void on_piece(GObject* source, GAsyncResult* result, gpointer data);

    std::shared_ptr<Queue> queue_;
};

}  // namespace pellavo::bridge
