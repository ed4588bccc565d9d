#pragma once

#include <cstddef>

#include <gio/gio.h>

#include "platform/gobject_ptr.h"

namespace pellavo {

// How a large answer is paced: its first `answer_burst_bytes` go as fast as
// they are read, after that at most `answer_run_bytes` per run of reads,
// each followed by a rest of `answer_paced_rest_ms`.
inline constexpr std::size_t answer_burst_bytes = 2 * 1024 * 1024;
inline constexpr std::size_t answer_run_bytes = 512 * 1024;
inline constexpr unsigned answer_paced_rest_ms = 8;

// The body of a scheme answer as the web view reads it best: in pieces that
// fit one socket message, pollable, resting between runs of reads (see
// answer_stream.cpp). The stream holds a reference of its own on `body`.
GObjectPtr<GInputStream> make_answer_stream(GBytes* body);

}  // namespace pellavo
