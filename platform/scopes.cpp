#include "platform/scopes.h"

#include <glib.h>

#include "platform/gobject_ptr.h"

namespace pellavo {

namespace {

struct GUriUnref {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

}  // namespace

bool url_in_scope(std::string_view url, std::string_view maker_host) {
    const std::string text(url);
    if (text.find('\0') != std::string::npos) return false;
    std::unique_ptr<GUri, GUriUnref> parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!parsed) return false;
    const char* scheme = g_uri_get_scheme(parsed.get());
    if (g_ascii_strcasecmp(scheme, "mailto") == 0) return true;
    if (maker_host.empty() || g_ascii_strcasecmp(scheme, "https") != 0) return false;
    if (g_uri_get_userinfo(parsed.get()) != nullptr) return false;
    const int port = g_uri_get_port(parsed.get());
    if (port != -1 && port != 443) return false;
    const char* host = g_uri_get_host(parsed.get());
    const std::string expected(maker_host);
    return host != nullptr && g_ascii_strcasecmp(host, expected.c_str()) == 0;
}

bool path_in_file_scope(std::string_view path) {
    if (path.find('\0') != std::string_view::npos) return false;
    if (!path.empty() && path.front() == '/') return false;
    int depth = 0;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace pellavo
