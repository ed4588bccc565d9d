/*
 * Runs an HTTP GET as a chain of libsoup and GIO callbacks on the main loop. A unique_ptr owns the
 * Transfer. It is released into each async call as user data and taken back in that call's
 * callback, so one owner holds it at a time. send_transfer checks the URL and sends.
 * on_transfer_sent either follows a redirect back into send_transfer or passes the headers to
 * on_headers. read_next_piece then loops until an empty piece, and end_transfer calls on_end
 * before the Transfer is freed.
 */
#include "platform/updater/http_get.h"

#include <memory>
#include <utility>

#include <gio/gio.h>

namespace pellavo::updater {

namespace {

// Each read asks for up to 64 KiB. A piece may come back shorter, and only an empty one means the
// body has ended.
constexpr gsize kChunkSize = 64 * 1024;
// The counter is raised before the check, so 10 redirects are followed and the eleventh ends the
// transfer.
constexpr int kMostRedirects = 10;

bool is_loopback(const char* host) {
    const std::string_view name = host ? host : "";
    return name == "127.0.0.1" || name == "localhost" || name == "::1";
}

bool is_redirect(guint status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A GET under way.
struct Transfer {
    HttpGet get;
    int redirects = 0;
    GObjectPtr<SoupMessage> message;
    GObjectPtr<GInputStream> body;
};
using TransferPtr = std::unique_ptr<Transfer>;

// on_end is moved out first so it can run only once. The body stream is dropped before the call,
// while the message stays alive through it and is freed with the Transfer afterwards.
void end_transfer(TransferPtr transfer, std::optional<std::string> error) {
    transfer->body.reset();
    auto on_end = std::move(transfer->get.on_end);
    on_end(transfer->message.get(), std::move(error));
}

// Runs one step of a transfer; an exception ends it with an error instead
// of crossing the main loop.
template <typename Step>
void guarded_step(TransferPtr& transfer, Step&& step) {
    // Only std::exception is caught. The pointer is tested because a step may already have moved
    // the Transfer into end_transfer or an async call before throwing.
    try {
        step();
    } catch (const std::exception& error) {
        if (transfer) end_transfer(std::move(transfer), std::string("Interner Fehler: ") + error.what());
    }
}

void send_transfer(TransferPtr transfer);

void read_next_piece(TransferPtr transfer) {
    GInputStream* stream = transfer->body.get();
    GCancellable* cancellable = transfer->get.cancellable.get();
    g_input_stream_read_bytes_async(
        stream, kChunkSize, G_PRIORITY_DEFAULT, cancellable,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            // Takes back the ownership released at the call; unless the Transfer is moved on, it
            // is freed when this callback returns.
            TransferPtr transfer(static_cast<Transfer*>(data));
            GError* raw_error = nullptr;
            GBytesPtr piece(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &raw_error));
            GErrorPtr error(raw_error);
            guarded_step(transfer, [&] {
                if (error) return end_transfer(std::move(transfer), std::string(error->message));
                gsize size = 0;
                const auto* bytes = static_cast<const std::uint8_t*>(g_bytes_get_data(piece.get(), &size));
                // A zero-length piece marks the end of the stream and ends the transfer without an
                // error.
                if (size == 0) return end_transfer(std::move(transfer), std::nullopt);
                if (auto refusal = transfer->get.on_piece(std::span(bytes, size))) return end_transfer(std::move(transfer), refusal);
                read_next_piece(std::move(transfer));
            });
        },
        transfer.release());
}

// The absolute target of a redirect, or nothing.
std::optional<std::string> redirect_target(SoupMessage* message) {
    // A response without Location ends the transfer in on_transfer_sent as a redirect without a
    // valid target.
    const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
    if (!location) return std::nullopt;
    // A relative Location is resolved against the URI of the request just answered. The absolute
    // result then passes through refuse_insecure in send_transfer, so a redirect to plain HTTP is
    // refused before any request goes there.
    GUriPtr target(g_uri_parse_relative(soup_message_get_uri(message), location, G_URI_FLAGS_NONE, nullptr));
    if (!target) return std::nullopt;
    const GCharPtr text(g_uri_to_string(target.get()));
    return std::string(text.get());
}

void on_transfer_sent(GObject* source, GAsyncResult* result, gpointer data) {
    TransferPtr transfer(static_cast<Transfer*>(data));
    GError* raw_error = nullptr;
    // The stream is stored even for a redirect or a refusal so that it is released with the
    // Transfer; on error it is null.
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
            transfer->get.url = *target;
            // The redirect's own body is dropped unread before the next request is made.
            transfer->body.reset();
            return send_transfer(std::move(transfer));
        }
        if (auto refusal = transfer->get.on_headers(message)) return end_transfer(std::move(transfer), refusal);
        read_next_piece(std::move(transfer));
    });
}

// Sends the request for the transfer's url, which must pass the HTTPS rule
// first.
void send_transfer(TransferPtr transfer) {
    const HttpGet& get = transfer->get;
    // Checked on every send, so redirect targets go through the same rule as the first URL.
    if (auto refusal = refuse_insecure(get.url, get.allow_loopback_http)) return end_transfer(std::move(transfer), refusal);
    transfer->message.reset(soup_message_new(SOUP_METHOD_GET, get.url.c_str()));
    if (!transfer->message) return end_transfer(std::move(transfer), "„" + get.url + "“ ist keine gültige Adresse.");
    // libsoup must not follow redirects itself, or their targets would bypass the check above.
    soup_message_add_flags(transfer->message.get(), SOUP_MESSAGE_NO_REDIRECT);
    // accept is a borrowed C string that is read again on each redirect, so it must stay valid
    // until the last send.
    if (get.accept) soup_message_headers_replace(soup_message_get_request_headers(transfer->message.get()), "Accept", get.accept);
    SoupMessage* message = transfer->message.get();
    SoupSession* session = get.session.get();
    GCancellable* cancellable = get.cancellable.get();
    soup_session_send_async(session, message, G_PRIORITY_DEFAULT, cancellable, on_transfer_sent, transfer.release());
}

}  // namespace

// The scheme comparison ignores case, so "HTTPS" passes too. An https URL with an empty host, or
// text that g_uri_parse rejects, gets a refusal.
std::optional<std::string> refuse_insecure(const std::string& url, bool allow_loopback_http) {
    GUriPtr uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return "„" + url + "“ ist keine gültige Adresse.";
    const char* scheme = g_uri_get_scheme(uri.get());
    const char* host = g_uri_get_host(uri.get());
    if (g_ascii_strcasecmp(scheme, "https") == 0 && host && *host) return std::nullopt;
    if (allow_loopback_http && g_ascii_strcasecmp(scheme, "http") == 0 && is_loopback(host)) return std::nullopt;
    return "„" + url + "“ ist keine HTTPS-Adresse.";
}

std::string size_text(std::uint64_t bytes) {
    constexpr std::uint64_t mib = 1024 * 1024;
    // Rounds down: 1572864 bytes give "1 MiB", and 1023 bytes give "0 KiB".
    return bytes >= mib ? std::to_string(bytes / mib) + " MiB" : std::to_string(bytes / 1024) + " KiB";
}

// The Transfer starts with zero redirects. Even a first URL that fails refuse_insecure ends
// through on_end rather than returning an error here.
void start_http_get(HttpGet get) {
    auto transfer = std::make_unique<Transfer>();
    transfer->get = std::move(get);
    send_transfer(std::move(transfer));
}

}  // namespace pellavo::updater
