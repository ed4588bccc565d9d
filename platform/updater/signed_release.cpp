/*
 * Builds and reads the trusted comment that ties a release signature to one version and one
 * package file. It also decides whether a comment that has already been verified matches the
 * offered download. release_comment writes the tag, the "version:" part and the "file:" part;
 * read_release_comment splits them back and parses the version. refuse_signed_release compares the
 * result with the manifest's version, the running version and the file name taken from the package
 * URL, returning a reason or nullopt.
 */
#include "platform/updater/signed_release.h"

#include <glib.h>

#include "platform/gobject_ptr.h"

namespace pellavo::updater {

namespace {

constexpr std::string_view kTag = "pellavo-update";
constexpr std::string_view kVersionKey = "version:";
constexpr std::string_view kFileKey = "file:";

// Exact versions: build metadata counts here, unlike in precedence.
bool same_version(const Version& a, const Version& b) { return compare_versions(a, b) == 0 && a.build == b.build; }

// Rebuilds the text for messages: {1, 2, 3, ["rc", "1"], "b7"} gives "1.2.3-rc.1+b7". A leading
// "v" is not restored.
std::string text_of(const Version& version) {
    std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
    for (std::size_t i = 0; i < version.prerelease.size(); ++i) text += (i == 0 ? "-" : ".") + version.prerelease[i];
    if (!version.build.empty()) text += "+" + version.build;
    return text;
}

}  // namespace

// Does not validate its input; read_release_comment reads the result back only if neither value
// contains a blank and the version parses.
std::string release_comment(std::string_view version, std::string_view file) {
    return std::string(kTag) + " " + std::string(kVersionKey) + std::string(version) + " " + std::string(kFileKey) + std::string(file);
}

std::optional<SignedRelease> read_release_comment(std::string_view comment) {
    // Exactly three parts, one blank apart.
    const std::size_t first = comment.find(' ');
    // The text before the first blank must equal the tag exactly, and a comment without any blank
    // is refused.
    if (first == std::string_view::npos || comment.substr(0, first) != kTag) return std::nullopt;
    const std::string_view rest = comment.substr(first + 1);
    const std::size_t second = rest.find(' ');
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view version = rest.substr(0, second);
    // Everything after the second blank becomes the file, so a further blank lands there and is
    // refused below.
    const std::string_view file = rest.substr(second + 1);
    if (!version.starts_with(kVersionKey) || !file.starts_with(kFileKey)) return std::nullopt;
    SignedRelease release;
    release.version_text = std::string(version.substr(kVersionKey.size()));
    release.file = std::string(file.substr(kFileKey.size()));
    const auto parsed = parse_version(release.version_text);
    // The file must be non-empty and free of blanks, tabs and '/', so it can only name a single
    // path segment.
    if (!parsed || release.file.empty() || release.file.find_first_of(" \t/") != std::string::npos) return std::nullopt;
    release.version = *parsed;
    return release;
}

std::string package_file_name(const std::string& url) {
    // A URL that GLib cannot parse gives an empty name.
    GUriPtr uri(g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri) return {};
    const std::string path = g_uri_get_path(uri.get());
    // A path without '/' is kept whole. A path ending in '/' gives an empty name, which never
    // equals a file read from a comment because those are non-empty.
    const std::string last = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // '/' is passed as an illegal character, so "%2F" in the segment makes the unescape return
    // null and the name empty; "pkg%2Dx" gives "pkg-x".
    GCharPtr decoded(g_uri_unescape_string(last.c_str(), "/"));
    return decoded ? decoded.get() : "";
}

std::optional<std::string> refuse_signed_release(std::string_view trusted_comment, const Version& offered,
                                                 const std::string& package_url, const Version& running) {
    const auto release = read_release_comment(trusted_comment);
    if (!release) return std::string("Die Signatur des Updates nennt keine Version und Datei.");
    // Exact match, build metadata included, against what the manifest offered.
    if (!same_version(release->version, offered)) {
        return "Das Update ist als Version " + release->version_text + " signiert, angeboten wird " + text_of(offered) + ".";
    }
    // By precedence, the signed version must be strictly newer than the running one.
    if (compare_versions(release->version, running) <= 0) {
        return "Das Update ist nicht neuer als die laufende Version " + text_of(running) + ".";
    }
    const std::string file = package_file_name(package_url);
    if (release->file != file) return "Das Update ist für die Datei „" + release->file + "“ signiert, geladen wird „" + file + "“.";
    return std::nullopt;
}

}  // namespace pellavo::updater
