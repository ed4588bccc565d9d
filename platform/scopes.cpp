/*
 * Decides whether the opener may open a URL and whether an fs path lies inside the data folder.
 * The URL is parsed with g_uri_parse and its scheme, user part, port and host are compared; the
 * path is left to fs::normalize_confined_path.
 */
#include "platform/scopes.h"

#include <glib.h>

#include "platform/gobject_ptr.h"
#include "platform/services/fs_ops.h"

namespace pellavo {

bool url_in_scope(std::string_view url, std::string_view maker_host) {
    const std::string text(url);
    // c_str() ends at a NUL byte, so GLib would parse a shorter URL than the one being checked.
    if (text.find('\0') != std::string::npos) return false;
    GUriPtr parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!parsed) return false;
    const char* scheme = g_uri_get_scheme(parsed.get());
    // This comes before the maker_host test, so mailto passes even when maker_host is empty.
    if (g_ascii_strcasecmp(scheme, "mailto") == 0) return true;
    if (maker_host.empty() || g_ascii_strcasecmp(scheme, "https") != 0) return false;
    if (g_uri_get_userinfo(parsed.get()) != nullptr) return false;
    const int port = g_uri_get_port(parsed.get());
    if (port != -1 && port != 443) return false;
    const char* host = g_uri_get_host(parsed.get());
    const std::string expected(maker_host);
    return host != nullptr && g_ascii_strcasecmp(host, expected.c_str()) == 0;
}

bool path_in_file_scope(std::string_view path) { return fs::normalize_confined_path(path).has_value(); }

}  // namespace pellavo
