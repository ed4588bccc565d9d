/*
 * Checks the asset table built into the program against the content security policy sent with the
 * page. Every asset must be served with status 200 and its stored bytes. The policy header of "/"
 * must name the SHA-256 source expression of each script, and the table's script hashes for
 * /index.html must be exactly those scripts. The page must also refer to at least one other asset
 * by its quoted key.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "config/asset_build.h"
#include "config/assets.h"
#include "config/security.h"
#include "platform/asset_server.h"

namespace {

using namespace pellavo::config;
using pellavo::AssetTable;

bool is_script(const std::string& key) { return key.ends_with(".js") || key.ends_with(".mjs"); }

// The table built from dist/: the policy that comes with the page names the
// hash of every script the shell serves, and nothing else.
TEST(EmbeddedAssets, PolicyHashesMatchTheScriptsServed) {
    const AssetTable& table = embedded_assets();
    const std::string policy = content_security_policy();
    const auto page = pellavo::answer_asset_request(table, policy, "/");
    ASSERT_EQ(page.status, 200);
    const std::string header = page.content_security_policy;

    std::set<std::string> served_hashes;
    for (const auto& entry : table.entries()) {
        const std::string key(entry.key);
        const auto answer = pellavo::answer_asset_request(table, policy, key.c_str());
        ASSERT_EQ(answer.status, 200) << key;
        const auto plain = table.get(key);
        ASSERT_TRUE(plain.has_value()) << key;
        EXPECT_EQ(answer.body, *plain) << key;
        if (is_script(key)) {
            const std::string hash = sha256_source_expression(std::string(plain->begin(), plain->end()));
            // The leading space makes the hash match as a whole source expression in the header's
            // list.
            EXPECT_NE(header.find(" " + hash), std::string::npos) << key << " is not in " << header;
            served_hashes.insert(hash);
        }
    }
    EXPECT_FALSE(served_hashes.empty());
    const auto hashes = table.script_hashes("/index.html");
    // Set equality: the table names no hash beyond the scripts it serves.
    EXPECT_EQ(std::set<std::string>(hashes.begin(), hashes.end()), served_hashes);
}

TEST(EmbeddedAssets, PageRefersToFilesOfTheTable) {
    const AssetTable& table = embedded_assets();
    const auto page = table.get("/index.html");
    ASSERT_TRUE(page.has_value());
    const std::string html(page->begin(), page->end());
    std::size_t references = 0;
    for (const auto& entry : table.entries()) {
        // The key is looked for between double quotes, as an attribute value, so a key that is
        // only part of a longer name does not count.
        if (entry.key != "/index.html" && html.find("\"" + std::string(entry.key) + "\"") != std::string::npos) {
            ++references;
        }
    }
    EXPECT_GE(references, 1u) << html;
}

}  // namespace
