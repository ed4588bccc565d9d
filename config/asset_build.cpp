#include "config/asset_build.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <brotli/encode.h>
#include <sodium.h>

namespace pellavo::config {

namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool is_script_file(std::string_view key) { return ends_with(key, ".js") || ends_with(key, ".mjs"); }

// True when the attribute list of a start tag names `src` as an attribute.
bool has_src_attribute(std::string_view attributes) {
    const std::string text = lower(attributes);
    for (std::size_t at = text.find("src"); at != std::string::npos; at = text.find("src", at + 1)) {
        const bool starts_name = at == 0 || std::isspace(static_cast<unsigned char>(text[at - 1]));
        const std::size_t after = at + 3;
        const bool ends_name = after == text.size() || text[after] == '=' || text[after] == '/' ||
                               std::isspace(static_cast<unsigned char>(text[after]));
        if (starts_name && ends_name) return true;
    }
    return false;
}

void append_bytes(std::ostringstream& out, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << static_cast<unsigned>(bytes[i]) << ',';
        if (i % 32 == 31) out << '\n';
    }
}

std::string cpp_string(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

std::vector<std::uint8_t> brotli_compress(std::string_view plain) {
    std::size_t size = BrotliEncoderMaxCompressedSize(plain.size());
    if (size == 0) size = plain.size() + 1024;
    std::vector<std::uint8_t> out(size);
    if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                               reinterpret_cast<const std::uint8_t*>(plain.data()), &size, out.data())) {
        throw std::runtime_error("Brotli compression failed");
    }
    out.resize(size);
    return out;
}

std::string sha256_source_expression(std::string_view bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    return std::string("'sha256-") + base64 + "'";
}

std::vector<std::string> inline_scripts(std::string_view html) {
    std::vector<std::string> scripts;
    const std::string text = lower(html);
    std::size_t at = 0;
    while ((at = text.find("<script", at)) != std::string::npos) {
        const std::size_t name_end = at + 7;
        if (name_end < text.size() && !std::isspace(static_cast<unsigned char>(text[name_end])) &&
            text[name_end] != '>') {
            at = name_end;  // <scripts…> or similar: not a script element
            continue;
        }
        const std::size_t tag_end = text.find('>', name_end);
        if (tag_end == std::string::npos) break;
        const std::size_t close = text.find("</script", tag_end + 1);
        if (close == std::string::npos) break;
        if (!has_src_attribute(std::string_view(text).substr(name_end, tag_end - name_end))) {
            scripts.emplace_back(html.substr(tag_end + 1, close - tag_end - 1));
        }
        at = close + 8;
    }
    return scripts;
}

std::vector<BuiltFile> read_built_files(const std::filesystem::path& dist) {
    std::vector<BuiltFile> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        if (!in) throw std::runtime_error("cannot read " + entry.path().string());
        files.push_back({"/" + entry.path().lexically_relative(dist).generic_string(), content.str()});
    }
    std::sort(files.begin(), files.end(), [](const BuiltFile& a, const BuiltFile& b) { return a.key < b.key; });
    return files;
}

std::string asset_table_source(const std::vector<BuiltFile>& files) {
    std::ostringstream out;
    out << "// Generated from dist/ by pellavo_asset_generator. Do not edit.\n"
           "#include \"config/assets.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto compressed = brotli_compress(files[i].plain);
        out << "// " << files[i].key << ": " << files[i].plain.size() << " bytes\n"
            << "const unsigned char asset_" << i << "[] = {\n";
        append_bytes(out, compressed);
        out << "};\n\n";
    }
    out << "}  // namespace\n\nnamespace pellavo::config {\n\n"
           "const AssetTable& embedded_assets() {\n"
           "    static const AssetTable table(\n        {\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << "            {" << cpp_string(files[i].key) << ", asset_" << i << ", sizeof asset_" << i << "},\n";
    }
    out << "        },\n        {\n";
    for (const auto& file : files) {
        if (is_script_file(file.key)) out << "            " << cpp_string(sha256_source_expression(file.plain)) << ",\n";
    }
    out << "        },\n        {\n";
    for (const auto& file : files) {
        if (!ends_with(file.key, ".html")) continue;
        out << "            {" << cpp_string(file.key) << ", {";
        for (const auto& script : inline_scripts(file.plain)) out << cpp_string(sha256_source_expression(script)) << ", ";
        out << "}},\n";
    }
    out << "        });\n    return table;\n}\n\n}  // namespace pellavo::config\n";
    return out.str();
}

}  // namespace pellavo::config
