#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/app_context.h"
#include "platform/bridge/call.h"
#include "platform/file_worker.h"
#include "platform/result.h"
#include "platform/services/fs_read_ahead.h"
#include "platform/services/save_choices.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

// The whole start-up: the shell with its set-up hook, services and command
// handler, the context built on its own thread, then the event loop. Returns
// the exit code once the application has quit; every start-up failure writes
// one line to standard error and ends the process with exit code 101.
//
// Only one program runs on a data folder: a start while another holds it
// brings that one's window to the front, or says that it runs, and ends
// without reading or writing anything. So does a start whose data folder
// cannot be locked at all, after saying why.
int run(int argc, char** argv);

// The lock file that the running program holds in its data folder.
inline constexpr const char* data_folder_lock_file = ".pellavo.lock";

// A write past the file size limit (RLIMIT_FSIZE) then fails with its error
// ("File too large"), which the page shows and retries, instead of the
// signal ending the program. Process-wide; run() does it first.
void ignore_file_size_signal();

// Resolves the data folder and runs the legacy migration; always succeeds.
// A migration that applied drops what was read ahead of the data folder.
void setup_hook(AppHandle& app, fs::ReadAhead* read_ahead = nullptr);

// Handles "write_export"; false (and no answer) for every other name. It
// writes only a path in `chosen` and refuses every other with 403. The
// writing runs on `worker`, which answers on the main loop, so the window
// keeps answering while a large export is written and flushed; arguments
// that the bridge left unparsed are parsed there too.
bool dispatch_command(const bridge::Call& call, bridge::Reply reply, const SaveChoices& chosen, FileWorker& worker);

// Builds the context on a thread of its own with an 8 MiB stack and joins it.
// The failure is the line to print: the thread could not be made, or the
// build failed or threw.
Result<AppContext> build_context_on_thread(
    std::function<Result<AppContext>()> build);

}  // namespace pellavo
