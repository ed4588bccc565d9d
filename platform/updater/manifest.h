#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/result.h"
#include "platform/updater/semver.h"

namespace pellavo::updater {

// The release manifest at the update endpoint:
//
//   {
//     "version": "1.42.0",
//     "notes": "Was neu ist …",                  (optional)
//     "pub_date": "2025-03-01T12:00:00Z",        (optional, RFC 3339)
//     "platforms": {
//       "linux-x86_64": {
//         "url": "https://…/pellavo-1.42.0-linux-x86_64",
//         "signature": "<base64 of the download's .minisig file>"
//       }
//     }
//   }
//
// The download is the new executable itself. Keys under "platforms" are
// "<os>-<arch>"; a manifest may list platforms other than ours.
struct Package {
    std::string url;
    std::string signature;
};

struct Manifest {
    std::string version_text;
    Version version;
    std::optional<std::string> notes;
    std::optional<std::string> pub_date;
    std::optional<Package> package;  // the entry for the platform asked for
    nlohmann::json raw;
};

// "linux-x86_64", "linux-aarch64", …: the key of this build's platform.
std::string current_platform();

Result<Manifest> parse_manifest(std::string_view text, std::string_view platform);

}  // namespace pellavo::updater
