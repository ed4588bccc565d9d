#include "platform/services/opener_service.h"

#include <gio/gio.h>

#include <optional>
#include <string>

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

// The page opens no link longer than this (mail programs cut longer ones
// off), counted as the page counts: in UTF-16 code units.
constexpr std::size_t link_length_limit = 1800;

std::size_t page_length_of(const std::string& text) {
    std::size_t length = 0;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) ++length;  // each character's first byte
        if (byte >= 0xF0) ++length;           // outside the basic plane: two code units
    }
    return length;
}

int hex_value(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

bool is_control(int code) { return code < 0x20 || code == 0x7F; }

// A control character raw or percent-encoded: a line break in a mail link
// starts a header of its own ("Bcc: …") in the mail program that reads it.
bool holds_control_character(const std::string& url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (is_control(static_cast<unsigned char>(url[i]))) return true;
        if (url[i] != '%' || i + 2 >= url.size()) continue;
        const int high = hex_value(url[i + 1]);
        const int low = hex_value(url[i + 2]);
        if (high >= 0 && low >= 0 && is_control(high * 16 + low)) return true;
    }
    return false;
}

}  // namespace

// The link goes to the system as the page built it. Parsed again and
// written out, its percent-encoding would be undone: an "&" or "=" inside a
// mail address or a subject would then start a header of its own. So it is
// only checked here (the scope check has read it already), never rewritten.
std::optional<std::string> open_url_refusal(const std::string& url) {
    if (page_length_of(url) > link_length_limit) return "Der Link ist länger als 1.800 Zeichen und wird nicht geöffnet.";
    if (holds_control_character(url)) return "Der Link enthält ein Steuerzeichen und wird nicht geöffnet.";
    if (!g_uri_is_valid(url.c_str(), G_URI_FLAGS_ENCODED, nullptr)) return "Der Link ist ungültig und wird nicht geöffnet.";
    return std::nullopt;
}

void OpenerService::handle(std::string_view command, const bridge::Call& call, bridge::Reply reply) {
    if (command != "open_url") return reply(bridge::unsupported(call));
    const auto url = args::string_of(call, "url");
    if (!url) return reply(args::argument_error("url"));
    if (auto refusal = open_url_refusal(*url)) return reply(bridge::Answer::failure(std::move(*refusal), 400));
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
