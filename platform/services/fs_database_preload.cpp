#include "platform/services/fs_database_preload.h"

#include <array>
#include <string_view>

#include "platform/page_globals.h"
#include "platform/services/fs_json_text.h"

namespace pellavo::fs {

namespace {

bool is_json_blank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool starts_as_object(std::span<const std::uint8_t> json) {
    for (const std::uint8_t c : json) {
        if (!is_json_blank(c)) return c == '{';
    }
    return false;
}

void append_unit(std::string& out, std::uint32_t unit) {
    static constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    const char escape[6] = {'\\', 'u', hex[(unit >> 12) & 15], hex[(unit >> 8) & 15], hex[(unit >> 4) & 15], hex[unit & 15]};
    out.append(escape, sizeof escape);
}

// The text with every character beyond ASCII as \u escapes (two for one
// beyond the BMP). The text is valid JSON, so its UTF-8 is well formed and
// such characters stand only inside strings.
void append_ascii(std::string& out, std::span<const std::uint8_t> json) {
    std::size_t i = 0;
    while (i < json.size()) {
        std::size_t plain = i;
        while (plain < json.size() && json[plain] < 0x80) ++plain;
        out.append(reinterpret_cast<const char*>(json.data() + i), plain - i);
        i = plain;
        if (i >= json.size()) break;
        const std::uint8_t lead = json[i];
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        std::uint32_t code = lead & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
        for (std::size_t k = 1; k < length && i + k < json.size(); ++k) code = (code << 6) | (json[i + k] & 0x3F);
        i += length;
        if (code >= 0x10000) {
            code -= 0x10000;
            append_unit(out, 0xD800 + (code >> 10));
            append_unit(out, 0xDC00 + (code & 0x3FF));
        } else {
            append_unit(out, code);
        }
    }
}

// Whether a \u escape writes a printable ASCII character, as in
// "\u005f_proto__". The file's own writer escapes only control characters
// and lone surrogates; an escaped backslash before a "u" counts too, which
// only costs the preload.
bool escapes_printable_ascii(std::string_view text) {
    for (std::size_t at = text.find("\\u00"); at != std::string_view::npos; at = text.find("\\u00", at + 1)) {
        if (at + 6 > text.size()) return false;
        const char high = text[at + 4];
        if (high >= '2' && high <= '7') return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> database_preload_script(std::span<const std::uint8_t> json) {
    if (!starts_as_object(json)) return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(json.data()), json.size());
    if (text.find("__proto__") != std::string_view::npos || escapes_printable_ascii(text)) return std::nullopt;
    // The parser takes a NUL byte for the end of its input, so a value
    // followed by NUL and anything at all would pass; JSON.parse refuses it
    // (no JSON text holds a NUL byte), and the page would load another book.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    // Checks the UTF-8 as well and that nothing but blanks follows the value.
    if (!is_json_text(text)) return std::nullopt;

    const std::string head = std::string("window.") + page_globals::database_preload + " = ";
    std::string script;
    script.reserve(head.size() + json.size() + json.size() / 16 + 2);
    script += head;
    append_ascii(script, json);
    script += ';';
    return script;
}

}  // namespace pellavo::fs
