/*
 * Holds the web UI's compressed files with a key-to-position index built once in the constructor,
 * and decompresses an entry anew on every get. The index holds views of the same characters as
 * each entry's key, so that key storage must outlive the table. script_hashes joins a page's own
 * hashes with the hashes shared by all pages.
 */
#include "platform/asset_table.h"

#include <brotli/decode.h>

namespace pellavo {

AssetTable::AssetTable(std::vector<AssetEntry> entries, std::vector<std::string> global_script_hashes,
                       std::map<std::string, std::vector<std::string>, std::less<>> page_script_hashes)
    : entries_(std::move(entries)),
      global_script_hashes_(std::move(global_script_hashes)),
      page_script_hashes_(std::move(page_script_hashes)) {
    index_.reserve(entries_.size());
    // emplace keeps the first position for a key, so a later entry with a duplicate key is never
    // reached.
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].key, i);
}

std::optional<std::vector<std::uint8_t>> AssetTable::get(std::string_view key) const {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    const AssetEntry& entry = entries_[found->second];

    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!state) return std::nullopt;
    std::vector<std::uint8_t> plain;
    std::uint8_t chunk[64 * 1024];
    const std::uint8_t* next_in = entry.compressed;
    std::size_t available_in = entry.compressed_size;
    // The loop starts in NEEDS_MORE_OUTPUT so it runs at least once. Each pass decodes into the 64
    // KiB chunk and appends what was written. It stops on success, on an error, or on
    // NEEDS_MORE_INPUT for a truncated stream; the last two give no bytes.
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        std::uint8_t* next_out = chunk;
        std::size_t available_out = sizeof chunk;
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        plain.insert(plain.end(), chunk, next_out);
    }
    BrotliDecoderDestroyInstance(state);
    // The generator wrote these streams; a broken one means a broken build.
    if (result != BROTLI_DECODER_RESULT_SUCCESS) return std::nullopt;
    return plain;
}

std::vector<std::string> AssetTable::script_hashes(std::string_view page) const {
    std::vector<std::string> hashes;
    // The page's own hashes come first, then the global ones. A page without its own entry gets
    // only the global hashes.
    if (const auto own = page_script_hashes_.find(page); own != page_script_hashes_.end()) hashes = own->second;
    hashes.insert(hashes.end(), global_script_hashes_.begin(), global_script_hashes_.end());
    return hashes;
}

}  // namespace pellavo
