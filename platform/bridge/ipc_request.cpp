/*
 * Turns a raw ipc request into a Call or into the answer that refuses it. The URI must start with
 * the ipc prefix, its path is the percent-decoded command name, and then method and origin are
 * checked. Arguments come from one of three places. When the query has an args value, that value
 * is used and the body becomes the call's raw bytes. A large host command keeps its body untouched
 * for later parsing. Otherwise the body is parsed as JSON.
 */
#include "platform/bridge/ipc_request.h"

#include <optional>
#include <string_view>

#include <glib.h>

#include "platform/gobject_ptr.h"
#include "platform/json_limit.h"
#include "platform/permissions.h"

namespace pellavo::bridge {

namespace {

constexpr std::string_view ipc_prefix = "ipc://localhost/";

std::optional<std::string> unescape(std::string_view text) {
    // The copy gives GLib the NUL-terminated text it needs; a string_view need not end in one.
    const std::string copy(text);
    GCharPtr decoded(g_uri_unescape_string(copy.c_str(), nullptr));
    if (!decoded) return std::nullopt;
    return std::string(decoded.get());
}

// The value of `args` in the query, if the query names it.
std::optional<std::string_view> query_args(std::string_view query) {
    // Example: "x=1&args=%7B%7D" yields "%7B%7D", still encoded. The first pair that starts with
    // "args=" wins.
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        if (pair.substr(0, 5) == "args=") return pair.substr(5);
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

constexpr std::string_view plugin_prefix = "plugin:";

}  // namespace

std::variant<Json, Answer> parse_arguments(std::string_view text) {
    // An empty text counts as no arguments.
    if (text.empty()) return Json::object();
    // Depth is checked on the raw text before parsing, so deep nesting never reaches the parser.
    if (nests_deeper_than(text)) return Answer::failure(too_deep_text(), 400);
    // Parsing without exceptions marks bad text as discarded. Arrays and scalars are refused with
    // the same message as syntax errors.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return Answer::failure(argument_error_text("args"), 400);
    return value;
}

std::string argument_error_text(const std::string& name) { return "Argument „" + name + "“ fehlt oder ist ungültig."; }

std::string too_deep_text() {
    return "Die Argumente sind zu tief verschachtelt (höchstens " + std::to_string(json_nesting_limit) + " Ebenen).";
}

std::variant<Call, Answer> decode_request(IpcRequest request, const std::string& app_origin) {
    std::string_view uri = request.uri;
    // The address is checked before the method, so a foreign address gets 404 whatever its method.
    if (uri.substr(0, ipc_prefix.size()) != ipc_prefix) return Answer::failure("Unbekannte Adresse.", 404);
    uri.remove_prefix(ipc_prefix.size());
    const auto question = uri.find('?');
    const auto encoded_name = uri.substr(0, question);
    const auto name = unescape(encoded_name);
    if (!name || name->empty()) return Answer::failure("Unbekannte Adresse.", 404);

    if (request.method != "POST") return Answer::failure("Nur POST ist erlaubt.", 405);
    // The Origin header must equal app_origin exactly.
    if (request.origin != app_origin) return Answer::failure(not_allowed_text(*name), 403);

    Call call;
    call.name = *name;
    call.origin = std::move(request.origin);
    call.window_label = std::move(request.window_label);
    const auto args_text = question == std::string_view::npos ? std::nullopt : query_args(uri.substr(question + 1));
    if (args_text) {
        // A call that carries bytes: the arguments ride in the query.
        const auto decoded = unescape(*args_text);
        if (!decoded) return Answer::failure(argument_error_text("args"), 400);
        auto args = parse_arguments(*decoded);
        if (auto* refusal = std::get_if<Answer>(&args)) return std::move(*refusal);
        call.args = std::move(std::get<Json>(args));
        call.body = body_of(std::move(request.body));
    } else if (request.body.size() > unparsed_host_args_bytes && !call.name.starts_with(plugin_prefix)) {
        call.args = Json::object();
        call.unparsed_args = body_of(std::move(request.body));
    } else {
        // The body is viewed as text without copying.
        const std::string_view text(reinterpret_cast<const char*>(request.body.data()), request.body.size());
        auto args = parse_arguments(text);
        if (auto* refusal = std::get_if<Answer>(&args)) return std::move(*refusal);
        call.args = std::move(std::get<Json>(args));
    }
    return call;
}

}  // namespace pellavo::bridge
