// Build step: writes the embedded asset table for every file of dist/.
//   pellavo_asset_generator <dist folder> <output .cpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <sodium.h>

#include "config/asset_build.h"

// Exits with 2 on a wrong argument count, and with 1 when index.html is missing or any step
// throws.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <dist folder> <output .cpp>\n", argv[0]);
        return 2;
    }
    try {
        // libsodium must be initialised before the table's script hashes are computed.
        if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
        const std::filesystem::path dist = argv[1];
        if (!std::filesystem::is_regular_file(dist / "index.html")) {
            std::fprintf(stderr, "%s has no index.html: build the web UI first (make ui)\n", argv[1]);
            return 1;
        }
        const std::string source = pellavo::config::asset_table_source(pellavo::config::read_built_files(dist));
        const std::filesystem::path output = argv[2];
        // The source goes to a side file first and is renamed over the output only after a
        // successful flush, so a failed write leaves an earlier output as it was.
        const std::filesystem::path temporary = output.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << source;
            if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "asset generator: %s\n", error.what());
        return 1;
    }
    return 0;
}
