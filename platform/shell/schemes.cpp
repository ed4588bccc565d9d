/*
 * Registers the app and ipc URI schemes on a WebKit context and answers their requests. app
 * requests are answered from the asset server with the configured Content-Security-Policy. For ipc
 * requests, the method, URI, Origin header and sending window are collected and the body is read
 * through IncomingCalls. The request is then decoded and routed to the bridge Router, whose answer
 * goes back as JSON, raw bytes or a JSON error. Every answer ends in finish, which wraps a GBytes
 * body in a response stream. The scheme handlers run inside guarded, so an exception finishes the
 * request with an error instead of reaching the GTK loop.
 */
#include "platform/shell/schemes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <libsoup/soup.h>

#include "platform/answer_stream.h"
#include "platform/app_context.h"
#include "platform/asset_server.h"
#include "platform/bridge/incoming_calls.h"
#include "platform/bridge/ipc_request.h"
#include "platform/gobject_ptr.h"
#include "platform/shell/app_handle.h"

namespace pellavo {

namespace {

void finish(WebKitURISchemeRequest* request, int status, const std::string& content_type, GBytes* body,
            SoupMessageHeaders* headers) {
    // The response length is the byte count of body, and the status, content type and caller's
    // headers are all set on it before the request is finished.
    GObjectPtr<GInputStream> stream = make_answer_stream(body);
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body))));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());
    // The page reads the type from the headers (fetch), which the content
    // type set above does not fill in.
    soup_message_headers_replace(headers, "Content-Type", content_type.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The vector moves to the heap and the GBytes takes it over, so the body is not copied; the vector
// is deleted with the GBytes' last reference.
GBytes* bytes_of(std::vector<std::uint8_t>&& data) {
    auto* moved = new std::vector<std::uint8_t>(std::move(data));
    return g_bytes_new_with_free_func(moved->data(), moved->size(),
                                      [](gpointer owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); },
                                      moved);
}

// No exception may cross into GTK's main loop: a request that fails that
// way is still finished, with an error.
template <typename Handler>
void guarded(WebKitURISchemeRequest* request, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", webkit_uri_scheme_request_get_uri(request), error.what());
        GErrorPtr failure(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, error.what()));
        webkit_uri_scheme_request_finish_error(request, failure.get());
    }
}

void answer_app_request(WebKitURISchemeRequest* request, gpointer data) {
    // data is the AppHandle given in register_app_scheme; its context must be set before the first
    // app request arrives.
    const auto& context = *static_cast<AppHandle*>(data)->context();
    AssetAnswer answer =
        answer_asset_request(*context.assets, context.content_security_policy, webkit_uri_scheme_request_get_path(request));
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // An empty policy from the asset server adds no Content-Security-Policy header.
    if (!answer.content_security_policy.empty()) {
        soup_message_headers_append(headers, "Content-Security-Policy", answer.content_security_policy.c_str());
    }
    const GBytesPtr body(bytes_of(std::move(answer.body)));
    finish(request, answer.status, answer.content_type, body.get(), headers);
}

// The length the request's headers announce, if they do.
std::optional<std::uint64_t> announced_length(WebKitURISchemeRequest* request) {
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    const char* value = headers ? soup_message_headers_get_one(headers, "Content-Length") : nullptr;
    // Only a value that starts with a digit counts, so a sign, a leading space or an empty value
    // means no announced length.
    if (!value || !g_ascii_isdigit(*value)) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long length = std::strtoull(value, &end, 10);
    if (*end != '\0') return std::nullopt;
    // A number past the range of unsigned long long reads as UINT64_MAX rather than a wrapped
    // value.
    return errno == ERANGE ? UINT64_MAX : length;
}

void send_answer(WebKitURISchemeRequest* request, bridge::Answer answer, const std::string& origin) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Every ipc answer allows the app origin, which the page's cross-origin fetch needs in order
    // to read it.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
    GBytesPtr body;
    std::string type = "application/json";
    switch (answer.kind) {
        case bridge::Answer::Kind::Bytes:
            type = "application/octet-stream";
            body.reset(bytes_of(std::move(answer.bytes)));
            break;
        case bridge::Answer::Kind::Json: {
            // Text that is not valid UTF-8 is replaced rather than making dump throw; non-ASCII
            // text stays UTF-8.
            const std::string text = answer.json.dump(-1, ' ', false, bridge::Json::error_handler_t::replace);
            body.reset(g_bytes_new(text.data(), text.size()));
            break;
        }
        case bridge::Answer::Kind::Error: {
            const std::string text =
                bridge::Json(answer.error).dump(-1, ' ', false, bridge::Json::error_handler_t::replace);
            body.reset(g_bytes_new(text.data(), text.size()));
            break;
        }
    }
    // An error answer with status 200 goes out as 400, so the page's fetch sees a failure; any
    // other status passes unchanged.
    const int status = answer.kind == bridge::Answer::Kind::Error && answer.status == 200 ? 400 : answer.status;
    finish(request, status, type, body.get(), headers);
}

struct IpcScheme {
    AppHandle* app;
    std::shared_ptr<bridge::Router> router;
    bridge::IncomingCalls incoming;
};

// A request on its way: its body is being read, or earlier ones still are.
struct IncomingCall {
    GObjectPtr<WebKitURISchemeRequest> request;
    std::weak_ptr<bridge::Router> router;
    std::string origin;  // the app origin
    bridge::IpcRequest decoded;
};

void route_call(IncomingCall& incoming) {
    WebKitURISchemeRequest* request = incoming.request.get();
    const auto router = incoming.router.lock();
    if (!router) return;
    const std::string& origin = incoming.origin;
    auto decoded = bridge::decode_request(std::move(incoming.decoded), origin);
    // A request that decoding refuses is answered at once with that refusal and never reaches the
    // router.
    if (auto* refusal = std::get_if<bridge::Answer>(&decoded)) return send_answer(request, std::move(*refusal), origin);

    // The reply may be kept by a service and called later; it holds the
    // request, and answers only while the shell that routed it is alive.
    auto held = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(std::move(incoming.request));
    std::weak_ptr<bridge::Router> alive = router;
    // The reply captures the request through a shared pointer, so copies of the reply share one
    // reference and the request stays alive until the last copy goes.
    router->route(std::get<bridge::Call>(decoded), [held, alive, origin](bridge::Answer answer) {
        if (alive.expired()) return;
        send_answer(held->get(), std::move(answer), origin);
    });
}

void answer_ipc_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* scheme = static_cast<IpcScheme*>(data);
    // The call state is shared because the body is read asynchronously and the callback outlives
    // this function.
    auto incoming = std::make_shared<IncomingCall>();
    incoming->request = ref_object(request);
    incoming->router = scheme->router;
    // The answers use the router table's origin; the request's own Origin header goes separately
    // into the decoded request.
    incoming->origin = scheme->router->table().origin;
    bridge::IpcRequest& decoded_request = incoming->decoded;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    decoded_request.method = method ? method : "";
    decoded_request.uri = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        if (const char* origin = soup_message_headers_get_one(headers, "Origin")) decoded_request.origin = origin;
    }
    const WebKitWebView* sender = webkit_uri_scheme_request_get_web_view(request);
    // Only a request from the app's own view gets the window label; a request from any other view
    // is left without it.
    if (sender && sender == scheme->app->view()) decoded_request.window_label = scheme->app->context()->window.label;

    const GObjectPtr<GInputStream> body(webkit_uri_scheme_request_get_http_body(request));
    // IncomingCalls reads the body and calls back with either a refusal answer or the body bytes.
    scheme->incoming.arrive(body.get(), announced_length(request), [incoming](bridge::IncomingCalls::Outcome outcome) {
        WebKitURISchemeRequest* request = incoming->request.get();
        guarded(request, [&] {
            if (auto* refusal = std::get_if<bridge::Answer>(&outcome)) {
                return send_answer(request, std::move(*refusal), incoming->origin);
            }
            incoming->decoded.body = std::move(std::get<std::vector<std::uint8_t>>(outcome));
            route_call(*incoming);
        });
    });
}

void on_app_request(WebKitURISchemeRequest* request, gpointer data) {
    guarded(request, [&] { answer_app_request(request, data); });
}

void on_ipc_request(WebKitURISchemeRequest* request, gpointer data) {
    guarded(request, [&] { answer_ipc_request(request, data); });
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, AppHandle& app) {
    // The AppHandle is passed with no destroy notify, so it has to outlive the context's use of
    // the scheme.
    webkit_web_context_register_uri_scheme(context, "app", on_app_request, &app, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "app");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

void register_ipc_scheme(WebKitWebContext* context, AppHandle& app, std::shared_ptr<bridge::Router> router) {
    auto* scheme = new IpcScheme{&app, std::move(router), bridge::IncomingCalls()};
    // The IpcScheme is deleted by this destroy notify when the context lets go of the handler.
    webkit_web_context_register_uri_scheme(context, "ipc", on_ipc_request, scheme,
                                           [](gpointer data) { delete static_cast<IpcScheme*>(data); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");
}

}  // namespace pellavo
