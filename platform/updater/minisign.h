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

// Checks a detached minisign signature. `encoded_signature` is the base64
// text of the ".minisig" file: untrusted comment, signature line, trusted
// comment, global signature. Both the prehashed ("ED", BLAKE2b-512 of the
// data) and the original form ("Ed") are read; the signature must come from
// `key` and the trusted comment must be signed too. nullopt when the data
// verify, otherwise why not.
std::optional<std::string> verify_signature(std::span<const std::uint8_t> data, std::string_view encoded_signature,
                                            const PublicKey& key);

}  // namespace pellavo::updater
