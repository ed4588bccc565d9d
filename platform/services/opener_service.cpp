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

// The URL as GLib reads it, so the system opens exactly what the scope check
// parsed.
std::optional<std::string> normalised(const std::string& url) {
    const GUriPtr parsed(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!parsed) return std::nullopt;
    const GCharPtr text(g_uri_to_string(parsed.get()));
    return std::string(text.get());
}

}  // namespace

void OpenerService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    if (command != "open_url") return reply(bridge::unsupported(call));
    const auto url = args::string_of(call, "url");
    const auto target = url ? normalised(*url) : std::nullopt;
    if (!target) return reply(args::argument_error("url"));
    // The system's default handler only: a named program would let the page
    // choose what runs.
    if (const auto with = call.args.find("with"); with != call.args.end() && !with->is_null()) {
        return reply(args::argument_error("with"));
    }
    if (test_hooks::record_opened_url(*target)) return reply(bridge::Answer::of_null());
    g_app_info_launch_default_for_uri_async(target->c_str(), nullptr, nullptr, on_launched,
                                            new OpenRequest{*url, std::move(reply)});
}

}  // namespace pellavo
