#include "platform/services/opener_service.h"

#include <gio/gio.h>

#include "platform/bridge/router.h"
#include "platform/gobject_ptr.h"
#include "platform/services/args.h"
#include "platform/test_hooks.h"

namespace pellavo {

namespace {

struct OpenRequest {
    std::string url;
    bridge::Reply reply;
};

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<OpenRequest> request(static_cast<OpenRequest*>(data));
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri_finish(result, &error)) return request->reply(bridge::Answer::of_null());
    GErrorPtr owned(error);
    request->reply(bridge::Answer::failure(
        "Der Link „" + request->url + "“ konnte nicht geöffnet werden: " + (error ? error->message : ""), 400));
}

// The link goes to the system as the page built it. Parsed again and
// written out, its percent-encoding would be undone: an "&" or "=" inside a
// mail address or a subject would then start a header of its own. So it is
// only checked here (the scope check has read it already), never rewritten.
bool is_valid_link(const std::string& url) {
    return url.find('\0') == std::string::npos && g_uri_is_valid(url.c_str(), G_URI_FLAGS_ENCODED, nullptr);
}

}  // namespace

void OpenerService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    if (command != "open_url") return reply(bridge::unsupported(call));
    const auto url = args::string_of(call, "url");
    if (!url || !is_valid_link(*url)) return reply(args::argument_error("url"));
    // The system's default handler only: a named program would let the page
    // choose what runs.
    if (const auto with = call.args.find("with"); with != call.args.end() && !with->is_null()) {
        return reply(args::argument_error("with"));
    }
    if (test_hooks::record_opened_url(*url)) return reply(bridge::Answer::of_null());
    g_app_info_launch_default_for_uri_async(url->c_str(), nullptr, nullptr, on_launched,
                                            new OpenRequest{*url, std::move(reply)});
}

}  // namespace pellavo
