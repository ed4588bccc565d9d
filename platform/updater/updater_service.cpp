#include "platform/updater/updater_service.h"

#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include <gio/gio.h>
#include <libsoup/soup.h>

#include "platform/gobject_ptr.h"
#include "platform/updater/install.h"
#include "platform/updater/manifest.h"
#include "platform/updater/minisign.h"
#include "platform/updater/semver.h"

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

// Where a request ended up after redirects.
std::string final_url(SoupMessage* message) {
    const GCharPtr text(g_uri_to_string(soup_message_get_uri(message)));
    return text ? text.get() : "";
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

// --- check -----------------------------------------------------------------

constexpr const char* kCheckFailed = "Update-Prüfung fehlgeschlagen: ";

struct CheckOperation {
    StatePtr state;
    GObjectPtr<SoupMessage> message;
    bridge::Reply reply;
};

Answer finish_check(Updater& state, SoupMessage* message, GBytes* body, GError* error) {
    const auto fail = [](const std::string& why) { return Answer::failure(kCheckFailed + why); };
    if (error) return fail(error->message);
    const guint status = soup_message_get_status(message);
    if (status == SOUP_STATUS_NO_CONTENT) return Answer::of_null();
    if (status < 200 || status > 299) return fail("HTTP " + std::to_string(status));
    if (auto refusal = refuse_insecure(final_url(message), state.settings.allow_loopback_http)) return fail(*refusal);

    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
    auto manifest = parse_manifest(std::string_view(data ? data : "", size), current_platform());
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
        {"rawJson", manifest.value().raw},
    };
    if (manifest.value().pub_date) answer["date"] = *manifest.value().pub_date;
    if (manifest.value().notes) answer["body"] = *manifest.value().notes;
    return Answer::of_json(std::move(answer));
}

void on_checked(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<CheckOperation> operation(static_cast<CheckOperation*>(data));
    GError* raw_error = nullptr;
    GBytesPtr body(soup_session_send_and_read_finish(SOUP_SESSION(source), result, &raw_error));
    GErrorPtr error(raw_error);
    operation->reply(guarded(kCheckFailed, [&] {
        return finish_check(*operation->state, operation->message.get(), body.get(), error.get());
    }));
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
    if (auto refusal = refuse_insecure(state->settings.endpoint, state->settings.allow_loopback_http)) {
        return reply(Answer::failure(kCheckFailed + *refusal));
    }
    GObjectPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_GET, state->settings.endpoint.c_str()));
    if (!message) return reply(Answer::failure(kCheckFailed + ("„" + state->settings.endpoint + "“ ist keine gültige Adresse.")));
    soup_message_headers_replace(soup_message_get_request_headers(message.get()), "Accept", "application/json");
    SoupMessage* raw_message = message.get();
    auto* operation = new CheckOperation{state, std::move(message), std::exchange(reply, nullptr)};
    soup_session_send_and_read_async(state->http(), raw_message, G_PRIORITY_DEFAULT, state->cancellable.get(), on_checked,
                                     operation);
}

// --- download and install ----------------------------------------------------

constexpr const char* kInstallFailed = "Update fehlgeschlagen: ";

struct DownloadOperation {
    StatePtr state;
    PendingUpdate update;
    std::uint32_t channel = 0;
    bridge::Reply reply;
    GObjectPtr<SoupMessage> message;
    GObjectPtr<GInputStream> stream;
    std::vector<std::uint8_t> data;
};

// What the worker thread needs and gives back.
struct InstallJob {
    std::unique_ptr<DownloadOperation> operation;
    PublicKey key;
    std::optional<std::string> failure;
};

void finish_download(std::unique_ptr<DownloadOperation> operation, Answer answer) {
    operation->stream.reset();
    operation->state->installing = false;
    operation->reply(std::move(answer));
}

void fail_download(std::unique_ptr<DownloadOperation> operation, const std::string& why) {
    finish_download(std::move(operation), Answer::failure(kInstallFailed + why));
}

// Off the main loop: hashing and writing a whole program take a moment.
void verify_and_install(GTask* task, gpointer, gpointer data, GCancellable*) {
    auto* job = static_cast<InstallJob*>(data);
    DownloadOperation& operation = *job->operation;
    // Nothing touches the disk before the signature holds.
    job->failure = verify_signature(operation.data, operation.update.package.signature, job->key);
    if (!job->failure) job->failure = replace_file_atomically(operation.state->install_path, operation.data);
    g_task_return_boolean(task, TRUE);
}

void on_installed(GObject*, GAsyncResult* result, gpointer) {
    auto* job = static_cast<InstallJob*>(g_task_get_task_data(G_TASK(result)));
    std::unique_ptr<DownloadOperation> operation = std::move(job->operation);
    const std::optional<std::string> failure = std::move(job->failure);
    if (failure) return fail_download(std::move(operation), *failure);
    finish_download(std::move(operation), Answer::of_null());
}

void start_install(std::unique_ptr<DownloadOperation> operation) {
    const PublicKey key = *operation->state->key;
    auto* job = new InstallJob{std::move(operation), key, std::nullopt};
    GObjectPtr<GTask> task(g_task_new(nullptr, nullptr, on_installed, nullptr));
    g_task_set_task_data(task.get(), job, [](gpointer data) { delete static_cast<InstallJob*>(data); });
    g_task_run_in_thread(task.get(), verify_and_install);
}

void read_next(std::unique_ptr<DownloadOperation> operation);

void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<DownloadOperation> operation(static_cast<DownloadOperation*>(data));
    GError* raw_error = nullptr;
    GBytesPtr chunk(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &raw_error));
    GErrorPtr error(raw_error);
    try {
        if (error) return fail_download(std::move(operation), error->message);
        gsize size = 0;
        const auto* bytes = static_cast<const std::uint8_t*>(g_bytes_get_data(chunk.get(), &size));
        if (size == 0) {
            operation->state->send_event(operation->channel, Json{{"event", "Finished"}});
            return start_install(std::move(operation));
        }
        operation->data.insert(operation->data.end(), bytes, bytes + size);
        operation->state->send_event(operation->channel, Json{{"event", "Progress"}, {"data", {{"chunkLength", size}}}});
        read_next(std::move(operation));
    } catch (const std::exception& failure) {
        if (operation) fail_download(std::move(operation), failure.what());
    }
}

void read_next(std::unique_ptr<DownloadOperation> operation) {
    GInputStream* stream = operation->stream.get();
    GCancellable* cancellable = operation->state->cancellable.get();
    g_input_stream_read_bytes_async(stream, kChunkSize, G_PRIORITY_DEFAULT, cancellable, on_read, operation.release());
}

void on_sent(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<DownloadOperation> operation(static_cast<DownloadOperation*>(data));
    GError* raw_error = nullptr;
    operation->stream.reset(soup_session_send_finish(SOUP_SESSION(source), result, &raw_error));
    GErrorPtr error(raw_error);
    try {
        if (error) return fail_download(std::move(operation), error->message);
        SoupMessage* message = operation->message.get();
        const guint status = soup_message_get_status(message);
        if (status < 200 || status > 299) return fail_download(std::move(operation), "HTTP " + std::to_string(status));
        if (auto refusal = refuse_insecure(final_url(message), operation->state->settings.allow_loopback_http)) {
            return fail_download(std::move(operation), *refusal);
        }
        SoupMessageHeaders* headers = soup_message_get_response_headers(message);
        Json started = {{"event", "Started"}, {"data", Json::object()}};
        if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH) {
            started["data"]["contentLength"] = soup_message_headers_get_content_length(headers);
        }
        operation->state->send_event(operation->channel, std::move(started));
        read_next(std::move(operation));
    } catch (const std::exception& failure) {
        if (operation) fail_download(std::move(operation), failure.what());
    }
}

void start_download(const StatePtr& state, const Json& args, bridge::Reply& reply) {
    const auto rid = id_arg(args, "rid");
    if (!rid) return reply(Answer::failure("Argument „rid“ fehlt oder ist ungültig."));
    const auto channel = id_arg(args, "onEvent");
    if (!channel) return reply(Answer::failure("Argument „onEvent“ fehlt oder ist ungültig."));
    const auto pending = state->updates.find(*rid);
    if (pending == state->updates.end()) return reply(Answer::failure(std::string(kInstallFailed) + "Dieses Update ist nicht bekannt."));
    if (state->installing) return reply(Answer::failure(std::string(kInstallFailed) + "Ein Update wird bereits installiert."));
    if (!state->key) return reply(Answer::failure(kInstallFailed + state->key_error));
    const Package& package = pending->second.package;
    if (auto refusal = refuse_insecure(package.url, state->settings.allow_loopback_http)) {
        return reply(Answer::failure(kInstallFailed + *refusal));
    }
    GObjectPtr<SoupMessage> message(soup_message_new(SOUP_METHOD_GET, package.url.c_str()));
    if (!message) return reply(Answer::failure(kInstallFailed + ("„" + package.url + "“ ist keine gültige Adresse.")));

    auto operation = std::make_unique<DownloadOperation>();
    operation->state = state;
    operation->update = pending->second;
    operation->channel = *channel;
    operation->reply = std::exchange(reply, nullptr);
    operation->message = std::move(message);
    state->installing = true;
    SoupMessage* raw_message = operation->message.get();
    soup_session_send_async(state->http(), raw_message, G_PRIORITY_DEFAULT, state->cancellable.get(), on_sent,
                            operation.release());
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
