/*
 * Parses semantic versions and orders them by precedence. parse_version strips an optional "v",
 * cuts off the build metadata after the first "+", then the pre-release after the first "-" in
 * what remains, and requires exactly three numeric core parts. The split and identifier helpers
 * serve both parts. compare_versions compares major, minor and patch as numbers, then the
 * pre-release identifiers pairwise; build metadata never enters the comparison.
 */
#include "platform/updater/semver.h"

#include <algorithm>

namespace pellavo::updater {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) { return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'; }
bool is_numeric(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), is_digit); }

// Rejects empty text, non-digits and leading zeros ("01", though "0" passes). Overflow is tested
// before multiplying: 18446744073709551615 parses, while 18446744073709551616 fails at its last
// digit.
std::optional<std::uint64_t> parse_number(std::string_view text) {
    if (!is_numeric(text) || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Empty parts are kept, so "1..2" gives ["1", "", "2"], "" gives [""] and "1.2." gives three
// parts; callers reject empty identifiers or a wrong count.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Each part must be non-empty and contain only ASCII letters, digits and '-'. The leading-zero
// rule applies only when asked for, which is for pre-release: "007" fails there but passes in
// build metadata.
bool valid_identifiers(const std::vector<std::string_view>& parts, bool numeric_without_leading_zero) {
    for (std::string_view part : parts) {
        if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char)) return false;
        if (numeric_without_leading_zero && is_numeric(part) && part.size() > 1 && part[0] == '0') return false;
    }
    return true;
}

// Numeric identifiers are compared by length and then by digits, which is exact because they have
// no leading zeros and cannot overflow, so "10" > "9". A numeric identifier ranks below an
// alphanumeric one, and otherwise bytes compare in ASCII order, so "Z" < "a".
int compare_identifiers(std::string_view a, std::string_view b) {
    const bool a_numeric = is_numeric(a);
    const bool b_numeric = is_numeric(b);
    if (a_numeric && b_numeric) {
        // Without leading zeros the longer number is the larger one.
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
    }
    if (a_numeric != b_numeric) return a_numeric ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

}  // namespace

std::optional<Version> parse_version(std::string_view text) {
    if (text.starts_with('v')) text.remove_prefix(1);
    Version version;
    // The '+' is handled first, so in "1.0.0+build-5" the dash inside the build metadata is not
    // taken as a pre-release. "1.0.0-rc-1" still gives the single pre-release identifier "rc-1".
    if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
        const std::string_view build = text.substr(plus + 1);
        if (!valid_identifiers(split(build, '.'), false)) return std::nullopt;
        version.build = build;
        text = text.substr(0, plus);
    }
    if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
        const auto identifiers = split(text.substr(dash + 1), '.');
        if (!valid_identifiers(identifiers, true)) return std::nullopt;
        version.prerelease.assign(identifiers.begin(), identifiers.end());
        text = text.substr(0, dash);
    }
    const auto core = split(text, '.');
    if (core.size() != 3) return std::nullopt;
    const auto major = parse_number(core[0]);
    const auto minor = parse_number(core[1]);
    const auto patch = parse_number(core[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

int compare_versions(const Version& a, const Version& b) {
    for (auto [x, y] : {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
        if (x != y) return x < y ? -1 : 1;
    }
    // Two releases without a pre-release are equal here. A release ranks above its own
    // pre-release, so 1.0.0 > 1.0.0-rc.1.
    if (a.prerelease.empty() || b.prerelease.empty()) {
        if (a.prerelease.empty() == b.prerelease.empty()) return 0;
        return a.prerelease.empty() ? 1 : -1;
    }
    // When all shared identifiers are equal, the longer list wins, so 1.0.0-alpha < 1.0.0-alpha.1.
    const std::size_t common = std::min(a.prerelease.size(), b.prerelease.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (const int order = compare_identifiers(a.prerelease[i], b.prerelease[i])) return order;
    }
    if (a.prerelease.size() == b.prerelease.size()) return 0;
    return a.prerelease.size() < b.prerelease.size() ? -1 : 1;
}

}  // namespace pellavo::updater
