/*
 * Decides whether a text is exactly one JSON value with nothing but JSON blanks around it, and
 * checks that every string holds well-formed UTF-8. Scanner walks the bytes once, without
 * recursion. whole_text reads a value and keeps the open arrays and objects on a string used as a
 * stack, so nesting depth is limited by memory rather than the call stack. After each value it
 * reads commas, closings and member names. string, escape and utf8_sequence check string contents
 * through a byte-kind table. Nothing is built; the only output is true or false.
 */
#include "platform/services/fs_json_text.h"

#include <array>
#include <cstdint>
#include <string>

namespace pellavo::fs {

namespace {

// A database file is tens of megabytes, nearly all of it inside strings, and
// it is checked while the window comes up: strings are skipped a table look-up
// a byte.
enum ByteKind : std::uint8_t { plain, quote, backslash, control, multibyte };

// For example, 'a' is plain, '"' is quote, a newline is control, and every byte from 0x80 up is
// multibyte.
constexpr std::array<std::uint8_t, 256> string_byte_kinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        kinds[c] = c < 0x20 ? control : c >= 0x80 ? multibyte : c == '"' ? quote : c == '\\' ? backslash : plain;
    }
    return kinds;
}();

// Only ever called with '{' or '['.
char closing_of(char opening) { return opening == '{' ? '}' : ']'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_continuation(std::uint8_t c) { return (c & 0xC0) == 0x80; }

class Scanner {
public:
    explicit Scanner(std::string_view text)
        : at_(reinterpret_cast<const std::uint8_t*>(text.data())), end_(at_ + text.size()) {}

    // Trace of [1,{"a":2}]: '[' is pushed, 1 is read, then ','; '{' is pushed and member_name
    // reads "a":. Next 2 is read, '}' and ']' pop, the stack is empty and the text is at its end,
    // so the result is true.
    bool whole_text() {
        // Open arrays and objects, innermost last: '[' or '{'.
        std::string open;
        skip_blanks();
        for (;;) {
            if (at_ == end_) return false;
            // A value.
            switch (*at_) {
                case '{':
                case '[': {
                    const char opening = static_cast<char>(*at_++);
                    skip_blanks();
                    // An empty container is a complete value, so control goes straight to what
                    // follows a value.
                    if (peek(closing_of(opening))) {
                        ++at_;
                        break;
                    }
                    open.push_back(opening);
                    // After '{' a name must come before the first value, so "{,}" and "{1}" fail
                    // here.
                    if (opening == '{' && !member_name()) return false;
                    continue;
                }
                case '"':
                    if (!string()) return false;
                    break;
                case 't':
                    if (!word("true")) return false;
                    break;
                case 'f':
                    if (!word("false")) return false;
                    break;
                case 'n':
                    if (!word("null")) return false;
                    break;
                default:
                    if (!number()) return false;
            }
            // What follows a value: the next one, the end of the arrays and
            // objects it closes, or the end of the text.
            for (;;) {
                skip_blanks();
                // Once the outermost value is done, only the end of the text passes. "{} x" fails.
                if (open.empty()) return at_ == end_;
                if (at_ == end_) return false;
                if (peek(closing_of(open.back()))) {
                    ++at_;
                    open.pop_back();
                    continue;
                }
                // In "[1,]", the ']' after the comma is read as the start of a value and fails in
                // number().
                if (*at_ != ',') return false;
                ++at_;
                skip_blanks();
                if (open.back() == '{' && !member_name()) return false;
                break;
            }
        }
    }

private:
    bool peek(char c) const { return at_ != end_ && *at_ == static_cast<std::uint8_t>(c); }

    void skip_blanks() {
        while (at_ != end_ && is_blank(static_cast<char>(*at_))) ++at_;
    }

    // A name, its colon, and the blanks before its value.
    bool member_name() {
        if (!peek('"') || !string()) return false;
        skip_blanks();
        if (!peek(':')) return false;
        ++at_;
        skip_blanks();
        return true;
    }

    bool word(std::string_view literal) {
        // The length is checked before any byte is read. A wrong letter fails even after partly
        // advancing, so "nul" and "nulx" fail.
        if (static_cast<std::size_t>(end_ - at_) < literal.size()) return false;
        for (const char c : literal) {
            if (*at_++ != static_cast<std::uint8_t>(c)) return false;
        }
        return true;
    }

    bool digits() {
        if (at_ == end_ || !is_digit(static_cast<char>(*at_))) return false;
        while (at_ != end_ && is_digit(static_cast<char>(*at_))) ++at_;
        return true;
    }

    bool number() {
        if (peek('-')) ++at_;
        // A lone 0 ends the integer part, so "01" leaves '1' behind and fails at the comma check.
        // "-" alone fails in digits().
        if (peek('0')) {
            ++at_;
        } else if (!digits()) {
            return false;
        }
        if (peek('.')) {
            ++at_;
            if (!digits()) return false;
        }
        if (peek('e') || peek('E')) {
            ++at_;
            if (peek('+') || peek('-')) ++at_;
            if (!digits()) return false;
        }
        return true;
    }

    // From the opening quote to past the closing one.
    bool string() {
        ++at_;
        for (;;) {
            while (at_ != end_ && string_byte_kinds[*at_] == plain) ++at_;
            if (at_ == end_) return false;
            switch (string_byte_kinds[*at_]) {
                case quote:
                    ++at_;
                    return true;
                case backslash:
                    if (!escape()) return false;
                    break;
                case multibyte:
                    if (!utf8_sequence()) return false;
                    break;
                // Raw bytes below 0x20 must be escaped in JSON strings.
                default:
                    return false;
            }
        }
    }

    bool escape() {
        ++at_;
        if (at_ == end_) return false;
        switch (*at_++) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't':
                return true;
            case 'u':
                // Exactly four hex digits are required, and the code unit is not checked. A lone
                // surrogate escape passes, as JSON.parse also takes it.
                if (end_ - at_ < 4) return false;
                for (int i = 0; i < 4; ++i) {
                    if (!is_hex(static_cast<char>(*at_++))) return false;
                }
                return true;
            default:
                return false;
        }
    }

    // One character of two to four bytes, shortest form, no surrogate, at
    // most U+10FFFF.
    bool utf8_sequence() {
        const std::uint8_t lead = *at_;
        std::size_t length = 0;
        // Following standard UTF-8, the second byte's range rejects overlong forms (E0 needs at
        // least A0, F0 at least 90) and surrogates (ED at most 9F), and caps characters at
        // U+10FFFF (F4 at most 8F). Lead bytes C0, C1 and F5 to FF are refused.
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The length is checked first, so a sequence cut off at the end of the text fails without
        // reading past end_.
        if (static_cast<std::size_t>(end_ - at_) < length) return false;
        if (at_[1] < low || at_[1] > high) return false;
        for (std::size_t i = 2; i < length; ++i) {
            if (!is_continuation(at_[i])) return false;
        }
        at_ += length;
        return true;
    }

    const std::uint8_t* at_;
    const std::uint8_t* const end_;
};

}  // namespace

bool is_json_text(std::string_view text) { return Scanner(text).whole_text(); }

}  // namespace pellavo::fs
