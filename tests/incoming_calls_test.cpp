/*
 * Tests how IncomingCalls reads request bodies and hands each call on. arrive() takes a body
 * stream (or null), an optional announced length, and a callback that later receives either the
 * bytes or a refusal Answer. The callback runs only from the main loop, never inside arrive(). The
 * tests run the loop with a NeverIdle source attached, so progress cannot depend on idle-priority
 * sources. They check that calls go on in arrival order, that the size limit is kept, and that an
 * unreadable body does not block later calls. resume_after_rest is checked to fire once, whether
 * the loop is idle or always busy.
 */
#include "platform/bridge/incoming_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/file_worker.h"
#include "platform/gobject_ptr.h"
#include "platform/main_loop_rest.h"
#include "tests/main_loop.h"

namespace {

using pellavo::GObjectPtr;
using pellavo::bridge::Answer;
using pellavo::bridge::IncomingCalls;
using Bytes = std::vector<std::uint8_t>;

Bytes pattern(std::size_t size) {
    Bytes bytes(size);
    // i * 7 alone would repeat every 256 bytes. The i / 4093 term shifts the sequence every 4093
    // bytes, so a piece read twice or out of place would usually compare unequal. For example, i =
    // 37 gives 259, which is stored as 3.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
    return bytes;
}

GObjectPtr<GInputStream> memory_stream(const Bytes& bytes) {
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    // The stream keeps its own reference to the GBytes, so dropping ours right after is balanced.
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(data));
    g_bytes_unref(data);
    return stream;
}

// A default-priority source that is always ready: the main loop is never
// idle while it is there, as under a steady animation on a busy machine.
class NeverIdle {
public:
    NeverIdle() : source_(g_idle_source_new()) {
        // An idle source defaults to idle priority. Raising it to default priority means the loop
        // always has something ready at normal priority, so idle-priority work starves.
        g_source_set_priority(source_, G_PRIORITY_DEFAULT);
        // Returning G_SOURCE_CONTINUE keeps the source attached until the destructor removes it.
        g_source_set_callback(source_, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
        g_source_attach(source_, nullptr);
    }
    ~NeverIdle() {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
    NeverIdle(const NeverIdle&) = delete;
    NeverIdle& operator=(const NeverIdle&) = delete;

private:
    GSource* source_;
};

TEST(MainLoopRest, EndsOnceWhetherTheLoopIsIdleOrNever) {
    for (const bool busy : {false, true}) {
        // Only the busy run attaches a NeverIdle. It is destroyed at the end of each iteration.
        std::unique_ptr<NeverIdle> never_idle = busy ? std::make_unique<NeverIdle>() : nullptr;
        int resumed = 0;
        // The idle run asks for no delay and the busy run for 16 ms, so the callback must arrive
        // in both cases.
        pellavo::resume_after_rest([&] { ++resumed; }, std::chrono::milliseconds(busy ? 16 : 0));
        run_main_loop_until([&] { return resumed > 0; });
        // Both of its sources were ready by then; the second must not run it again.
        for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
        EXPECT_EQ(resumed, 1) << (busy ? "never idle" : "idle");
    }
}

struct Arrival {
    std::string name;
    // An optional length, standing in for a declared body length. nullopt means nothing was
    // announced, so the size is known only after reading.
    GObjectPtr<GInputStream> body;  // null: no body
    std::optional<std::uint64_t> announced;
};

struct Went {
    std::string name;
    IncomingCalls::Outcome outcome;
};

// Lets the arrivals in and runs the loop (never idle) until all have gone.
std::vector<Went> arrive_all(IncomingCalls& incoming, std::vector<Arrival>& arrivals) {
    const NeverIdle never_idle;
    std::vector<Went> went;
    for (Arrival& arrival : arrivals) {
        incoming.arrive(arrival.body.get(), arrival.announced,
                        [&went, name = arrival.name](IncomingCalls::Outcome outcome) { went.push_back({name, std::move(outcome)}); });
    }
    // Checked right after all arrive() calls, before the loop runs, so any callback made
    // synchronously would show here.
    EXPECT_TRUE(went.empty()) << "a call went on within its arrival";
    run_main_loop_until([&] { return went.size() == arrivals.size(); });
    return went;
}

TEST(IncomingCalls, CallsReachTheFileWorkerInTheOrderTheyArrived) {
    // Each size is a few bytes off a whole MiB, so the final read of a body is a short one for any
    // power-of-two chunk size up to 4 MiB.
    const Bytes large = pattern(4 * 1024 * 1024 + 3), middle = pattern(1024 * 1024 + 5), small = pattern(10);
    std::vector<Arrival> arrivals;
    arrivals.push_back({"large", memory_stream(large), large.size()});
    arrivals.push_back({"none", nullptr, std::nullopt});
    arrivals.push_back({"small", memory_stream(small), std::nullopt});
    arrivals.push_back({"middle", memory_stream(middle), middle.size()});
    arrivals.push_back({"empty", memory_stream({}), 0});

    // As the fs service does: each call that goes on hands its work to the worker.
    pellavo::FileWorker worker;
    std::mutex mutex;
    std::vector<std::string> worked;
    int answered = 0;
    IncomingCalls incoming;
    const NeverIdle never_idle;
    std::vector<Went> went;
    for (Arrival& arrival : arrivals) {
        incoming.arrive(arrival.body.get(), arrival.announced, [&, name = arrival.name](IncomingCalls::Outcome outcome) {
            went.push_back({name, std::move(outcome)});
            // The work runs on the worker thread, so "worked" is guarded by the mutex. The answer
            // callback only counts replies, and the loop waits for all five of them.
            worker.submit(
                [&, name] {
                    const std::lock_guard lock(mutex);
                    worked.push_back(name);
                    return Answer::of_null();
                },
                [&](Answer) { ++answered; });
        });
    }
    run_main_loop_until([&] { return answered == static_cast<int>(arrivals.size()); });

    // The large body arrives first and takes longest to read, yet it reaches the worker first. A
    // small body read sooner does not jump the queue.
    EXPECT_EQ(worked, (std::vector<std::string>{"large", "none", "small", "middle", "empty"}));
    // A null body and an empty stream both produce empty bytes, not a refusal.
    const std::vector<Bytes> bodies = {large, {}, small, middle, {}};
    ASSERT_EQ(went.size(), bodies.size());
    for (std::size_t i = 0; i < went.size(); ++i) {
        const auto* body = std::get_if<Bytes>(&went[i].outcome);
        ASSERT_NE(body, nullptr) << went[i].name;
        EXPECT_TRUE(*body == bodies[i]) << went[i].name << ": " << body->size() << " bytes";
    }
}

TEST(IncomingCalls, RefusesABodyAboveTheLimitBeforeHoldingIt) {
    // The real limit is 512 MiB. The body_too_large_text check confirms how a limit is written in
    // whole MiB.
    EXPECT_EQ(pellavo::bridge::max_request_body_bytes, 512u * 1024 * 1024);
    EXPECT_EQ(pellavo::bridge::body_too_large_text(pellavo::bridge::max_request_body_bytes),
              "Die Anfrage ist zu groß: höchstens 512 MiB sind möglich.");

    // A 2 MiB limit keeps the test fast. Exactly at the limit is allowed, and one byte over is
    // not.
    const std::size_t limit = 2 * 1024 * 1024;
    const Bytes exact = pattern(limit), over = pattern(limit + 1), small = pattern(100);
    std::vector<Arrival> arrivals;
    arrivals.push_back({"exact", memory_stream(exact), std::nullopt});
    arrivals.push_back({"over, unannounced", memory_stream(over), std::nullopt});
    arrivals.push_back({"over, announced", memory_stream(over), over.size()});
    // Only 100 bytes are actually there, but the announcement of 2^40 bytes alone leads to the
    // refusal.
    arrivals.push_back({"announced above the limit", memory_stream(small), std::uint64_t{1} << 40});
    arrivals.push_back({"after", memory_stream(small), small.size()});
    IncomingCalls incoming(limit);
    const auto went = arrive_all(incoming, arrivals);

    ASSERT_EQ(went.size(), 5u);
    EXPECT_TRUE(std::get_if<Bytes>(&went[0].outcome) && std::get<Bytes>(went[0].outcome) == exact);
    for (std::size_t i = 1; i <= 3; ++i) {
        const auto* refusal = std::get_if<Answer>(&went[i].outcome);
        ASSERT_NE(refusal, nullptr) << went[i].name;
        EXPECT_EQ(refusal->status, 413) << went[i].name;
        EXPECT_EQ(refusal->error, "Die Anfrage ist zu groß: höchstens 2 MiB sind möglich.") << went[i].name;
    }
    // A body announced as too large is not read at all.
    EXPECT_EQ(g_seekable_tell(G_SEEKABLE(arrivals[2].body.get())), 0);
    EXPECT_EQ(g_seekable_tell(G_SEEKABLE(arrivals[3].body.get())), 0);
    // The call after three refusals still gets its body intact.
    EXPECT_TRUE(std::get_if<Bytes>(&went[4].outcome) && std::get<Bytes>(went[4].outcome) == small);
}

TEST(IncomingCalls, ABodyThatCannotBeReadIsRefusedAndTheNextCallsStillGo) {
    // A closed stream answers every read with an error.
    auto unreadable = memory_stream(pattern(9));
    // Closing the stream first makes every later read fail.
    ASSERT_TRUE(g_input_stream_close(unreadable.get(), nullptr, nullptr));
    std::vector<Arrival> arrivals;
    arrivals.push_back({"unreadable", std::move(unreadable), 9});
    arrivals.push_back({"after", memory_stream(pattern(3)), 3});
    IncomingCalls incoming;
    const auto went = arrive_all(incoming, arrivals);
    ASSERT_EQ(went.size(), 2u);
    const auto* refusal = std::get_if<Answer>(&went[0].outcome);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->status, 400);
    EXPECT_EQ(refusal->error, "Die Anfrage konnte nicht gelesen werden.");
    // The refusal of the first call does not stall the queue, and the second body arrives whole.
    EXPECT_TRUE(std::get_if<Bytes>(&went[1].outcome) && std::get<Bytes>(went[1].outcome) == pattern(3));
}

}  // namespace
