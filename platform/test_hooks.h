#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bridge/call.h"

namespace pellavo {
class AppHandle;
class DroppedFileStore;
}  // namespace pellavo
typedef struct _GtkWidget GtkWidget;

// Hooks of the test build only: the program built for the end-to-end tests
// links test_hooks_on.cpp, the real program test_hooks_off.cpp, in which
// every hook is inert. With PELLAVO_TEST_HOOKS_DIR set, the test build
//   - logs each native dialog's arguments to "dialogs.jsonl" there, and
//     answers it with the first entry of "dialog-answers.json" (a list of
//     {"dialog": "save"|"open"|"message", "answer": …}), which it removes;
//   - records each URL to be opened in "opened-urls.txt" instead of opening it;
//   - records each navigation the web view refuses in "refused-navigations.txt"
//     (the URL, one a line), so a test sees the refusal instead of waiting a
//     while for a page that does not come;
//   - takes SIGUSR1 as a drop of files onto the window: "drop.json" there
//     ({"x", "y", "paths"}) names the files and the point in page
//     coordinates, and the page is told as after a drop from the desktop
//     (which a test cannot make under a virtual display);
//   - while "alter-read-back.txt" there names a path of the data folder (its
//     first line, as the page writes it), changes the last byte of each
//     verified write to that file after the flush and before the read-back,
//     as a disk that does not keep what it was given would;
//   - with PELLAVO_TEST_FRAMES set too, writes the time of each frame of the
//     window's frame clock to "frames.txt" (CLOCK_MONOTONIC, microseconds, one
//     a line), for the benchmarks: a frame is drawn only when the main loop
//     is free, so the gaps show how long the window did not answer.
namespace pellavo::test_hooks {

// nullopt: show the real dialog. Otherwise the preset answer, or an error
// when no preset fits.
std::optional<bridge::Answer> dialog_answer(std::string_view dialog, const bridge::Json& args);

// True when the URL was recorded instead of handed to the system.
bool record_opened_url(const std::string& url);

// The web view refused to navigate to this URL.
void record_refused_navigation(const char* url);

// Main thread, once the window shell has its dropped-file store.
void deliver_drops_on_signal(AppHandle& app, std::shared_ptr<DroppedFileStore> store);

// For the fs service's verified writes: empty in the real program, and in
// the test build without PELLAVO_TEST_HOOKS_DIR. Runs on the file worker.
std::function<void(int fd, std::string_view path)> read_back_alteration();

// Starts recording the window's frames (see above).
void record_frames(GtkWidget* window);

}  // namespace pellavo::test_hooks
