#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/bridge/call.h"

// Runs the default main context, as the window does, until `done` holds
// (at most 20 s).
inline void run_main_loop_until(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < end) {
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Starts a call with a reply and runs the main loop until that reply has
// come. Checks that it came once and on this thread.
inline pellavo::bridge::Answer answer_of(const std::function<void(pellavo::bridge::Reply)>& start) {
    std::optional<pellavo::bridge::Answer> answer;
    int replies = 0;
    const auto main_thread = std::this_thread::get_id();
    start([&](pellavo::bridge::Answer a) {
        EXPECT_EQ(std::this_thread::get_id(), main_thread) << "answered off the main thread";
        ++replies;
        answer = std::move(a);
    });
    run_main_loop_until([&] { return answer.has_value(); });
    EXPECT_EQ(replies, 1);
    return answer.value_or(pellavo::bridge::Answer::failure("no answer"));
}
