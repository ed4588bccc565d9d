#include "platform/answer_stream.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/main_loop_rest.h"
#include "tests/main_loop.h"

namespace pellavo {
namespace {

// What the reader asks for at a time, as the web view does.
constexpr std::size_t read_size = 8192;

// Reads the stream as the web view does: without blocking, from the main
// loop, waiting on the stream's own source whenever it rests. Records how
// many bytes each run handed out before a rest.
struct PollingReader {
    explicit PollingReader(GInputStream* stream) : stream(stream) {}

    GInputStream* stream;
    std::vector<std::uint8_t> read;
    // Of each run that ended in a rest: its bytes, where it began, and how
    // long it took, in µs.
    std::vector<std::size_t> runs;
    std::vector<std::size_t> run_starts;
    std::vector<gint64> run_times;
    bool done = false;

    void read_run() {
        std::size_t run = 0;
        const std::size_t start = read.size();
        const gint64 began = g_get_monotonic_time();
        std::uint8_t buffer[read_size];
        for (;;) {
            GError* error = nullptr;
            const gssize n = g_pollable_input_stream_read_nonblocking(G_POLLABLE_INPUT_STREAM(stream), buffer,
                                                                      sizeof buffer, nullptr, &error);
            if (n > 0) {
                read.insert(read.end(), buffer, buffer + n);
                run += static_cast<std::size_t>(n);
                continue;
            }
            if (n == 0) {
                done = true;
                return;
            }
            const bool would_block = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_WOULD_BLOCK);
            g_error_free(error);
            ASSERT_TRUE(would_block);
            runs.push_back(run);
            run_starts.push_back(start);
            run_times.push_back(g_get_monotonic_time() - began);
            GSource* source = g_pollable_input_stream_create_source(G_POLLABLE_INPUT_STREAM(stream), nullptr);
            const GPollableSourceFunc resume = [](GObject*, gpointer self) -> gboolean {
                static_cast<PollingReader*>(self)->read_run();
                return G_SOURCE_REMOVE;
            };
            g_source_set_callback(source, G_SOURCE_FUNC(resume), this, nullptr);
            g_source_attach(source, nullptr);
            g_source_unref(source);
            return;
        }
    }
};

std::vector<std::uint8_t> numbered_bytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 4096) & 0xFF);
    return bytes;
}

// An answer of `body` read to its end through a stream of its own, checked
// to have arrived whole and in order.
PollingReader read_answer(const std::vector<std::uint8_t>& body) {
    GBytes* bytes = g_bytes_new(body.data(), body.size());
    auto stream = make_answer_stream(bytes);
    g_bytes_unref(bytes);

    PollingReader reader(stream.get());
    reader.read_run();
    run_main_loop_until([&] { return reader.done; });
    EXPECT_TRUE(reader.done);
    EXPECT_TRUE(reader.read == body);
    reader.stream = nullptr;
    return reader;
}

TEST(AnswerStream, LargeAnswerArrivesWholeAndPacedAfterItsFirstMegabytes) {
    const std::size_t size = answer_burst_bytes + 6 * answer_run_bytes + 1234;
    const PollingReader reader = read_answer(numbered_bytes(size));
    ASSERT_TRUE(reader.done);
    // Every run that began after the burst stays within its share (a run
    // may end sooner, when its time is up), and the stream rested at least
    // once for each share of the rest of the answer.
    std::size_t paced_rests = 0;
    for (std::size_t i = 0; i < reader.runs.size(); ++i) {
        if (reader.run_starts[i] < answer_burst_bytes) continue;
        EXPECT_LE(reader.runs[i], answer_run_bytes + read_size) << "run " << i;
        ++paced_rests;
    }
    EXPECT_GE(paced_rests, (size - answer_burst_bytes) / answer_run_bytes - 1);
}

TEST(AnswerStream, AnswerWithinTheBurstRestsOnlyForTheWindow) {
    // Only the window's own rests come: each after a run that took its whole
    // time.
    const std::size_t size = 1024 * 1024;
    ASSERT_LT(size, answer_burst_bytes);
    const PollingReader reader = read_answer(numbered_bytes(size));
    ASSERT_TRUE(reader.done);
    for (const gint64 taken : reader.run_times) EXPECT_GE(taken, main_loop_run.count());
}

}  // namespace
}  // namespace pellavo
