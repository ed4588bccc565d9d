/*
 * Turns an app-scheme path into an answer from the asset table. The path loses one trailing slash,
 * is percent-decoded once, and becomes a key with a leading slash. The key is tried as it is, then
 * with ".html", then with "/index.html", and last "/index.html" itself is tried. The first
 * candidate the table contains is decompressed and typed by its suffix. HTML answers also get the
 * policy extended with that page's script hashes. Failures become plain-text answers with 400, 404
 * or 500.
 */
#include "platform/asset_server.h"

#include <array>
#include <utility>

#include <glib.h>

#include "platform/content_policy.h"
#include "platform/gobject_ptr.h"

namespace pellavo {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

AssetAnswer plain_failure(int status, std::string text) {
    return {status, "text/plain; charset=utf-8", std::vector<std::uint8_t>(text.begin(), text.end()), {}};
}

}  // namespace

// Suffixes are tested in table order and the first match wins. Matching is case-sensitive, so
// "/logo.PNG" falls through to application/octet-stream, as does any key without a listed suffix.
std::string content_type_for(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> types = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".webp", "image/webp"},
        {".ico", "image/x-icon"},
        {".woff2", "font/woff2"},
        {".woff", "font/woff"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    for (const auto& [suffix, type] : types) {
        if (ends_with(key, suffix)) return std::string(type);
    }
    return "application/octet-stream";
}

AssetAnswer answer_asset_request(const AssetTable& assets, const std::string& policy, const char* raw_path) {
    if (!raw_path) return plain_failure(400, "Bad request");
    std::string path = raw_path;
    // The trailing slash is dropped so "/docs/" reaches "/docs/index.html" through the third
    // candidate. "/" becomes "", and that becomes "index.html" below.
    if (!path.empty() && path.back() == '/') path.pop_back();
    // Decoded once; an encoded "/" or NUL is refused rather than reinterpreted.
    GCharPtr decoded(g_uri_unescape_string(path.c_str(), "/"));
    if (!decoded) return plain_failure(400, "Bad request");
    std::string name = decoded.get();
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    if (name.empty()) name = "index.html";

    const std::string key = "/" + name;
    // Example: "/settings" tries "/settings", "/settings.html", "/settings/index.html", then
    // "/index.html". An unknown path gets the main page, and 404 comes only when "/index.html" is
    // missing too.
    const std::array<std::string, 4> candidates = {key, key + ".html", key + "/index.html", "/index.html"};
    for (const auto& candidate : candidates) {
        if (!assets.contains(candidate)) continue;
        auto bytes = assets.get(candidate);
        // The table has the key but its bytes did not decompress, so this answers 500 rather than
        // moving on to the next candidate.
        if (!bytes) return plain_failure(500, "Damaged asset " + candidate);
        AssetAnswer answer{200, content_type_for(candidate), std::move(*bytes), {}};
        if (ends_with(candidate, ".html")) {
            answer.content_security_policy = policy_with_script_hashes(policy, assets.script_hashes(candidate));
        }
        return answer;
    }
    return plain_failure(404, "Not found");
}

}  // namespace pellavo
