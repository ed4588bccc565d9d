#pragma once

// Build-time helpers of the asset generator: they turn the files of dist/
// into the C++ source of the embedded asset table.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pellavo::config {

std::vector<std::uint8_t> brotli_compress(std::string_view plain);

// "'sha256-<standard Base64 of the SHA-256 digest>'", a script-source expression.
std::string sha256_source_expression(std::string_view bytes);

// The text of every <script> element of the page that has no src attribute.
std::vector<std::string> inline_scripts(std::string_view html);

struct BuiltFile {
    std::string key;   // "/" + path relative to dist/, "/" as separator
    std::string plain;
};

// Every regular file below `dist`, sorted by key.
std::vector<BuiltFile> read_built_files(const std::filesystem::path& dist);

// The source that defines config::embedded_assets() for these files.
std::string asset_table_source(const std::vector<BuiltFile>& files);

}  // namespace pellavo::config
