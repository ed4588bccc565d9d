/*
 * Tests the embedded asset table and the request answerer built on it. A fixture brotli-compresses
 * a few built files into an AssetTable that carries one script hash and per-page inline-script
 * hashes. Each lookup test then asks answer_asset_request for a path and compares the status, the
 * decompressed body and the Content-Security-Policy value. Further tests pin the content-type
 * mapping, the exact base policy, how hashes are spliced into script-src, the SHA-256
 * source-expression format, inline-script detection and a compression round trip through
 * AssetTable::get.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/asset_build.h"
#include "config/assets.h"
#include "config/security.h"
#include "platform/asset_server.h"
#include "platform/content_policy.h"

namespace {

using pellavo::AssetAnswer;
using pellavo::answer_asset_request;
using pellavo::AssetEntry;
using pellavo::AssetTable;
using pellavo::policy_with_script_hashes;
using namespace pellavo::config;

// A small built UI: the page, a script, a nested page and an "about" page.
struct FixtureTable {
    // The constructor hashes files[1] by index, so it must stay the script file. The font body is
    // built with an explicit length of 7 because it contains a NUL byte, where a C-string
    // constructor would stop.
    std::vector<BuiltFile> files = {
        {"/index.html", "<!doctype html><title>Pellavo.</title><script type=module src=/assets/app.js></script>"},
        {"/assets/app.js", "console.log('app');"},
        {"/assets/a b.css", "body{}"},
        {"/about.html", "<p>about</p><script>alert(1)</script>"},
        {"/guide/index.html", "<p>guide</p>"},
        {"/fonts/x.woff2", std::string("wOF2\0\1\2", 7)},
    };
    // Must be declared before table: members initialize in declaration order, and the table's
    // entries point into these buffers, so swapping the two would hand the table pointers into
    // vectors not yet filled.
    std::vector<std::vector<std::uint8_t>> compressed;
    AssetTable table;

    // The table-wide hash covers /assets/app.js, which every page loads as a module; pages() adds
    // each HTML page's own inline-script hashes.
    FixtureTable() : compressed(compress(files)), table(entries(), {sha256_source_expression(files[1].plain)}, pages()) {}

    static std::vector<std::vector<std::uint8_t>> compress(const std::vector<BuiltFile>& files) {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& file : files) out.push_back(brotli_compress(file.plain));
        return out;
    }
    // Each entry borrows the data pointer and size of the matching compressed buffer, so it is
    // valid only while the fixture lives and compressed is not resized.
    std::vector<AssetEntry> entries() const {
        std::vector<AssetEntry> out;
        for (std::size_t i = 0; i < files.size(); ++i) out.push_back({files[i].key, compressed[i].data(), compressed[i].size()});
        return out;
    }
    // std::less<> makes the map transparent, so it can be searched without building a std::string.
    // Only /about.html has an inline script, so only it gets a hash.
    std::map<std::string, std::vector<std::string>, std::less<>> pages() const {
        return {{"/index.html", {}}, {"/about.html", {sha256_source_expression("alert(1)")}}, {"/guide/index.html", {}}};
    }
    // Answers an empty string for an unknown key, so a case naming a file absent from the fixture
    // would compare the body against "".
    std::string plain(const std::string& key) const {
        for (const auto& file : files) {
            if (file.key == key) return file.plain;
        }
        return {};
    }
};

std::string text(const AssetAnswer& answer) { return std::string(answer.body.begin(), answer.body.end()); }

TEST(AssetLookup, FollowsTheLookupOrderAndFallsBackToThePage) {
    const FixtureTable fixture;
    const std::string policy = content_security_policy();
    struct Case {
        const char* requested;
        const char* served;
    };
    // Any path that matches neither exactly, nor with ".html", nor as a folder's index.html gets
    // /index.html with status 200. That is why "/contacts" and "/INDEX.HTML" both succeed.
    const Case cases[] = {
        {"/index.html", "/index.html"},
        {"/", "/index.html"},
        {"", "/index.html"},
        {"/assets/app.js", "/assets/app.js"},
        {"/assets/a%20b.css", "/assets/a b.css"},  // decoded once
        {"/about", "/about.html"},
        {"/guide", "/guide/index.html"},
        {"/guide/", "/guide/index.html"},
        {"/contacts", "/index.html"},    // a route of the UI: the page
        {"/INDEX.HTML", "/index.html"},  // exact and case-sensitive, so only the fallback finds it
        {"/assets/a%2520b.css", "/index.html"},  // "%25" decodes to a literal "%": not decoded twice
    };
    for (const auto& c : cases) {
        const AssetAnswer answer = answer_asset_request(fixture.table, policy, c.requested);
        EXPECT_EQ(answer.status, 200) << c.requested;
        EXPECT_EQ(text(answer), fixture.plain(c.served)) << c.requested;
    }
}

TEST(AssetLookup, RefusesPathsThatCannotBeDecodedOnce) {
    const FixtureTable fixture;
    // "%2F" would decode into a path separator and "%00" into a NUL byte; both are refused with
    // 400, as is a null path.
    for (const char* path : {"/assets%2Fapp.js", "/index%00.html"}) {
        EXPECT_EQ(answer_asset_request(fixture.table, content_security_policy(), path).status, 400) << path;
    }
    EXPECT_EQ(answer_asset_request(fixture.table, content_security_policy(), nullptr).status, 400);
}

TEST(AssetLookup, AnswersNotFoundOnlyWithoutAPage) {
    const std::vector<std::uint8_t> script = brotli_compress("1");
    // The table has no /index.html and no pages, so a missing path has nothing to fall back to and
    // gets 404.
    const AssetTable table({{"/app.js", script.data(), script.size()}}, {}, {});
    EXPECT_EQ(answer_asset_request(table, content_security_policy(), "/app.js").status, 200);
    EXPECT_EQ(answer_asset_request(table, content_security_policy(), "/missing").status, 404);
}

TEST(AssetLookup, SendsFittingContentTypes) {
    struct Case {
        const char* key;
        const char* type;
    };
    const Case cases[] = {
        {"/index.html", "text/html; charset=utf-8"}, {"/assets/app.js", "text/javascript; charset=utf-8"},
        {"/assets/x.css", "text/css; charset=utf-8"}, {"/assets/f.woff2", "font/woff2"},
        {"/assets/f.woff", "font/woff"},             {"/blob", "application/octet-stream"},
    };
    // The type follows the key's extension alone; the keys need not exist in any table, and
    // "/blob", with no extension, gets application/octet-stream.
    for (const auto& c : cases) EXPECT_EQ(pellavo::content_type_for(c.key), c.type) << c.key;
}

TEST(AssetLookup, PutsThePolicyWithThePagesScriptHashesOnHtmlOnly) {
    const FixtureTable fixture;
    const std::string policy = content_security_policy();
    const std::string app_hash = sha256_source_expression(fixture.plain("/assets/app.js"));

    // "/" serves index.html, which has no inline scripts, so its policy is the base one with only
    // the table-wide app.js hash added.
    EXPECT_EQ(answer_asset_request(fixture.table, policy, "/").content_security_policy,
              policy_with_script_hashes(policy, {app_hash}));
    // The page's own inline-script hashes come first.
    const std::string about = answer_asset_request(fixture.table, policy, "/about").content_security_policy;
    // This literal is the same expression the AssetBuild test pins for "alert(1)". It must sit
    // right after 'self' and before the app hash, and ";" follows because other directives come
    // after script-src.
    EXPECT_NE(about.find("script-src 'self' 'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI=' " + app_hash + ";"),
              std::string::npos)
        << about;
    // Non-HTML answers carry an empty policy.
    EXPECT_EQ(answer_asset_request(fixture.table, policy, "/assets/app.js").content_security_policy, "");
}

TEST(ContentSecurityPolicy, HasElevenDirectivesAndNoNetworkOrigin) {
    const std::string policy = content_security_policy();
    EXPECT_EQ(policy,
              "default-src 'self'; img-src 'self' data: blob:; media-src 'self' blob:; "
              "style-src 'self' 'unsafe-inline'; font-src 'self' data:; script-src 'self'; connect-src 'self' ipc:; "
              "object-src 'none'; base-uri 'self'; form-action 'none'; frame-src 'none'");
    // Hashes are appended, space-separated, after the existing script-src sources; the other
    // directives are left as they were.
    EXPECT_EQ(policy_with_script_hashes("default-src 'self'; script-src 'self'; object-src 'none'", {"'a'", "'b'"}),
              "default-src 'self'; script-src 'self' 'a' 'b'; object-src 'none'");
}

TEST(AssetBuild, HashesScriptsAsSourceExpressions) {
    // Each expression is a quoted 'sha256-' followed by the base64 digest; even empty input yields
    // a full expression.
    EXPECT_EQ(sha256_source_expression("alert(1)"), "'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");
    EXPECT_EQ(sha256_source_expression(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(AssetBuild, FindsOnlyInlineScripts) {
    const std::string page =
        "<script type=\"module\" crossorigin src=\"/assets/index.js\"></script>"
        "<SCRIPT>alert(1)</SCRIPT>"
        "<script data-src=\"x\">let a = 1;</script>"
        "<scripts>not a script</scripts>"
        "<script\nsrc='/b.js'></script>";
    // Only script elements without a src attribute count. <SCRIPT> matches regardless of case,
    // data-src is not src, <scripts> is not a script, and a src after a newline is still seen.
    EXPECT_EQ(inline_scripts(page), (std::vector<std::string>{"alert(1)", "let a = 1;"}));
    EXPECT_TRUE(inline_scripts("<p>no scripts</p>").empty());
}

TEST(AssetBuild, CompressionRoundTripsEveryByte) {
    std::string bytes;
    // 7919 is odd, so the low byte runs through all 256 values every 256 steps, and 70000 bytes
    // exceed 65536.
    for (int i = 0; i < 70000; ++i) bytes += static_cast<char>((i * 7919) & 0xff);
    const auto compressed = brotli_compress(bytes);
    const AssetTable table({{"/f.bin", compressed.data(), compressed.size()}}, {}, {});
    const auto plain = table.get("/f.bin");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(std::string(plain->begin(), plain->end()), bytes);
    // Keys are case-sensitive here too.
    EXPECT_FALSE(table.get("/F.bin").has_value());
}

}  // namespace
