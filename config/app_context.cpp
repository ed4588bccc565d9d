/*
 * Assembles the runtime context from built-in values and the caller's asset table. Only the
 * version text and the maker's site are checked. A failure in either returns its error before any
 * permission table is made, and the site's host is moved into that table.
 */
#include "config/app_context.h"

#include <charconv>

#include <glib.h>

#include "config/build_settings.h"
#include "config/identity.h"
#include "config/permission_tables.h"
#include "config/security.h"
#include "config/window_icon.h"
#include "platform/gobject_ptr.h"

namespace pellavo::config {

namespace {

bool parse_number(std::string_view text, unsigned& value) {
    // Rejects empty text and leading zeros, so "0" passes but "01" fails. from_chars takes no sign
    // for an unsigned type, and an overflow sets an error.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "3x" stops early and fails.
    return error == std::errc() && end == text.data() + text.size();
}

// The host of the maker's site "https://<host>"; empty when none is set.
Result<std::string> maker_host(const std::string& site) {
    if (site.empty()) return std::string();
    const GUriPtr uri(g_uri_parse(site.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return Result<std::string>::failure("invalid maker site URL: " + site);
    const bool https = g_ascii_strcasecmp(g_uri_get_scheme(uri.get()), "https") == 0;
    const char* host = g_uri_get_host(uri.get());
    std::string result = host ? host : "";
    if (!https || result.empty()) return Result<std::string>::failure("the maker site must be an https URL: " + site);
    return result;
}

}  // namespace

Result<SemanticVersion> parse_semantic_version(const std::string& text) {
    SemanticVersion version;
    const auto first = text.find('.');
    const auto second = first == std::string::npos ? std::string::npos : text.find('.', first + 1);
    const std::string_view view(text);
    if (second == std::string::npos || !parse_number(view.substr(0, first), version.major) ||
        !parse_number(view.substr(first + 1, second - first - 1), version.minor) ||
        !parse_number(view.substr(second + 1), version.patch)) {
        return Result<SemanticVersion>::failure("invalid version: " + text);
    }
    return version;
}

Result<AppContext> build_app_context(const AssetTable& assets) {
    AppContext context;
    context.identity = identity();
    context.package = package_info();
    context.window = main_window();
    const auto version = parse_semantic_version(context.package.version);
    if (!version) return Result<AppContext>::failure(version.error());
    context.version = version.value();

    auto host = maker_host(build_settings::maker_site);
    if (!host) return Result<AppContext>::failure(host.error());

    context.content_security_policy = content_security_policy();
    context.permissions = permission_tables(std::move(host.value()));
    context.updater = {build_settings::update_endpoint, build_settings::updater_pubkey};
    context.window_icon = default_window_icon();
    // Only the address is kept, so the table must outlive the context.
    context.assets = &assets;
    return context;
}

}  // namespace pellavo::config
