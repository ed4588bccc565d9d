#include "platform/updater/updater_service.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include <gio/gio.h>
#include <libsoup/soup.h>

#include "platform/gobject_ptr.h"
#include "platform/updater/install.h"
#include "platform/updater/manifest.h"
#include "platform/updater/minisign.h"
#include "platform/updater/semver.h"
#include "platform/updater/signed_release.h"

namespace pellavo {

using bridge::Answer;
using bridge::Json;
using namespace updater;

namespace {

constexpr gsize kChunkSize = 64 * 1024;

bool is_loopback(const char* host) {
    const std::string_view name = host ? host : "";
    return name == "127.0.0.1" || name == "localhost" || name == "::1";
}

// HTTPS only; plain HTTP to the loopback address when a test allows it.
std::optional<std::string> refuse_insecure(const std::string& url, bool allow_loopback_http) {
    GUriPtr uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return "„" + url + "“ ist keine gültige Adresse.";
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    if (g_ascii_strcasecmp(scheme, "https") == 0 && host && *host) return std::nullopt;
    if (allow_loopback_http && g_ascii_strcasecmp(scheme, "http") == 0 && is_loopback(host)) return std::nullopt;
    return "„" + url + "“ ist keine HTTPS-Adresse.";
}

std::optional<std::uint32_t> id_arg(const Json& args, const char* name) {
    const auto it = args.find(name);
    if (it == args.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<std::int64_t>();
    if (value < 0 || value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

struct PendingUpdate {
    std::string version;
    Package package;
};

// Shared by the service and its running requests, which may outlive it.
struct Updater {
    UpdaterSettings settings;
    bridge::ChannelSend send;
    std::string install_path;
    std::optional<PublicKey> key;
    std::string key_error;
    GObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    GObjectPtr<SoupSession> session;
    std::map<std::uint32_t, PendingUpdate> updates;
    std::uint32_t next_rid = 1;
    bool reported_unconfigured = false;
    bool installing = false;

    bool configured() const { return !settings.endpoint.empty() && !settings.pubkey.empty(); }

    SoupSession* http() {
        if (!session) {
            session.reset(soup_session_new());
            soup_session_set_timeout(session.get(), 60);
            soup_session_set_user_agent(session.get(), ("Pellavo/" + settings.current_version).c_str());
            // Progress counts the bytes that arrive, so no transparent decoding.
            soup_session_remove_feature_by_type(session.get(), SOUP_TYPE_CONTENT_DECODER);
        }
        return session.get();
    }

    void send_event(std::uint32_t channel, Json message) const {
        if (send) send(channel, std::move(message));
    }
};

using StatePtr = std::shared_ptr<Updater>;

// Runs `body`; an exception becomes a failed answer instead of crossing the
// main loop.
template <typename Body>
Answer guarded(const char* prefix, Body&& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        return Answer::failure(std::string(prefix) + error.what());
    }
}

// --- one GET, its redirects and its body -------------------------------------

constexpr int kMostRedirects = 10;

bool is_redirect(guint status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A GET whose redirects are followed here, each target checked before any
// request goes there, and whose body is read in pieces. `on_headers` sees
// the final response before its body (a refusal ends the transfer),
// `on_piece` each piece (likewise), `on_end` is called once, with the error
// or nullopt once the body has been read.
struct Transfer {
    StatePtr state;
    std::string url;
    const char* accept = nullptr;
    std::function<std::optional<std::string>(SoupMessage*)> on_headers;
    std::function<std::optional<std::string>(std::span<const std::uint8_t>)> on_piece;
    std::function<void(SoupMessage*, std::optional<std::string>)> on_end;

    int redirects = 0;
    GObjectPtr<SoupMessage> message;
    GObjectPtr<GInputStream> body;
};
using TransferPtr = std::unique_ptr<Transfer>;

void end_transfer(TransferPtr transfer, std::optional<std::string> error) {
    transfer->body.reset();
    auto on_end = std::move(transfer->on_end);
    on_end(transfer->message.get(), std::move(error));
}

// Runs one step of a transfer; an exception ends it with an error instead
// of crossing the main loop.
template <typename Step>
void guarded_step(TransferPtr& transfer, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        if (transfer) end_transfer(std::move(transfer), std::string("Interner Fehler: ") + error.what());
    }
}

void send_transfer(TransferPtr transfer);

void read_next_piece(TransferPtr transfer) {
    GInputStream* stream = transfer->body.get();
    GCancellable* cancellable = transfer->state->cancellable.get();
    g_input_stream_read_bytes_async(
        stream, kChunkSize, G_PRIORITY_DEFAULT, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            TransferPtr transfer(static_cast<Transfer*>(data));
            GError* raw_error = nullptr;
            GBytesPtr piece(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &raw_error));
            GErrorPtr error(raw_error);
            guarded_step(transfer, [&] {
                if (error) return end_transfer(std::move(transfer), std::string(error->message));
                gsize size = 0;
                const auto* bytes = static_cast<const std::uint8_t*>(g_bytes_get_data(piece.get(), &size));
                if (size == 0) return end_transfer(std::move(transfer), std::nullopt);
                if (auto refusal = transfer->on_piece(std::span(bytes, size))) return end_transfer(std::move(transfer), refusal);
                read_next_piece(std::move(transfer));
            });
        },
        transfer.release());
}

// The absolute target of a redirect, or nothing.
std::optional<std::string> redirect_target(SoupMessage* message) {
    const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
    if (!location) return std::nullopt;
    GUriPtr target(g_uri_parse_relative(soup_message_get_uri(message), location, G_URI_FLAGS_NONE, nullptr));
    if (!target) return std::nullopt;
    const GCharPtr text(g_uri_to_string(target.get()));
    return std::string(text.get());
}

void on_transfer_sent(GObject* source, GAsyncResult* result, gpointer data) {
    TransferPtr transfer(static_cast<Transfer*>(data));
    GError* raw_error = nullptr;
    transfer->body.reset(soup_session_send_finish(SOUP_SESSION(source), result, &raw_error));
    GErrorPtr error(raw_error);
    guarded_step(transfer, [&] {
        if (error) return end_transfer(std::move(transfer), std::string(error->message));
        SoupMessage* message = transfer->message.get();
        const guint status = soup_message_get_status(message);
        if (is_redirect(status)) {
            const auto target = redirect_target(message);
            if (!target) return end_transfer(std::move(transfer), "HTTP " + std::to_string(status) + " ohne gültiges Ziel");
            if (++transfer->redirects > kMostRedirects) return end_transfer(std::move(transfer), std::string("zu viele Weiterleitungen"));
            transfer->url = *target;
            transfer->body.reset();
            return send_transfer(std::move(transfer));
        }
        if (auto refusal = transfer->on_headers(message)) return end_transfer(std::move(transfer), refusal);
        read_next_piece(std::move(transfer));
    });
}

// Sends the request for `url`, which must pass the HTTPS rule first: no
// request ever leaves for an address that does not.
void send_transfer(TransferPtr transfer) {
    if (auto refusal = refuse_insecure(transfer->url, transfer->state->settings.allow_loopback_http)) {
        return end_transfer(std::move(transfer), refusal);
    }
    transfer->message.reset(soup_message_new(SOUP_METHOD_GET, transfer->url.c_str()));
    if (!transfer->message) return end_transfer(std::move(transfer), "„" + transfer->url + "“ ist keine gültige Adresse.");
    soup_message_add_flags(transfer->message.get(), SOUP_MESSAGE_NO_REDIRECT);
    if (transfer->accept) {
        soup_message_headers_replace(soup_message_get_request_headers(transfer->message.get()), "Accept", transfer->accept);
    }
    SoupMessage* message = transfer->message.get();
    SoupSession* session = transfer->state->http();
    GCancellable* cancellable = transfer->state->cancellable.get();
    soup_session_send_async(session, message, G_PRIORITY_DEFAULT, cancellable, on_transfer_sent, transfer.release());
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::uint64_t mib = 1024 * 1024;
    return bytes >= mib ? std::to_string(bytes / mib) + " MiB" : std::to_string(bytes / 1024) + " KiB";
}

// --- check -----------------------------------------------------------------

constexpr const char* kCheckFailed = "Update-Prüfung fehlgeschlagen: ";
constexpr std::size_t kManifestLimit = 1024 * 1024;

Answer finish_check(Updater& state, SoupMessage* message, const std::string& text) {
    const auto fail = [](const std::string& why) { return Answer::failure(kCheckFailed + why); };
    const guint status = soup_message_get_status(message);
    if (status == SOUP_STATUS_NO_CONTENT) return Answer::of_null();
    if (status < 200 || status > 299) return fail("HTTP " + std::to_string(status));

    auto manifest = parse_manifest(text, current_platform());
    if (!manifest) return fail(manifest.error());
    const auto current = parse_version(state.settings.current_version);
    if (!current) return fail("die eigene Version „" + state.settings.current_version + "“ ist ungültig");
    if (compare_versions(manifest.value().version, *current) <= 0) return Answer::of_null();
    if (!manifest.value().package) return fail("kein Paket für " + current_platform());
    const Package& package = *manifest.value().package;
    if (auto refusal = refuse_insecure(package.url, state.settings.allow_loopback_http)) return fail(*refusal);

    const std::uint32_t rid = state.next_rid++;
    state.updates[rid] = PendingUpdate{manifest.value().version_text, package};
    Json answer = {
        {"rid", rid},
        {"currentVersion", state.settings.current_version},
        {"version", manifest.value().version_text},
        {"rawJson", std::move(manifest.value().raw)},
    };
    if (manifest.value().pub_date) answer["date"] = *manifest.value().pub_date;
    if (manifest.value().notes) answer["body"] = *manifest.value().notes;
    return Answer::of_json(std::move(answer));
}

// `reply` is taken only once the request is under way.
void start_check(const StatePtr& state, bridge::Reply& reply) {
    if (!state->configured()) {
        if (!state->reported_unconfigured) {
            state->reported_unconfigured = true;
            std::fprintf(stderr, "[updater] Kein Update-Endpunkt oder Schlüssel eingerichtet; es wird nicht nach Updates gesucht.\n");
        }
        reply(Answer::of_null());
        return;
    }
    if (!state->key) return reply(Answer::failure(kCheckFailed + state->key_error));

    auto text = std::make_shared<std::string>();
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->url = state->settings.endpoint;
    transfer->accept = "application/json";
    transfer->on_headers = [](SoupMessage*) { return std::optional<std::string>(); };
    transfer->on_piece = [text](std::span<const std::uint8_t> piece) -> std::optional<std::string> {
        if (text->size() + piece.size() > kManifestLimit) {
            return "Die Update-Beschreibung ist größer als " + size_text(kManifestLimit) + ".";
        }
        text->append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return std::nullopt;
    };
    transfer->on_end = [state, text, reply = std::exchange(reply, nullptr)](SoupMessage* message, std::optional<std::string> error) {
        if (error) return reply(Answer::failure(kCheckFailed + *error));
        reply(guarded(kCheckFailed, [&] { return finish_check(*state, message, *text); }));
    };
    send_transfer(std::move(transfer));
}

// --- download and install ----------------------------------------------------

constexpr const char* kInstallFailed = "Update fehlgeschlagen: ";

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
    auto& operation = **static_cast<DownloadPtr*>(data);
    operation.failure = verify_file(operation.file->fd(), operation.signature, operation.key);
    if (!operation.failure) operation.failure = operation.file->place();
    g_task_return_boolean(task, TRUE);
}

void start_install(const DownloadPtr& operation) {
    GObjectPtr<GTask> task(g_task_new(nullptr, nullptr, [](GObject*, GAsyncResult* result, gpointer) {
        const DownloadPtr operation = *static_cast<DownloadPtr*>(g_task_get_task_data(G_TASK(result)));
        try {
            if (operation->failure) return fail_download(operation, *operation->failure);
            finish_download(operation, Answer::of_null());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "[updater] %s\n", error.what());
        }
    }, nullptr));
    g_task_set_task_data(task.get(), new DownloadPtr(operation), [](gpointer data) { delete static_cast<DownloadPtr*>(data); });
    g_task_run_in_thread(task.get(), verify_and_install);
}

// The final response of the download, before its body.
std::optional<std::string> accept_package_response(const DownloadPtr& operation, SoupMessage* message) {
    const guint status = soup_message_get_status(message);
    if (status < 200 || status > 299) return "HTTP " + std::to_string(status);
    const std::uint64_t limit = operation->state->settings.package_limit;
    SoupMessageHeaders* headers = soup_message_get_response_headers(message);
    Json started = {{"event", "Started"}, {"data", Json::object()}};
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
        const goffset length = soup_message_headers_get_content_length(headers);
        if (length < 0 || static_cast<std::uint64_t>(length) > limit) return "Das Update ist größer als " + size_text(limit) + ".";
        started["data"]["contentLength"] = length;
    }
    auto file = DownloadFile::create_beside(operation->state->install_path);
    if (!file) return file.error();
    operation->file.emplace(std::move(file.value()));
    operation->state->send_event(operation->channel, std::move(started));
    return std::nullopt;
}

std::optional<std::string> take_package_piece(const DownloadPtr& operation, std::span<const std::uint8_t> piece) {
    const std::uint64_t limit = operation->state->settings.package_limit;
    if (operation->file->size() + piece.size() > limit) return "Das Update ist größer als " + size_text(limit) + ".";
    if (auto failure = operation->file->append(piece)) return failure;
    operation->state->send_event(operation->channel, Json{{"event", "Progress"}, {"data", {{"chunkLength", piece.size()}}}});
    return std::nullopt;
}

void start_download(const StatePtr& state, const Json& args, bridge::Reply& reply) {
    const auto fail = [&reply](const std::string& why) { reply(Answer::failure(kInstallFailed + why)); };
    const auto rid = id_arg(args, "rid");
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
    if (auto failure = verify_trusted_comment(signature.value(), *state->key)) return fail(*failure);
    const auto offered = parse_version(pending->second.version);
    const auto running = parse_version(state->settings.current_version);
    if (!offered || !running) return fail("die Versionen sind ungültig");
    if (auto refusal = refuse_signed_release(signature.value().trusted_comment, *offered, package.url, *running)) return fail(*refusal);

    auto operation = std::make_shared<DownloadOperation>();
    operation->state = state;
    operation->signature = std::move(signature.value());
    operation->key = *state->key;
    operation->channel = *channel;
    operation->reply = std::exchange(reply, nullptr);
    state->installing = true;

    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->url = package.url;
    transfer->on_headers = [operation](SoupMessage* message) { return accept_package_response(operation, message); };
    transfer->on_piece = [operation](std::span<const std::uint8_t> piece) { return take_package_piece(operation, piece); };
    transfer->on_end = [operation](SoupMessage*, std::optional<std::string> error) {
        if (error) return fail_download(operation, *error);
        operation->state->send_event(operation->channel, Json{{"event", "Finished"}});
        start_install(operation);
    };
    send_transfer(std::move(transfer));
}

}  // namespace

struct UpdaterService::State {
    StatePtr updater;
};

UpdaterService::UpdaterService(UpdaterSettings settings, bridge::ChannelSend send)
    : state_(std::make_unique<State>(State{std::make_shared<Updater>()})) {
    Updater& updater = *state_->updater;
    updater.settings = std::move(settings);
    updater.send = std::move(send);
    updater.install_path = updater.settings.install_path.empty() ? running_executable_path() : updater.settings.install_path;
    if (updater.configured()) {
        auto key = parse_public_key(updater.settings.pubkey);
        if (key) updater.key = key.value();
        else updater.key_error = key.error();
    }
}

UpdaterService::~UpdaterService() {
    // Running requests end with an error answer on their next turn of the loop.
    g_cancellable_cancel(state_->updater->cancellable.get());
}

void UpdaterService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    const std::string name = "plugin:updater|" + std::string(command);
    try {
        if (command == "check") return start_check(state_->updater, reply);
        if (command == "download_and_install") {
            return start_download(state_->updater, call.args, reply);
        }
    } catch (const std::exception& error) {
        // Only before the request left: afterwards the callbacks answer.
        if (reply) reply(Answer::failure(kInstallFailed + std::string(error.what())));
        return;
    }
    if (command == "download" || command == "install") {
        return reply(Answer::failure("Befehl „" + name + "“ wird nicht angeboten."));
    }
    reply(Answer::failure("Unbekannter Befehl „" + name + "“.", 404));
}

}  // namespace pellavo
