// The update's download and install: the signature checked before anything
// is loaded, the package written beside the program and put in its place
// once its signature holds.

#include <cstdio>
#include <memory>
#include <span>
#include <utility>

#include <gio/gio.h>

#include "platform/updater/install.h"
#include "platform/updater/semver.h"
#include "platform/updater/signed_release.h"
#include "platform/updater/updater_state.h"

namespace pellavo::updater {

using bridge::Answer;
using bridge::Json;

namespace {

// The value must be an integer JSON number within 0..UINT32_MAX, so -1, 4294967296 and 3.0 are all
// refused.
std::optional<std::uint32_t> id_arg(const Json& args, const char* name) {
    const auto it = args.find(name);
    if (it == args.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    if (value < 0 || value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

constexpr const char* kInstallFailed = "Update fehlgeschlagen: ";

// State shared by the HTTP callbacks and the install task. It holds its own copy of the key, and
// its reply is answered at most once.
struct DownloadOperation {
    StatePtr state;
    Signature signature;
    PublicKey key;
    std::uint32_t channel = 0;
    bridge::Reply reply;
    std::optional<DownloadFile> file;
    std::optional<std::string> failure;  // set by the worker thread
};
using DownloadPtr = std::shared_ptr<DownloadOperation>;

void finish_download(const DownloadPtr& operation, Answer answer) {
    // Clearing installing lets another download start. Exchanging the reply to null makes any
    // later finish answer nothing.
    operation->file.reset();  // a file not put in place goes
    operation->state->installing = false;
    if (auto reply = std::exchange(operation->reply, nullptr)) reply(std::move(answer));
}

void fail_download(const DownloadPtr& operation, const std::string& why) {
    finish_download(operation, Answer::failure(kInstallFailed + why));
}

// Off the main loop: hashing and flushing a whole program take a moment.
// Nothing replaces the program before the signature holds.
void verify_and_install(GTask* task, gpointer, gpointer data, GCancellable*) {
    // data is the heap DownloadPtr set as task data in start_install. The worker writes failure,
    // and the completion callback reads it back after the task returns.
    auto& operation = **static_cast<DownloadPtr*>(data);
    operation.failure = verify_file(operation.file->fd(), operation.signature, operation.key);
    // The file is put in place only when verify_file returned nullopt.
    if (!operation.failure) operation.failure = operation.file->place();
    g_task_return_boolean(task, TRUE);
}

void start_install(const DownloadPtr& operation) {
    // The completion callback copies the DownloadPtr so the operation outlives the freeing of the
    // task data. Exceptions are logged there instead of being thrown into GLib.
    GObjectPtr<GTask> task(g_task_new(nullptr, nullptr, [](GObject*, GAsyncResult* result, gpointer) {
        const DownloadPtr operation = *static_cast<DownloadPtr*>(g_task_get_task_data(G_TASK(result)));
        try {
            if (operation->failure) return fail_download(operation, *operation->failure);
            finish_download(operation, Answer::of_null());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[updater] %s\n", error.what());
        }
    }, nullptr));
    // The heap DownloadPtr keeps the operation alive while the thread runs, and the destroy notify
    // deletes it with the task.
    g_task_set_task_data(task.get(), new DownloadPtr(operation), [](gpointer data) { delete static_cast<DownloadPtr*>(data); });
    // g_task_run_in_thread holds its own reference to the task, so releasing the local pointer
    // afterwards does not end it.
    g_task_run_in_thread(task.get(), verify_and_install);
}

// The final response of the download, before its body.
std::optional<std::string> accept_package_response(const DownloadPtr& operation, SoupMessage* message) {
    const guint status = soup_message_get_status(message);
    // A non-2xx response fails before any file is created.
    if (status < 200 || status > 299) return "HTTP " + std::to_string(status);
    const std::uint64_t limit = operation->state->settings.package_limit;
    SoupMessageHeaders* headers = soup_message_get_response_headers(message);
    Json started = {{"event", "Started"}, {"data", Json::object()}};
    // The limit can be checked up front only when a Content-Length is sent, and a negative length
    // is refused. Bodies without one are limited piece by piece in take_package_piece.
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
        const goffset length = soup_message_headers_get_content_length(headers);
        if (length < 0 || static_cast<std::uint64_t>(length) > limit) return "Das Update ist größer als " + size_text(limit) + ".";
        started["data"]["contentLength"] = length;
    }
    // The file is created only for an accepted response. Started is sent after it exists, carrying
    // contentLength when the length is known.
    auto file = DownloadFile::create_beside(operation->state->install_path);
    if (!file) return file.error();
    operation->file.emplace(std::move(file.value()));
    operation->state->send_event(operation->channel, std::move(started));
    return std::nullopt;
}

std::optional<std::string> take_package_piece(const DownloadPtr& operation, std::span<const std::uint8_t> piece) {
    const std::uint64_t limit = operation->state->settings.package_limit;
    // The total is checked before appending: with a limit of 100, 90 bytes written and a 20-byte
    // piece, the piece is refused and nothing is appended.
    if (operation->file->size() + piece.size() > limit) return "Das Update ist größer als " + size_text(limit) + ".";
    if (auto failure = operation->file->append(piece)) return failure;
    operation->state->send_event(operation->channel, Json{{"event", "Progress"}, {"data", {{"chunkLength", piece.size()}}}});
    return std::nullopt;
}

}  // namespace

void start_download(const StatePtr& state, const Json& args, bridge::Reply& reply) {
    const auto fail = [&reply](const std::string& why) { reply(Answer::failure(kInstallFailed + why)); };
    const auto rid = id_arg(args, "rid");
    // Arguments are checked first, then that the update is known, that no install is running and
    // that a key is available; all of these answer with the caller's reply.
    if (!rid) return reply(Answer::failure("Argument „rid“ fehlt oder ist ungültig."));
    const auto channel = id_arg(args, "onEvent");
    if (!channel) return reply(Answer::failure("Argument „onEvent“ fehlt oder ist ungültig."));
    const auto pending = state->updates.find(*rid);
    if (pending == state->updates.end()) return fail("Dieses Update ist nicht bekannt.");
    if (state->installing) return fail("Ein Update wird bereits installiert.");
    if (!state->key) return fail(state->key_error);
    const Package& package = pending->second.package;

    // The signature names what it signed: checked before anything is loaded.
    auto signature = read_signature(package.signature);
    if (!signature) return fail(signature.error());
    // The comment is verified against the key before its fields are trusted in
    // refuse_signed_release.
    if (auto failure = verify_trusted_comment(signature.value(), *state->key)) return fail(*failure);
    const auto offered = parse_version(pending->second.version);
    const auto running = parse_version(state->settings.current_version);
    if (!offered || !running) return fail("die Versionen sind ungültig");
    // Binds the signature to this version and this file before a single byte is downloaded.
    if (auto refusal = refuse_signed_release(signature.value().trusted_comment, *offered, package.url, *running)) return fail(*refusal);

    auto operation = std::make_shared<DownloadOperation>();
    operation->state = state;
    operation->signature = std::move(signature.value());
    operation->key = *state->key;
    operation->channel = *channel;
    // From here on, only finish_download answers.
    operation->reply = std::exchange(reply, nullptr);
    // Set only after every check has passed, and cleared by finish_download.
    state->installing = true;

    HttpGet get = state->get(package.url);
    get.on_headers = [operation](SoupMessage* message) { return accept_package_response(operation, message); };
    get.on_piece = [operation](std::span<const std::uint8_t> piece) { return take_package_piece(operation, piece); };
    // Finished is sent when the body is complete; the data itself is checked only afterwards, off
    // the main loop, by verify_file.
    get.on_end = [operation](SoupMessage*, std::optional<std::string> error) {
        if (error) return fail_download(operation, *error);
        operation->state->send_event(operation->channel, Json{{"event", "Finished"}});
        start_install(operation);
    };
    start_http_get(std::move(get));
}

}  // namespace pellavo::updater
