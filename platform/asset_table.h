#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pellavo {

// One file of the web UI's build, stored Brotli-compressed.
struct AssetEntry {
    std::string_view key;  // "/index.html", "/assets/index-….js"
    const std::uint8_t* compressed = nullptr;
    std::size_t compressed_size = 0;
};

// The web UI's files, built into the executable from dist/.
class AssetTable {
public:
    AssetTable(std::vector<AssetEntry> entries, std::vector<std::string> global_script_hashes,
               std::map<std::string, std::vector<std::string>, std::less<>> page_script_hashes);

    bool contains(std::string_view key) const { return index_.contains(key); }
    // The plain bytes of the entry, decompressed on each call; nothing for a
    // key that is not in the table (exact, case-sensitive).
    std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;
    // The page's own inline-script hashes, then the hash of every script file:
    // "'sha256-<base64>'" each.
    std::vector<std::string> script_hashes(std::string_view page) const;

    const std::vector<AssetEntry>& entries() const { return entries_; }

private:
    std::vector<AssetEntry> entries_;
    std::unordered_map<std::string_view, std::size_t> index_;
    std::vector<std::string> global_script_hashes_;
    std::map<std::string, std::vector<std::string>, std::less<>> page_script_hashes_;
};

}  // namespace pellavo
