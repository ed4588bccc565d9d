#include "platform/updater/minisign.h"

#include <cstring>
#include <vector>

#include <sodium.h>

namespace pellavo::updater {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

bool sodium_ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Result<PublicKey> parse_public_key(std::string_view encoded) {
    const auto fail = [] { return Result<PublicKey>::failure("Der öffentliche Schlüssel des Updaters ist ungültig."); };
    if (!sodium_ready()) return fail();
    const auto file = decode_base64(encoded);
    if (!file) return fail();
    const auto lines = lines_of(as_text(*file));
    if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) return fail();
    const auto key_line = decode_base64(lines[1]);
    if (!key_line || key_line->size() != 42 || (*key_line)[0] != 'E' || (*key_line)[1] != 'd') return fail();
    PublicKey key;
    std::memcpy(key.key_id.data(), key_line->data() + 2, key.key_id.size());
    std::memcpy(key.key.data(), key_line->data() + 10, key.key.size());
    return key;
}

std::optional<std::string> verify_signature(std::span<const std::uint8_t> data, std::string_view encoded_signature,
                                            const PublicKey& key) {
    const std::string unreadable = "Die Signatur des Updates ist unlesbar.";
    const std::string invalid = "Die Signatur des Updates ist ungültig.";
    if (!sodium_ready()) return std::string("Die Signaturprüfung ist nicht verfügbar.");
    const auto file = decode_base64(encoded_signature);
    if (!file) return unreadable;
    const auto lines = lines_of(as_text(*file));
    if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) return unreadable;
    const auto signature_line = decode_base64(lines[1]);
    const auto global_signature = decode_base64(lines[3]);
    if (!signature_line || signature_line->size() != 74 || !global_signature ||
        global_signature->size() != crypto_sign_BYTES) {
        return unreadable;
    }
    const std::uint8_t* algorithm = signature_line->data();
    const std::uint8_t* key_id = algorithm + 2;
    const std::uint8_t* signature = key_id + 8;
    const bool prehashed = algorithm[0] == 'E' && algorithm[1] == 'D';
    if (!prehashed && !(algorithm[0] == 'E' && algorithm[1] == 'd')) return unreadable;
    if (std::memcmp(key_id, key.key_id.data(), key.key_id.size()) != 0) {
        return std::string("Das Update ist mit einem fremden Schlüssel signiert.");
    }

    int verified;
    if (prehashed) {
        std::uint8_t digest[crypto_generichash_BYTES_MAX];
        crypto_generichash(digest, sizeof digest, data.data(), data.size(), nullptr, 0);
        verified = crypto_sign_verify_detached(signature, digest, sizeof digest, key.key.data());
    } else {
        verified = crypto_sign_verify_detached(signature, data.data(), data.size(), key.key.data());
    }
    if (verified != 0) return invalid;

    // The trusted comment is signed together with the signature.
    const std::string_view comment = lines[2].substr(kTrustedPrefix.size());
    std::vector<std::uint8_t> signed_comment(signature, signature + crypto_sign_BYTES);
    signed_comment.insert(signed_comment.end(), comment.begin(), comment.end());
    if (crypto_sign_verify_detached(global_signature->data(), signed_comment.data(), signed_comment.size(), key.key.data()) != 0) {
        return invalid;
    }
    return std::nullopt;
}

}  // namespace pellavo::updater
