/*
 * Reads ipc request bodies asynchronously and releases each request's continuation strictly in
 * arrival order. Every arrival takes a sequence number from the shared Queue. A Reading owns the
 * stream, the growing body and the continuation, and passes from read_piece to on_piece as GIO
 * user data. When a body ends, fails or exceeds the limit, its outcome is parked in the queue,
 * which runs every continuation whose turn has come. Reads go on for one main_loop_run, then rest
 * through resume_after_rest before the next run.
 */
#include "platform/bridge/incoming_calls.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/gobject_ptr.h"
#include "platform/main_loop_rest.h"

namespace pellavo::bridge {

namespace {

// Each piece is read straight into the body.
constexpr std::size_t body_piece_bytes = 1024 * 1024;

}  // namespace

// Integer division in MiB: a 512 MiB limit says "512".
std::string body_too_large_text(std::size_t max_bytes) {
    return "Die Anfrage ist zu groß: höchstens " + std::to_string(max_bytes / (1024 * 1024)) + " MiB sind möglich.";
}

// The requests by their number of arrival, and which goes next.
struct IncomingCalls::Queue {
    std::size_t max_body_bytes;
    std::uint64_t arrived = 0;
    // Arrival number of the next continuation allowed to run.
    std::uint64_t next = 0;
    // Finished outcomes waiting for their turn, keyed by arrival number.
    std::map<std::uint64_t, std::pair<Go, Outcome>> ready;
    bool releasing = false;

    // Example: calls 0, 1 and 2 arrive and 2 finishes first, so it is parked. When 0 finishes, 0
    // runs and the loop stops at the missing 1. When 1 finishes, 1 and then 2 run.
    void finish(std::uint64_t number, Go go, Outcome outcome) {
        ready.emplace(number, std::make_pair(std::move(go), std::move(outcome)));
        // A continuation that finishes another reading synchronously only parks it. The outer loop
        // then runs it, so continuations never nest.
        if (releasing) return;  // the loop below takes it
        releasing = true;
        for (auto found = ready.find(next); found != ready.end(); found = ready.find(next)) {
            // The entry is taken out and `next` advanced before the call, so a re-entrant finish
            // sees a consistent queue.
            auto [go_on, result] = std::move(found->second);
            ready.erase(found);
            ++next;
            try {
                go_on(std::move(result));
            } catch (const std::exception& error) {  // the next calls still go
                std::fprintf(stderr, "ipc: routing a call failed: %s\n", error.what());
            }
        }
        releasing = false;
    }
};

struct IncomingCalls::Reading {
    std::shared_ptr<Queue> queue;
    std::uint64_t number = 0;
    Go go;
    GObjectPtr<GInputStream> stream;
    std::vector<std::uint8_t> body;
    std::size_t filled = 0;
    gint64 run_start = 0;  // monotonic µs

    Reading() = default;
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    // A reading dropped on a failure still lets its call and those after it go.
    ~Reading() {
        if (go) finish(Answer::failure("Interner Fehler: die Anfrage ging verloren.", 500));
    }

    void finish(Outcome outcome) {
        // go is moved out and cleared first, so the destructor cannot finish this reading a second
        // time.
        Go going = std::move(go);
        go = nullptr;
        queue->finish(number, std::move(going), std::move(outcome));
    }
    // The rest of the reading, for a new run after a rest.
    std::unique_ptr<Reading> take() {
        auto next = std::make_unique<Reading>();
        next->queue = queue;
        next->number = number;
        next->go = std::move(go);
        go = nullptr;
        next->stream = std::move(stream);
        next->body = std::move(body);
        next->filled = filled;
        next->run_start = g_get_monotonic_time();
        return next;
    }
};

IncomingCalls::IncomingCalls(std::size_t max_body_bytes) : queue_(std::make_shared<Queue>()) {
    queue_->max_body_bytes = max_body_bytes;
}

void IncomingCalls::arrive(GInputStream* body, std::optional<std::uint64_t> announced, Go go) {
    auto reading = std::make_unique<Reading>();
    reading->queue = queue_;
    // The number is taken before any check, so refused and empty requests also keep their place in
    // the order.
    reading->number = queue_->arrived++;
    reading->go = std::move(go);
    const std::size_t limit = queue_->max_body_bytes;
    // An announced length over the limit is refused without reading a byte. It still finishes
    // through the queue, so it waits for earlier calls.
    if (announced && *announced > limit) {
        // Never within arrive(): its caller may not expect `go` yet.
        resume_after_rest([reading = std::shared_ptr<Reading>(std::move(reading)), limit] {
            reading->finish(Answer::failure(body_too_large_text(limit), 413));
        }, std::chrono::milliseconds(0));
        return;
    }
    // Reserving the announced length, which is at most the limit here, spares reallocation while
    // the pieces arrive.
    if (announced) reading->body.reserve(static_cast<std::size_t>(*announced));
    reading->stream = ref_object(body);
    reading->run_start = g_get_monotonic_time();
    // Without a stream the call finishes with an empty body on a later main-loop turn, still in
    // order.
    if (!body) {
        resume_after_rest([reading = std::shared_ptr<Reading>(std::move(reading))] {
            reading->finish(std::vector<std::uint8_t>());
        }, std::chrono::milliseconds(0));
        return;
    }
    read_piece(std::move(reading));
}

void IncomingCalls::read_piece(std::unique_ptr<Reading> reading) {
    // One byte beyond the limit is enough to know a body is too large.
    const std::size_t room = reading->queue->max_body_bytes + 1 - reading->filled;
    const std::size_t piece = std::min(body_piece_bytes, room);
    // The vector is grown first so the read writes straight into it. The pointer is taken after
    // the resize because resize may reallocate.
    reading->body.resize(reading->filled + piece);
    GInputStream* stream = reading->stream.get();
    std::uint8_t* into = reading->body.data() + reading->filled;
    // release hands the Reading to GIO until on_piece takes it back.
    g_input_stream_read_async(stream, into, piece, G_PRIORITY_DEFAULT, nullptr, on_piece, reading.release());
}

void IncomingCalls::on_piece(GObject* source, GAsyncResult* result, gpointer data) {
    // If this callback returns without passing the reading on, it is destroyed here. A reading
    // that still holds its go then answers 500.
    std::unique_ptr<Reading> reading(static_cast<Reading*>(data));
    GError* raw_error = nullptr;
    const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &raw_error);
    const GErrorPtr error(raw_error);
    try {
        if (count < 0) {
            std::fprintf(stderr, "ipc: reading a request body failed: %s\n", error ? error->message : "?");
            // Never a call with a part of its bytes: it might write a cut file.
            return reading->finish(Answer::failure("Die Anfrage konnte nicht gelesen werden.", 400));
        }
        if (count == 0) {
            // The unused tail of the last piece is cut off.
            reading->body.resize(reading->filled);
            reading->stream.reset();
            return reading->finish(std::move(reading->body));
        }
        reading->filled += static_cast<std::size_t>(count);
        const std::size_t limit = reading->queue->max_body_bytes;
        if (reading->filled > limit) {
            // The bytes read so far are freed at once rather than held until the queue releases
            // this call.
            reading->body = {};
            return reading->finish(Answer::failure(body_too_large_text(limit), 413));
        }
        // Within the current run the next piece is read at once. Otherwise the reading waits in a
        // copyable shared_ptr for resume_after_rest.
        if (g_get_monotonic_time() - reading->run_start < main_loop_run.count()) return read_piece(std::move(reading));
        resume_after_rest([held = std::shared_ptr<Reading>(std::move(reading))] { read_piece(held->take()); });
    } catch (const std::exception& error) {  // allocation failures: never past the main loop
        // reading is null if it was already passed to read_piece before the throw. A reading
        // without go has already finished.
        if (reading && reading->go) {
            reading->finish(Answer::failure(std::string("Interner Fehler: ") + error.what(), 500));
        }
    }
}

}  // namespace pellavo::bridge
