/*
 * Carries out the test hooks when PELLAVO_TEST_HOOKS_DIR names a folder. Every hook first asks
 * hooks_dir and, when the variable is unset or empty, falls back to the real behaviour. Files in
 * that folder serve two roles: the test writes its requests there (dialog answers, a drop, a
 * read-back target), and the program appends its logs there. A drop arrives through a GLib Unix
 * signal source that owns a heap-allocated DropRequests until the source goes. Frame times are
 * written by a tick callback that owns its FILE and closes it when the callback is removed.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "platform/drop/dropped_files.h"
#include "platform/gobject_ptr.h"
#include "platform/shell/file_drop.h"
#include "platform/test_hooks.h"

namespace pellavo::test_hooks {

namespace {

// The variable is read anew on each call, not cached, and an empty value counts as unset.
std::optional<std::filesystem::path> hooks_dir() {
    const char* dir = std::getenv("PELLAVO_TEST_HOOKS_DIR");
    if (!dir || !*dir) return std::nullopt;
    return std::filesystem::path(dir);
}

// Opens, appends and closes on each call, so each line is in the file once the call returns; a
// file that cannot be opened loses the line without any report.
void append_line(const std::filesystem::path& file, const std::string& line) {
    std::ofstream out(file, std::ios::app);
    out << line << '\n';
}

// A missing or unreadable file yields empty text, which the JSON parses below then mark as
// discarded.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// State of the SIGUSR1 source: the app and store handed to tell_page_of_drop, and the path of
// drop.json. The source's destroy notify frees it.
struct DropRequests {
    AppHandle* app = nullptr;
    std::shared_ptr<DroppedFileStore> store;
    std::filesystem::path request_file;
};

// Runs as a GLib Unix signal source on the main loop, not inside a raw handler, so it may reach
// the page. It returns G_SOURCE_CONTINUE on every path, so each later SIGUSR1 is handled too.
gboolean on_drop_signal(gpointer data) {
    try {
        const auto* requests = static_cast<const DropRequests*>(data);
        const bridge::Json request = bridge::Json::parse(read_text(requests->request_file), nullptr, false);
        std::error_code ignored;
        // The request is removed once read, whatever it holds, so a later signal without a new
        // file finds no drop and reports that.
        std::filesystem::remove(requests->request_file, ignored);
        if (!request.is_object() || !request.contains("paths") || !request["paths"].is_array()) {
            std::fprintf(stderr, "test drop: %s holds no drop\n", requests->request_file.c_str());
            return G_SOURCE_CONTINUE;
        }
        std::vector<std::string> uris;
        for (const auto& path : request["paths"]) {
            if (!path.is_string()) continue;
            GCharPtr uri(g_filename_to_uri(path.get<std::string>().c_str(), nullptr, nullptr));
            if (uri) uris.emplace_back(uri.get());
        }
        // A missing x or y defaults to 0; a value present but not a number makes value() throw,
        // and the catch below reports it.
        tell_page_of_drop(*requests->app, *requests->store, uris, request.value("x", 0), request.value("y", 0));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "test drop failed: %s\n", error.what());
    } catch (...) {
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace

// The dialog is logged before the answers are read, so the log lists unanswered dialogs too. Each
// call consumes one entry: the head is taken off and the rest written back before the head is
// checked, so a mismatched entry is used up as well.
std::optional<bridge::Answer> dialog_answer(std::string_view dialog, const bridge::Json& args) {
    const auto dir = hooks_dir();
    if (!dir) return std::nullopt;
    append_line(*dir / "dialogs.jsonl", bridge::Json{{"dialog", dialog}, {"args", args}}.dump());

    const auto answers_file = *dir / "dialog-answers.json";
    bridge::Json answers = bridge::Json::parse(read_text(answers_file), nullptr, false);
    // A missing file parses as discarded, so an absent, malformed or emptied list all give the 400
    // failure instead of the real dialog.
    if (answers.is_discarded() || !answers.is_array() || answers.empty()) {
        return bridge::Answer::failure("Keine Testantwort für den Dialog „" + std::string(dialog) + "“.", 400);
    }
    bridge::Json next = answers.front();
    answers.erase(answers.begin());
    // The rewrite truncates the file; with one entry left the file ends up holding [], and the
    // next dialog fails.
    std::ofstream(answers_file, std::ios::trunc) << answers.dump();
    if (!next.is_object() || next.value("dialog", "") != dialog) {
        return bridge::Answer::failure("Die Testantwort passt nicht zum Dialog „" + std::string(dialog) + "“.", 400);
    }
    // The test answers this one in the real dialog itself.
    if (next.value("real", false)) return std::nullopt;
    // An entry without "answer" answers with JSON null.
    return bridge::Answer::of_json(next.value("answer", bridge::Json(nullptr)));
}

void deliver_drops_on_signal(AppHandle& app, std::shared_ptr<DroppedFileStore> store) {
    const auto dir = hooks_dir();
    if (!dir) return;
    // The signal source owns this from here and its destroy notify deletes it; without a hooks
    // folder no source is added at all.
    auto* requests = new DropRequests{&app, std::move(store), *dir / "drop.json"};
    g_unix_signal_add_full(G_PRIORITY_DEFAULT, SIGUSR1, on_drop_signal, requests,
                           +[](gpointer data) { delete static_cast<DropRequests*>(data); });
}

std::function<void(int, std::string_view)> read_back_alteration() {
    const auto dir = hooks_dir();
    if (!dir) return {};
    // Captures only the path and rereads alter-read-back.txt at each write, so a change to that
    // file takes effect from the next write.
    return [request_file = *dir / "alter-read-back.txt"](int fd, std::string_view path) {
        std::ifstream in(request_file);
        std::string named;
        // Only an exact match of the first line triggers; getline drops the newline but keeps a
        // trailing space or CR.
        if (!in || !std::getline(in, named) || named != path) return;
        struct stat info {};
        std::uint8_t last = 0;
        // An empty file has no last byte and is left as it is.
        if (::fstat(fd, &info) != 0 || info.st_size == 0) return;
        // pread and pwrite leave the descriptor's file offset where the verified write left it.
        if (::pread(fd, &last, 1, info.st_size - 1) != 1) return;
        // Flipping one bit always changes the byte, e.g. 0x41 becomes 0x61, so the read-back
        // differs from what was written.
        last ^= 0x20;
        if (::pwrite(fd, &last, 1, info.st_size - 1) != 1) std::fprintf(stderr, "test read-back: the file was not altered\n");
    };
}

void record_frames(GtkWidget* window) {
    const auto dir = hooks_dir();
    if (!dir || !std::getenv("PELLAVO_TEST_FRAMES")) return;
    FILE* log = std::fopen((*dir / "frames.txt").c_str(), "a");
    if (!log) return;
    // Line buffering puts each frame time into the file as soon as it is printed, so the log is
    // current even when the program is killed.
    std::setvbuf(log, nullptr, _IOLBF, 0);
    // The frame time is g_get_monotonic_time(), CLOCK_MONOTONIC in µs.
    gtk_widget_add_tick_callback(
        window,
        [](GtkWidget*, GdkFrameClock* clock, gpointer data) -> gboolean {
            std::fprintf(static_cast<FILE*>(data), "%lld\n", static_cast<long long>(gdk_frame_clock_get_frame_time(clock)));
            return G_SOURCE_CONTINUE;
        },
        log, [](gpointer data) { std::fclose(static_cast<FILE*>(data)); });
}

// True tells the caller not to open the URL; without a hooks folder nothing is written and the URL
// is opened as usual.
bool record_opened_url(const std::string& url) {
    const auto dir = hooks_dir();
    if (!dir) return false;
    append_line(*dir / "opened-urls.txt", url);
    return true;
}

void record_refused_navigation(const char* url) {
    if (const auto dir = hooks_dir()) append_line(*dir / "refused-navigations.txt", url ? url : "");
}

}  // namespace pellavo::test_hooks
