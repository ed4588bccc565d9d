#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/updater/semver.h"

namespace pellavo::updater {

// A release's signature names in its trusted comment what was signed, so
// that a validly signed package cannot be offered as another version or for
// another file (docs/updates.md):
//
//   pellavo-update version:1.42.0 file:pellavo-1.42.0-linux-x86_64
//
// `file` is the last part of the package URL's path.
struct SignedRelease {
    std::string version_text;
    Version version;
    std::string file;
};

std::string release_comment(std::string_view version, std::string_view file);

// nullopt when the comment is not of that form.
std::optional<SignedRelease> read_release_comment(std::string_view comment);

// The last part of a URL's path, percent-decoded; empty when there is none.
std::string package_file_name(const std::string& url);

// Whether the signed release is the package offered: the version the
// manifest offers, newer than the running one, and the file the URL names.
// nullopt when it is, otherwise why not.
std::optional<std::string> refuse_signed_release(std::string_view trusted_comment, const Version& offered,
                                                 const std::string& package_url, const Version& running);

}  // namespace pellavo::updater
