/*
 * Adapts the save dialog to the platform's file chooser: it builds case-insensitive glob patterns
 * for filter extensions and appends the chosen filter's extension to a name that has none.
 */
#include "platform/services/save_names.h"

namespace pellavo {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An extension that can be appended to a name: not empty, no wildcard, no
// separator.
bool is_appendable(const std::string& extension) {
    // A wildcard or slash would turn the appended text into a pattern or a folder, so such
    // extensions are skipped for the next one.
    return !extension.empty() && extension.find_first_of("*?[]/") == std::string::npos;
}

}  // namespace

std::string any_case_pattern(std::string_view extension) {
    if (extension == "*") return "*";
    std::string pattern = "*.";
    for (const char c : extension) {
        if (is_ascii_letter(c)) {
            // For ASCII letters, setting bit 0x20 gives the lower case and clearing it the upper
            // case: "7z" gives "*.7[zZ]".
            const char lower = static_cast<char>(c | 0x20);
            pattern += '[';
            pattern += lower;
            pattern += static_cast<char>(lower & ~0x20);
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            // Inside brackets a glob metacharacter matches only itself, so "a*" gives "*.[aA][*]".
            pattern += '[';  // taken literally
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

std::string with_filter_extension(const std::string& path, const std::vector<std::string>& extensions) {
    const std::string* extension = nullptr;
    for (const std::string& candidate : extensions) {
        if (is_appendable(candidate)) {
            extension = &candidate;
            break;
        }
    }
    const std::size_t name_start = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    // A path ending in "/" names no file and is returned as it is.
    if (!extension || name_start == path.size()) return path;
    const std::size_t dot = path.rfind('.');
    // A dot must lie after the name's first character: in "dir.d/export" the dot is in the folder,
    // and ".profile" counts as having no extension, so each gets the extension appended.
    const bool has_dot = dot != std::string::npos && dot > name_start;
    // "/tmp/a.txt" is kept as it is; "/tmp/export." has a dot as its last character, so only the
    // extension is added, giving "/tmp/export.csv".
    if (has_dot && dot + 1 < path.size()) return path;
    return path + (has_dot ? "" : ".") + *extension;
}

}  // namespace pellavo
