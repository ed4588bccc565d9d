/*
 * Reads minisign public keys and detached signatures from base64-wrapped text and checks them with
 * libsodium's Ed25519. parse_public_key and read_signature decode the outer base64, split the
 * result into lines and copy fields at fixed offsets out of the inner base64 lines.
 * verify_trusted_comment checks the global signature over the signature bytes plus the comment.
 * verify_data and verify_file then check the content itself, hashing it with BLAKE2b-512 first
 * when the signature is prehashed. Each public entry point calls sodium_ready first, and failures
 * come back as message text, with nullopt meaning success.
 */
#include "platform/updater/minisign.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sodium.h>

#include "platform/os_error.h"

namespace pellavo::updater {
namespace {

// Only the untrusted prefix is checked, and the text after its colon is ignored; the trusted
// prefix includes the blank, so cutting it off leaves exactly the comment.
constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kInvalid = "Die Signatur des Updates ist ungültig.";

bool sodium_ready() {
    // A function-local static runs sodium_init once per process. Any non-negative result counts as
    // ready, and a failure is cached and never retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    // Every 4 base64 characters decode to at most 3 bytes, and the extra 3 cover a trailing
    // partial group, so 56 characters get a 45-byte buffer; skipped whitespace only makes the
    // output shorter.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    const char* end = nullptr;
    // Blanks and line breaks are skipped so the outer text may be wrapped. The end check rejects
    // input whose decoding stopped early at a character that is not base64.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    out.resize(length);
    return out;
}

// Splits on '\n', strips one trailing '\r' and drops empty lines, so "a\r\n\r\nb\n" gives ["a",
// "b"] and an empty text gives no lines.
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

// The view aliases the vector's bytes, so it and every line cut from it are valid only while that
// vector lives.
std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Finishes a prehashed check: the signature is over the BLAKE2b-512 digest.
std::optional<std::string> verify_digest(crypto_generichash_state& state, const Signature& signature, const PublicKey& key) {
    // The callers initialise the state with the same output length, crypto_generichash_BYTES_MAX
    // (64 bytes).
    std::uint8_t digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(&state, digest, sizeof digest);
    if (crypto_sign_verify_detached(signature.signature.data(), digest, sizeof digest, key.key.data()) != 0) {
        return std::string(kInvalid);
    }
    return std::nullopt;
}

}  // namespace

// The key line must decode to 42 bytes: the algorithm "Ed" in bytes 0–1, an 8-byte key id at
// offset 2 and the 32-byte Ed25519 key at offset 10 (2 + 8 + 32).
Result<PublicKey> parse_public_key(std::string_view encoded) {
    const auto fail = [] { return Result<PublicKey>::failure("Der öffentliche Schlüssel des Updaters ist ungültig."); };
    if (!sodium_ready()) return fail();
    const auto file = decode_base64(encoded);
    if (!file) return fail();
    const auto lines = lines_of(as_text(*file));
    // Blank lines were already dropped, so a trailing newline still leaves the two lines this
    // requires.
    if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) return fail();
    const auto key_line = decode_base64(lines[1]);
    if (!key_line || key_line->size() != 42 || (*key_line)[0] != 'E' || (*key_line)[1] != 'd') return fail();
    PublicKey key;
    std::memcpy(key.key_id.data(), key_line->data() + 2, key.key_id.size());
    std::memcpy(key.key.data(), key_line->data() + 10, key.key.size());
    return key;
}

// The signature line must decode to 74 bytes: "Ed" or "ED", an 8-byte key id at offset 2 and a
// 64-byte signature at offset 10 (2 + 8 + 64). The fourth line must decode to exactly
// crypto_sign_BYTES.
Result<Signature> read_signature(std::string_view encoded_signature) {
    const auto unreadable = [] { return Result<Signature>::failure("Die Signatur des Updates ist unlesbar."); };
    if (!sodium_ready()) return Result<Signature>::failure("Die Signaturprüfung ist nicht verfügbar.");
    const auto file = decode_base64(encoded_signature);
    if (!file) return unreadable();
    const auto lines = lines_of(as_text(*file));
    // Text is split only at '\n', so the trusted comment keeps any blanks inside it.
    if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) return unreadable();
    const auto signature_line = decode_base64(lines[1]);
    const auto global_signature = decode_base64(lines[3]);
    if (!signature_line || signature_line->size() != 74 || !global_signature ||
        global_signature->size() != crypto_sign_BYTES) {
        return unreadable();
    }
    const std::uint8_t* algorithm = signature_line->data();
    Signature signature;
    // "ED" selects the prehashed form. Any prefix other than "ED" or "Ed" is refused, so the
    // default of the field never survives.
    signature.prehashed = algorithm[0] == 'E' && algorithm[1] == 'D';
    if (!signature.prehashed && !(algorithm[0] == 'E' && algorithm[1] == 'd')) return unreadable();
    std::memcpy(signature.key_id.data(), algorithm + 2, signature.key_id.size());
    std::memcpy(signature.signature.data(), algorithm + 10, signature.signature.size());
    signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
    std::memcpy(signature.global_signature.data(), global_signature->data(), signature.global_signature.size());
    return signature;
}

// The key ids are compared first, so a foreign key gets its own message before any cryptography
// runs. The global signature covers the 64 signature bytes followed by the comment bytes; a
// 40-byte comment gives a 104-byte message, and changing either part makes it fail.
std::optional<std::string> verify_trusted_comment(const Signature& signature, const PublicKey& key) {
    if (!sodium_ready()) return std::string("Die Signaturprüfung ist nicht verfügbar.");
    if (signature.key_id != key.key_id) return std::string("Das Update ist mit einem fremden Schlüssel signiert.");
    // The trusted comment is signed together with the signature.
    std::vector<std::uint8_t> signed_comment(signature.signature.begin(), signature.signature.end());
    signed_comment.insert(signed_comment.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
    if (crypto_sign_verify_detached(signature.global_signature.data(), signed_comment.data(), signed_comment.size(),
                                    key.key.data()) != 0) {
        return std::string(kInvalid);
    }
    return std::nullopt;
}

// The form depends only on signature.prehashed. The key id is not compared here, so callers run
// verify_trusted_comment first.
std::optional<std::string> verify_data(std::span<const std::uint8_t> data, const Signature& signature, const PublicKey& key) {
    if (!sodium_ready()) return std::string("Die Signaturprüfung ist nicht verfügbar.");
    if (signature.prehashed) {
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        crypto_generichash_update(&state, data.data(), data.size());
        return verify_digest(state, signature, key);
    }
    if (crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(), key.key.data()) != 0) {
        return std::string(kInvalid);
    }
    return std::nullopt;
}

// The prehashed form reads 1 MiB pieces with pread from offset 0, independent of the descriptor's
// position. The original form maps the whole file read-only at the size fstat reported.
std::optional<std::string> verify_file(int fd, const Signature& signature, const PublicKey& key) {
    const auto unreadable = [](int error) { return "Das Update konnte nicht gelesen werden: " + os_error_text(error); };
    if (!sodium_ready()) return std::string("Die Signaturprüfung ist nicht verfügbar.");
    struct stat info {};
    if (::fstat(fd, &info) != 0) return unreadable(errno);
    const auto size = static_cast<std::size_t>(info.st_size);
    if (!signature.prehashed) {
        // mmap refuses a length of zero, so an empty file is checked as an empty span instead.
        if (size == 0) return verify_data({}, signature, key);
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) return unreadable(errno);
        auto answer = verify_data(std::span(static_cast<const std::uint8_t*>(mapped), size), signature, key);
        ::munmap(mapped, size);
        return answer;
    }
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
    // Takes 1 << 20 = 1,048,576 bytes per read. A 2.5 MiB file takes three reads plus the final
    // zero-length read that ends the loop, and an interrupted read is retried at the same offset.
    std::vector<std::uint8_t> piece(1 << 20);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd, piece.data(), piece.size(), offset);
        if (got < 0) {
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        if (got == 0) break;
        crypto_generichash_update(&state, piece.data(), static_cast<std::size_t>(got));
        offset += got;
    }
    return verify_digest(state, signature, key);
}

// The comment check runs before the data check, so a signature made with another key is reported
// as such and not as merely invalid.
std::optional<std::string> verify_signature(std::span<const std::uint8_t> data, std::string_view encoded_signature,
                                            const PublicKey& key) {
    if (!sodium_ready()) return std::string("Die Signaturprüfung ist nicht verfügbar.");
    const auto signature = read_signature(encoded_signature);
    if (!signature) return signature.error();
    if (auto failure = verify_trusted_comment(signature.value(), key)) return failure;
    return verify_data(data, signature.value(), key);
}

}  // namespace pellavo::updater
