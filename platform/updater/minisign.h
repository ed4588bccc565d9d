#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace pellavo::updater {

struct PublicKey {
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 32> key{};  // Ed25519
};

// `encoded` is the base64 text of a minisign public-key file (an untrusted
// comment line, then the key line).
Result<PublicKey> parse_public_key(std::string_view encoded);

// A detached minisign signature, read from the base64 text of its ".minisig"
// file: untrusted comment, signature line, trusted comment, global
// signature. Both the prehashed ("ED", BLAKE2b-512 of the data) and the
// original form ("Ed") are read.
struct Signature {
    bool prehashed = true;
    std::array<std::uint8_t, 8> key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;
    std::array<std::uint8_t, 64> global_signature{};
};

Result<Signature> read_signature(std::string_view encoded_signature);

// Whether the signature comes from `key` and its trusted comment is signed
// with it; this needs no data. nullopt when it holds, otherwise why not.
std::optional<std::string> verify_trusted_comment(const Signature& signature, const PublicKey& key);

// Checks the data against a signature whose trusted comment verified.
std::optional<std::string> verify_data(std::span<const std::uint8_t> data, const Signature& signature, const PublicKey& key);

// The same for a file, read from its start in pieces: a prehashed signature
// never needs the whole file in memory (the original form maps it).
std::optional<std::string> verify_file(int fd, const Signature& signature, const PublicKey& key);

// read_signature, verify_trusted_comment and verify_data in one.
std::optional<std::string> verify_signature(std::span<const std::uint8_t> data, std::string_view encoded_signature,
                                            const PublicKey& key);

}  // namespace pellavo::updater
