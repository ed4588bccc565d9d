#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellavo::updater {

// A semantic version: major.minor.patch, an optional pre-release after "-"
// and optional build metadata after "+".
struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> prerelease;
    std::string build;
};

// Strict parse; a leading "v" ("v1.2.3") is accepted, as release manifests
// often carry one.
std::optional<Version> parse_version(std::string_view text);

// Precedence: negative, zero or positive. Build metadata does not count, and
// a pre-release comes before its release.
int compare_versions(const Version& a, const Version& b);

}  // namespace pellavo::updater
