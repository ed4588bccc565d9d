#pragma once

#include <chrono>
#include <functional>

namespace pellavo {

// Long work on the main loop (reading a large request or answer) goes in
// runs of about this length, with a rest after each run, so that the window
// draws its frames in between.
inline constexpr std::chrono::microseconds main_loop_run{8000};
// The longest rest: about one frame.
inline constexpr std::chrono::milliseconds main_loop_longest_rest{16};

// Calls `resume` on this thread's main context once it has nothing more
// urgent to do (an idle below the redraw's priority), but after `longest` at
// the latest, at the default priority: a loop that is never idle (a steady
// animation, a busy machine) holds it back by at most that.
void resume_after_rest(std::function<void()> resume, std::chrono::milliseconds longest = main_loop_longest_rest);

}  // namespace pellavo
