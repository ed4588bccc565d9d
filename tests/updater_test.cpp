/*
 * Tests the updater from its parts up: semantic version parsing and precedence, the manifest
 * parser, minisign signature checks against fixed key and signature files, the check that a signed
 * comment names the offered version and file, and the download file written beside the program and
 * renamed over it. Then UpdaterService is driven through its bridge commands against a local
 * libsoup server, with packages signed by a fresh libsodium key pair. call() runs GLib's main loop
 * until each command answers, and tests inspect the program file and the folder's entries
 * afterwards to show that a failure replaced nothing and left nothing behind.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include <glib.h>
#include <gtest/gtest.h>
#include <libsoup/soup.h>
#include <sodium.h>

#include "platform/updater/install.h"
#include "platform/updater/manifest.h"
#include "platform/updater/minisign.h"
#include "platform/updater/semver.h"
#include "platform/updater/signed_release.h"
#include "platform/updater/updater_service.h"
#include "tests/result_check.h"
#include "tests/scratch_folder.h"

namespace {

using namespace pellavo::updater;
using pellavo::bridge::Answer;
using pellavo::bridge::Json;

// Key and signature files reach the updater base64-encoded, as the settings carry them; TestSigner
// also uses this for the lines inside those files.
std::string base64(std::string_view text) {
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(text.data()), text.size());
    std::string out = encoded;
    g_free(encoded);
    return out;
}

// Packages are handed to the updater as byte vectors; this copies the characters unchanged.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// --- versions ----------------------------------------------------------------

TEST(Versions, OrderByPrecedence) {
    // Each is lower than the next.
    const char* ascending[] = {"0.9.9",         "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta",
                               "1.0.0-beta.2",  "1.0.0-beta.11", "1.0.0-rc.1",   "1.0.0",            "1.0.1",
                               "1.9.0",         "1.10.0",        "1.41.0",       "v1.42.0",          "2.0.0",
                               "18446744073709551615.0.0"};
    // Each neighbouring pair is compared both ways, so the list checks a strict order: a
    // pre-release sorts below its release, numeric identifiers compare as numbers (beta.2 below
    // beta.11), a numeric identifier sorts below an alphanumeric one, a leading lower-case "v" is
    // accepted and the largest 64-bit value still parses.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const auto lower = parse_version(ascending[i]);
        const auto higher = parse_version(ascending[i + 1]);
        ASSERT_TRUE(lower && higher) << ascending[i] << " / " << ascending[i + 1];
        EXPECT_LT(compare_versions(*lower, *higher), 0) << ascending[i] << " < " << ascending[i + 1];
        EXPECT_GT(compare_versions(*higher, *lower), 0) << ascending[i + 1] << " > " << ascending[i];
    }
    // Build metadata after "+" takes no part in precedence.
    EXPECT_EQ(compare_versions(*parse_version("1.41.0+build.7"), *parse_version("1.41.0")), 0);
}

TEST(Versions, RejectWhatIsNoSemanticVersion) {
    // Refused: fewer or more than three parts, leading zeros in numbers and in numeric pre-release
    // identifiers, an empty pre-release, build or identifier, non-ASCII, surrounding spaces, a
    // capital "V", a non-number and a major part one past the 64-bit maximum.
    for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.02.3", "1.2.3-", "1.2.3-01", "1.2.3-a..b", "1.2.3+",
                             "1.2.3-ä", " 1.2.3", "1.2.3 ", "V1.2.3", "1.2.x", "18446744073709551616.0.0"}) {
        EXPECT_FALSE(parse_version(text)) << text;
    }
}

// --- manifest ------------------------------------------------------------------

TEST(Manifest, ReadsVersionNotesDateAndThisPlatformsPackage) {
    const std::string text = R"({
        "version": "1.42.0", "notes": "Neu: Gruppen", "pub_date": "2025-03-01T12:00:00Z",
        "platforms": {
            "linux-x86_64": {"url": "https://example.org/p-x86", "signature": "c2ln"},
            "linux-aarch64": {"url": "https://example.org/p-arm", "signature": "c2lnMg=="}
        }})";
    // The package is chosen by the platform key given here, so the aarch64 entry is returned.
    const auto manifest = parse_manifest(text, "linux-aarch64");
    ASSERT_TRUE(manifest) << manifest.error();
    EXPECT_EQ(manifest.value().version_text, "1.42.0");
    EXPECT_EQ(manifest.value().notes, "Neu: Gruppen");
    EXPECT_EQ(manifest.value().pub_date, "2025-03-01T12:00:00Z");
    ASSERT_TRUE(manifest.value().package);
    EXPECT_EQ(manifest.value().package->url, "https://example.org/p-arm");
    EXPECT_EQ(manifest.value().package->signature, "c2lnMg==");
    // raw keeps the whole parsed document, including the platforms not chosen.
    EXPECT_EQ(manifest.value().raw, Json::parse(text));

    // A platform missing from "platforms" is no error: the manifest parses and only package is
    // empty.
    const auto elsewhere = parse_manifest(text, "linux-riscv64");
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(value_of(elsewhere).package);
}

TEST(Manifest, RefusesMalformedOnes) {
    const std::string prefix = "Die Update-Beschreibung ist ungültig: ";
    // Every refusal shares the prefix and names the first fault found; an empty signature counts
    // as missing.
    const std::pair<const char*, const char*> cases[] = {
        {"<html>", "kein JSON"},
        {"[1]", "kein Objekt"},
        {R"({"platforms": {}})", "„version“ fehlt"},
        {R"({"version": "neu", "platforms": {}})", "„neu“ ist keine Versionsnummer"},
        {R"({"version": "1.42.0", "notes": 3, "platforms": {}})", "„notes“ ist kein Text"},
        {R"({"version": "1.42.0"})", "„platforms“ fehlt"},
        {R"({"version": "1.42.0", "platforms": {"p": {"signature": "s"}}})", "„platforms.p“ hat keine „url“"},
        {R"({"version": "1.42.0", "platforms": {"p": {"url": "https://x", "signature": ""}}})", "„platforms.p“ hat keine „signature“"},
    };
    for (const auto& [text, why] : cases) {
        const auto manifest = parse_manifest(text, "p");
        ASSERT_FALSE(manifest) << text;
        EXPECT_EQ(manifest.error(), prefix + why) << text;
    }
}

TEST(Manifest, RefusesOneNestedBeyondTheLimit) {
    // The manifest object is one level; "extra" holds the rest.
    const auto manifest_nested = [](std::size_t depth, bool objects) {
        std::string extra;
        for (std::size_t i = 1; i < depth; ++i) extra += objects ? R"({"k":)" : "[";
        extra += "1";
        for (std::size_t i = 1; i < depth; ++i) extra += objects ? "}" : "]";
        return R"({"version": "1.42.0", "platforms": {}, "extra": )" + extra + "}";
    };
    for (const bool objects : {false, true}) {
        SCOPED_TRACE(objects ? "objects" : "arrays");
        EXPECT_TRUE(parse_manifest(manifest_nested(64, objects), "p"));
        // 100000 levels must be refused with the same message rather than fail some other way.
        for (const std::size_t depth : {65, 100000}) {
            const auto manifest = parse_manifest(manifest_nested(depth, objects), "p");
            ASSERT_FALSE(manifest) << depth;
            EXPECT_EQ(manifest.error(), "Die Update-Beschreibung ist ungültig: zu tief verschachtelt") << depth;
        }
    }
}

// --- signatures ------------------------------------------------------------------

// Made with the minisign tool: two key pairs, and "new program 1.42.0\n"
// signed with the first (prehashed and legacy) and the second.
const std::string kPackage = "new program 1.42.0\n";
const std::string kGoodKey =
    "untrusted comment: minisign public key 66C857499C25A95B\n"
    "RWRbqSWcSVfIZtyY9sujfivX0/Ph7xDKKPHuvrZ2lBk/9iZtiVoNHKLL\n";
const std::string kOtherKey =
    "untrusted comment: minisign public key F80D8CA1D9C3B7A2\n"
    "RWSit8PZoYwN+I7RT9gbNKg2Kj0PJxH+jcf9RNYaaqbfQDlrc+RWTYR3\n";
const std::string kSignature =
    "untrusted comment: signature from minisign secret key\n"
    "RURbqSWcSVfIZqzaFCmv0Wxy0dnGJgalOOm8SEKgklz8D/5BZD1yPxg/ABPUbvLlaUGHhn7KHFQLj9GpRxU8/IsyJu2EP2W7kQk=\n"
    "trusted comment: pellavo 1.42.0\n"
    "XqwNybsHwohjH9KGpQ1YQkIDK2j6NUhZmx6djjG3zIJ31KE1egrJg5x+HOYHr0jOR9gxhTzBRgGUsRz4AEc8Dg==\n";
const std::string kLegacySignature =
    "untrusted comment: signature from minisign secret key\n"
    "RWRbqSWcSVfIZrcmn5vOrNUioLiXgNY1kU52LgXB4gTbw7npbFSkD2eIO3Prpfdaa9VmgHsgpPOZknmYi3AFOjbfbloxxBWjtwE=\n"
    "trusted comment: legacy\n"
    "JMjb1fL+ARBagwaleLYXapTC7p8hGF2FxaJ1MBqg0XapYaKUasYMJenwOoZLa1hsyvISpqHsoRVI1jNmpI39DQ==\n";
const std::string kOtherSignature =
    "untrusted comment: signature from minisign secret key\n"
    "RUSit8PZoYwN+MywCiXl6dOtkQBlQ0zOu7qnF/4TGLwGxqJ9/xY8gaOjhAw8fce9IECsz9rN/cQZgNgac8Wjw76rKGHCUYCX9gs=\n"
    "trusted comment: timestamp:1797389841\tfile:package.bin\thashed\n"
    "HIyn+1NWUIVUWqAm+k4ZdcupVAgmThRuLssHpkNA6fP02Rg8i72LyDMry+3K/Bd1LiTA3Z5gBK6V+e2Xm2WwAQ==\n";

// The three texts verify_signature gives: invalid for a signature or trusted comment that does not
// match, foreign key when the key ids differ, unreadable when the signature cannot be parsed.
const std::string kInvalid = "Die Signatur des Updates ist ungültig.";
const std::string kForeignKey = "Das Update ist mit einem fremden Schlüssel signiert.";
const std::string kUnreadable = "Die Signatur des Updates ist unlesbar.";

TEST(Signature, AcceptsOnlyTheUntouchedPackageFromTheConfiguredKey) {
    const auto good = parse_public_key(base64(kGoodKey));
    const auto other = parse_public_key(base64(kOtherKey));
    ASSERT_TRUE(good && other);
    // The other key's bytes under the good key's id: the id alone proves nothing.
    PublicKey impostor = value_of(good);
    impostor.key = value_of(other).key;

    std::string tampered_comment = kSignature;
    // Changes only the trusted comment; since the comment is signed too, the case must come out
    // invalid.
    tampered_comment.replace(tampered_comment.find("1.42.0"), 6, "9.99.9");

    struct Case {
        const char* what;
        std::string data;
        std::string signature;
        PublicKey key;
        std::optional<std::string> answer;
    };
    const Case cases[] = {
        {"good", kPackage, kSignature, value_of(good), std::nullopt},
        {"good, legacy form", kPackage, kLegacySignature, value_of(good), std::nullopt},
        {"changed package", "new program 1.42.1\n", kSignature, value_of(good), kInvalid},
        {"changed package, legacy form", kPackage + " ", kLegacySignature, value_of(good), kInvalid},
        {"changed trusted comment", kPackage, tampered_comment, value_of(good), kInvalid},
        {"signed by another key", kPackage, kOtherSignature, value_of(good), kForeignKey},
        {"wrong key with the right id", kPackage, kSignature, impostor, kInvalid},
        {"the other key's own package", kPackage, kOtherSignature, value_of(other), std::nullopt},
        {"no signature file", kPackage, "untrusted comment: x\n", value_of(good), kUnreadable},
    };
    ScratchFolder dir;
    for (const Case& c : cases) {
        // No answer means verified; otherwise the answer is one of the three texts above.
        EXPECT_EQ(verify_signature(bytes(c.data), base64(c.signature), c.key), c.answer) << c.what;
        // The same from a file, as a download is checked.
        const auto signature = read_signature(base64(c.signature));
        // The file route takes an already read signature, so only cases whose signature parses and
        // whose trusted comment passes verify_trusted_comment are run again from a file.
        if (!signature || verify_trusted_comment(value_of(signature), c.key)) continue;
        write_text(dir / "package", c.data);
        // UniqueFd closes the descriptor at the end of each iteration.
        const pellavo::fs::UniqueFd file(::open((dir / "package").c_str(), O_RDONLY | O_CLOEXEC));
        EXPECT_EQ(verify_file(file.get(), value_of(signature), c.key), c.answer) << c.what << " (file)";
    }
    // A signature argument that is not base64 at all is reported as unreadable.
    EXPECT_EQ(verify_signature(bytes(kPackage), "not base64!", value_of(good)), kUnreadable);
}

TEST(Signature, RefusesAMalformedPublicKey) {
    // Refused: empty input, input that is not base64, a key line without its comment line, and a
    // file whose key line is cut short.
    for (const std::string& encoded : {std::string(), std::string("%%%"), base64("RWRbqSWcSVfIZtyY9sujfivX0/Ph7xDKKPHuvrZ2lBk/9iZtiVoNHKLL"),
                                       base64("untrusted comment: k\nRWRbqSWcSVfI\n")}) {
        EXPECT_FALSE(parse_public_key(encoded)) << encoded;
    }
}

// --- the signed release ------------------------------------------------------------

TEST(SignedRelease, OnlyTheOfferedNewerVersionAndItsFilePass) {
    const Version offered = *parse_version("1.42.0");
    const Version running = *parse_version("1.41.0");
    const std::string url = "https://example.org/releases/pellavo-1.42.0-linux-x86_64?sig=1";
    // The signed comment a release carries: the version and the package's file name after fixed
    // labels, separated by spaces.
    EXPECT_EQ(release_comment("1.42.0", "pellavo-1.42.0-linux-x86_64"), "pellavo-update version:1.42.0 file:pellavo-1.42.0-linux-x86_64");
    struct Case {
        std::string comment;
        Version offered;
        std::optional<std::string> answer;
    };
    // The signed version must equal the offered one as text, so "1.42.0+rebuild" is refused though
    // it has the same precedence. The offered version must be newer than the running one. The file
    // name must equal the last segment of the URL. A comment lacking either field, or with a file
    // name holding a space, gets one common refusal.
    const Case cases[] = {
        {release_comment("1.42.0", "pellavo-1.42.0-linux-x86_64"), offered, std::nullopt},
        {release_comment("1.40.0", "pellavo-1.42.0-linux-x86_64"), offered,
         "Das Update ist als Version 1.40.0 signiert, angeboten wird 1.42.0."},
        {release_comment("1.43.0", "pellavo-1.42.0-linux-x86_64"), offered,
         "Das Update ist als Version 1.43.0 signiert, angeboten wird 1.42.0."},
        {release_comment("1.42.0+rebuild", "pellavo-1.42.0-linux-x86_64"), offered,
         "Das Update ist als Version 1.42.0+rebuild signiert, angeboten wird 1.42.0."},
        {release_comment("1.41.0", "pellavo-1.42.0-linux-x86_64"), running,
         "Das Update ist nicht neuer als die laufende Version 1.41.0."},
        {release_comment("1.42.0", "pellavo-1.42.0-linux-aarch64"), offered,
         "Das Update ist für die Datei „pellavo-1.42.0-linux-aarch64“ signiert, geladen wird „pellavo-1.42.0-linux-x86_64“."},
        {"timestamp:1797389841\tfile:pellavo-1.42.0-linux-x86_64\thashed", offered, "Die Signatur des Updates nennt keine Version und Datei."},
        {"pellavo-update version:1.42.0", offered, "Die Signatur des Updates nennt keine Version und Datei."},
        {"pellavo-update version:1.42.0 file:a b", offered, "Die Signatur des Updates nennt keine Version und Datei."},
    };
    // The URL carries a query; "?sig=1" is no part of the file name compared with the comment.
    for (const Case& c : cases) EXPECT_EQ(refuse_signed_release(c.comment, c.offered, url, running), c.answer) << c.comment;
    // The file name is the last path segment with its percent escapes decoded.
    EXPECT_EQ(package_file_name("https://example.org/a/pellavo%201.42.0"), "pellavo 1.42.0");
}

// --- installing ------------------------------------------------------------------

std::size_t entries_in(const std::filesystem::path& folder) {
    // Counts every entry in the folder, so a leftover temporary file shows as one more.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(Install, ReplacesTheFileInOneStepAndKeepsItsBits) {
    ScratchFolder dir;
    const auto target = dir / "pellavo";
    write_text(target, "old program, a little longer");
    ::chmod(target.c_str(), 0750);
    auto file = DownloadFile::create_beside(target.string());
    ASSERT_TRUE(file) << file.error();
    EXPECT_EQ(file.value().append(bytes("new ")), std::nullopt);
    EXPECT_EQ(file.value().append(bytes("program")), std::nullopt);
    // While appending, the target stays untouched and the download is a second file beside it.
    EXPECT_EQ(read_text(target), "old program, a little longer");  // untouched until placed
    EXPECT_EQ(entries_in(dir.path()), 2u);
    // place() puts the download over the target; the target's mode 0750 carries over and the
    // temporary entry is gone.
    EXPECT_EQ(file.value().place(), std::nullopt);
    EXPECT_EQ(read_text(target), "new program");
    EXPECT_EQ(permission_bits(target), 0750u);
    EXPECT_EQ(entries_in(dir.path()), 1u);  // no temporary file left
}

TEST(Install, LeavesTheTargetAloneWhenItCannotBeReplaced) {
    ScratchFolder dir;
    std::filesystem::create_directory(dir / "folder");
    // When the target is a folder or its parent is missing, create_beside fails with the system's
    // error text appended, and nothing is created in that folder.
    EXPECT_EQ(DownloadFile::create_beside((dir / "folder").string()).error(),
              "Das Update konnte nicht installiert werden: Is a directory (os error 21)");
    EXPECT_EQ(DownloadFile::create_beside((dir / "missing/pellavo").string()).error(),
              "Das Update konnte nicht installiert werden: No such file or directory (os error 2)");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));

    write_text(dir / "pellavo", "old program");
    {
        // A DownloadFile destroyed without place() removes its file and leaves the target as it
        // was.
        auto abandoned = DownloadFile::create_beside((dir / "pellavo").string());
        ASSERT_TRUE(abandoned);
        EXPECT_EQ(abandoned.value().append(bytes("half a prog")), std::nullopt);
    }
    EXPECT_EQ(read_text(dir / "pellavo"), "old program");
    EXPECT_EQ(entries_in(dir.path()), 2u);  // the folder and the program: the unfinished download went
}

// Only regular files named as this target's downloads, a dot, the target name, ".update-" and six
// characters, are removed. A symbolic link or pipe with such a name, a longer suffix, another
// program's prefix and a name without the leading dot are kept, and so is the download still held
// by a live DownloadFile, which can still be placed afterwards.
TEST(Install, AStartRemovesTheDownloadsThatWereCutOffAndKeepsOneUnderWay) {
    ScratchFolder dir;
    const auto target = dir / "pellavo";
    write_text(target, "program");
    write_text(dir / ".pellavo.update-a1B2c3", "cut off");
    write_text(dir / ".pellavo.update-Zz9yx8", "cut off too");
    write_text(dir / "outside", "x");
    std::filesystem::create_symlink(dir / "outside", dir / ".pellavo.update-link00");
    ASSERT_EQ(::mkfifo((dir / ".pellavo.update-pipe00").c_str(), 0600), 0);
    write_text(dir / ".pellavo.update-longer1", "not one of ours");
    write_text(dir / ".other.update-a1B2c3", "another program's");
    write_text(dir / "notes.update-a1B2c3", "the user's");
    auto running = DownloadFile::create_beside(target.string());  // another program's download
    ASSERT_TRUE(running);
    ASSERT_EQ(running.value().append(bytes("new program")), std::nullopt);

    remove_interrupted_downloads(target.string());

    EXPECT_FALSE(std::filesystem::exists(dir / ".pellavo.update-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(dir / ".pellavo.update-Zz9yx8"));
    for (const char* kept : {".pellavo.update-link00", ".pellavo.update-pipe00", ".pellavo.update-longer1",
                             ".other.update-a1B2c3", "notes.update-a1B2c3", "outside"}) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / kept))) << kept;
    }
    EXPECT_EQ(running.value().place(), std::nullopt);
    EXPECT_EQ(read_text(target), "new program");
}

// --- the service, against a local server -------------------------------------------

// A key pair of the test's own, writing the minisign formats.
struct TestSigner {
    std::uint8_t public_key[crypto_sign_PUBLICKEYBYTES];
    std::uint8_t secret_key[crypto_sign_SECRETKEYBYTES];
    std::uint8_t key_id[8];

    TestSigner() {
        // sodium_init gives 0 on first use and 1 when already initialised, both fine here; only -1
        // is a failure.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(public_key, secret_key);
        randombytes_buf(key_id, sizeof key_id);
    }

    static std::string b64(const std::uint8_t* data, std::size_t size) {
        return base64(std::string_view(reinterpret_cast<const char*>(data), size));
    }

    // Base64 of the public-key file, as the settings carry it.
    std::string pubkey() const {
        // The key line is the "Ed" tag, the 8-byte id and the 32-byte key, base64-encoded; the
        // file wraps it under an untrusted comment and is base64-encoded once more.
        std::string line = "Ed";
        line.append(reinterpret_cast<const char*>(key_id), 8);
        line.append(reinterpret_cast<const char*>(public_key), sizeof public_key);
        return base64("untrusted comment: test key\n" + base64(line) + "\n");
    }

    // Base64 of the prehashed ".minisig" file for `data`.
    std::string sign(std::string_view data, const std::string& comment = "timestamp:0") const {
        // The prehashed form signs a 64-byte BLAKE2b digest of the data instead of the data
        // itself; the "ED" tag in the signature line marks that form.
        std::uint8_t digest[crypto_generichash_BYTES_MAX];
        crypto_generichash(digest, sizeof digest, reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), nullptr, 0);
        std::uint8_t signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, digest, sizeof digest, secret_key);
        // The second signature covers the first signature's bytes followed by the trusted comment,
        // which binds the comment to this signature.
        std::string global_input(reinterpret_cast<const char*>(signature), sizeof signature);
        global_input += comment;
        std::uint8_t global[crypto_sign_BYTES];
        crypto_sign_detached(global, nullptr, reinterpret_cast<const std::uint8_t*>(global_input.data()), global_input.size(),
                             secret_key);
        std::string line = "ED";
        line.append(reinterpret_cast<const char*>(key_id), 8);
        line.append(reinterpret_cast<const char*>(signature), sizeof signature);
        return base64("untrusted comment: test\n" + base64(line) + "\ntrusted comment: " + comment + "\n" +
                      b64(global, sizeof global) + "\n");
    }

    // Signed as a release names it: `version` and the file "pellavo-<version>".
    std::string sign_release(std::string_view data, const std::string& version) const {
        // The file name is the one publish() serves the package under, so the signed release
        // matches what the service downloads.
        return sign(data, release_comment(version, "pellavo-" + version));
    }
};

// Serves fixed answers on a loopback address (127.0.0.1 unless given).
class UpdateServer {
public:
    // One handler serves every path; listening on port 0 lets the system pick a free port.
    explicit UpdateServer(const char* address = nullptr) : server_(soup_server_new(nullptr, nullptr)) {
        soup_server_add_handler(server_, nullptr, &UpdateServer::serve, this, nullptr);
        GError* error = nullptr;
        if (address) {
            GSocketAddress* where = g_inet_socket_address_new_from_string(address, 0);
            EXPECT_TRUE(soup_server_listen(server_, where, static_cast<SoupServerListenOptions>(0), &error))
                << (error ? error->message : "");
            g_object_unref(where);
        } else {
            // IPv4 only, so the server is on 127.0.0.1.
            EXPECT_TRUE(soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) << (error ? error->message : "");
        }
        if (error) g_error_free(error);
        GSList* uris = soup_server_get_uris(server_);
        char* text = g_uri_to_string(static_cast<GUri*>(uris->data));
        url_ = text;
        // The trailing slash is cut so url("/x") does not give a double slash.
        if (url_.ends_with('/')) url_.pop_back();
        g_free(text);
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
    ~UpdateServer() {
        soup_server_disconnect(server_);
        g_object_unref(server_);
    }

    std::string url(const std::string& path) const { return url_ + path; }
    // `chunked`: sent without a length, as a stream of unknown size.
    void put(const std::string& path, std::string body, guint status = 200, bool chunked = false) {
        answers_[path] = {status, std::move(body), "", chunked};
    }
    void redirect(const std::string& path, const std::string& location, guint status = 302) {
        answers_[path] = {status, "", location, false};
    }
    // Counts include requests for paths with no answer, which got 404.
    int requests(const std::string& path) const { return counts_.contains(path) ? counts_.at(path) : 0; }
    int all_requests() const {
        int total = 0;
        for (const auto& [path, count] : counts_) total += count;
        return total;
    }

private:
    struct Answer {
        guint status;
        std::string body;
        std::string location;
        bool chunked;
    };

    // Every request is counted before it is answered. An unknown path gets 404. A chunked answer
    // streams its body without a length, everything else goes out with a Content-Length.
    static void serve(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer data) {
        auto* self = static_cast<UpdateServer*>(data);
        ++self->counts_[path];
        const auto found = self->answers_.find(path);
        if (found == self->answers_.end()) return soup_server_message_set_status(message, 404, nullptr);
        const Answer& answer = found->second;
        soup_server_message_set_status(message, answer.status, nullptr);
        SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
        if (!answer.location.empty()) soup_message_headers_replace(headers, "Location", answer.location.c_str());
        if (answer.chunked) {
            soup_message_headers_set_encoding(headers, SOUP_ENCODING_CHUNKED);
            SoupMessageBody* body = soup_server_message_get_response_body(message);
            // Appends the body in 16 KiB pieces: 200 KiB gives 12 full pieces and a last one of 8
            // KiB.
            for (std::size_t at = 0; at < answer.body.size(); at += 16 * 1024) {
                soup_message_body_append(body, SOUP_MEMORY_COPY, answer.body.data() + at, std::min<std::size_t>(16 * 1024, answer.body.size() - at));
            }
            soup_message_body_complete(body);
            return;
        }
        soup_server_message_set_response(message, "application/octet-stream", SOUP_MEMORY_COPY, answer.body.data(),
                                         answer.body.size());
    }

    SoupServer* server_;
    std::string url_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> counts_;
};

// Each test gets its own signer, server and folder, and a program file holding "old program" with
// mode 0755.
class UpdaterServiceTest : public ::testing::Test {
protected:
    TestSigner signer;
    UpdateServer server;
    ScratchFolder dir;
    const std::filesystem::path program = dir / "pellavo";
    std::vector<Json> events;

    void SetUp() override {
        write_text(program, "old program");
        ::chmod(program.c_str(), 0755);
    }

    // allow_loopback_http lets the plain http URLs of the local server through; the running
    // version 1.41.0 is the one offered releases must exceed.
    pellavo::UpdaterSettings settings() const {
        return {.endpoint = server.url("/update.json"),
                .pubkey = signer.pubkey(),
                .current_version = "1.41.0",
                .install_path = program.string(),
                .allow_loopback_http = true};
    }

    // Events go to the channel the command named; every test passes onEvent 7, so any other
    // channel fails.
    std::unique_ptr<pellavo::UpdaterService> make(pellavo::UpdaterSettings s) {
        return std::make_unique<pellavo::UpdaterService>(std::move(s), [this](std::uint32_t channel, Json message) {
            EXPECT_EQ(channel, 7u);
            events.push_back(std::move(message));
        });
    }

    // The package and the signature are given separately, so a test can publish a signature that
    // does not fit the package.
    void publish(const std::string& version, const std::string& package, const std::string& signature) {
        server.put("/pellavo-" + version, package);
        server.put("/update.json", Json{{"version", version},
                                        {"notes", "Neu"},
                                        {"pub_date", "2025-03-01T12:00:00Z"},
                                        {"platforms",
                                         {{current_platform(), {{"url", server.url("/pellavo-" + version)}, {"signature", signature}}}}}}
                                       .dump());
    }

    // Calls the command and runs the main loop until it is answered.
    static Answer call(pellavo::UpdaterService& service, std::string_view command, Json args = Json::object()) {
        // handle may answer at once; the loop only runs when it did not.
        std::optional<Answer> answer;
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        pellavo::bridge::Call c;
        c.name = "plugin:updater|" + std::string(command);
        c.args = std::move(args);
        service.handle(command, c, [&](Answer a) {
            EXPECT_FALSE(answer) << "answered twice";
            answer = std::move(a);
            g_main_loop_quit(loop);
        });
        if (!answer) {
            // A missing answer ends the loop after 20 seconds instead of hanging. The timeout is
            // removed only when an answer came, because a fired timeout has already removed itself
            // by returning G_SOURCE_REMOVE.
            const guint timeout = g_timeout_add_seconds(20, [](gpointer l) { return g_main_loop_quit(static_cast<GMainLoop*>(l)), G_SOURCE_REMOVE; }, loop);
            g_main_loop_run(loop);
            if (answer) g_source_remove(timeout);
        }
        g_main_loop_unref(loop);
        EXPECT_TRUE(answer) << "no answer";
        return answer.value_or(Answer::failure("no answer"));
    }
};

TEST_F(UpdaterServiceTest, AnswersNullWhenNothingNewerIsOffered) {
    auto service = make(settings());
    // Nothing newer: the same version, an older one, a pre-release of the running version and a
    // build variant of equal precedence all answer null.
    for (const char* version : {"1.41.0", "1.40.9", "1.41.0-rc.1", "1.41.0+rebuild"}) {
        publish(version, "p", signer.sign_release("p", version));
        const Answer answer = call(*service, "check");
        EXPECT_EQ(answer.kind, Answer::Kind::Json) << version << ": " << answer.error;
        EXPECT_EQ(answer.json, nullptr) << version;
    }
    // An empty 204 answer from the endpoint also means no update.
    server.put("/update.json", "", 204);
    EXPECT_EQ(call(*service, "check").json, nullptr);
}

TEST_F(UpdaterServiceTest, DownloadsVerifiesAndInstallsANewerVersion) {
    // Bytes follow i*31, so a lost or misordered chunk changes the content compared later.
    std::string package(200 * 1024, '\0');
    for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 31);
    publish("1.42.0", package, signer.sign_release(package, "1.42.0"));
    auto service = make(settings());

    const Answer check = call(*service, "check");
    ASSERT_EQ(check.kind, Answer::Kind::Json) << check.error;
    EXPECT_EQ(check.json["currentVersion"], "1.41.0");
    EXPECT_EQ(check.json["version"], "1.42.0");
    EXPECT_EQ(check.json["date"], "2025-03-01T12:00:00Z");
    EXPECT_EQ(check.json["body"], "Neu");
    EXPECT_EQ(check.json["rawJson"]["version"], "1.42.0");
    // The rid from check names the release that download_and_install fetches.
    ASSERT_TRUE(check.json["rid"].is_number_integer());

    const Answer installed = call(*service, "download_and_install", {{"rid", check.json["rid"]}, {"onEvent", 7}});
    ASSERT_EQ(installed.kind, Answer::Kind::Json) << installed.error;
    EXPECT_EQ(installed.json, nullptr);
    EXPECT_EQ(read_text(program), package);
    EXPECT_EQ(permission_bits(program), 0755u);

    // Events run Started with the full length, then Progress chunks, then Finished; the chunk
    // lengths must add up to the whole package.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), (Json{{"event", "Started"}, {"data", {{"contentLength", package.size()}}}}));
    EXPECT_EQ(events.back(), (Json{{"event", "Finished"}}));
    std::size_t received = 0;
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i]["event"], "Progress");
        received += events[i]["data"]["chunkLength"].get<std::size_t>();
    }
    EXPECT_EQ(received, package.size());
}

TEST_F(UpdaterServiceTest, NeverInstallsAPackageThatDoesNotVerify) {
    TestSigner stranger;
    struct Case {
        const char* what;
        std::string signature;
        std::string error;
    };
    const Case cases[] = {
        {"another key", stranger.sign_release("evil", "1.42.0"), "Update fehlgeschlagen: " + kForeignKey},
        {"signature of other data", signer.sign_release("good program", "1.42.0"), "Update fehlgeschlagen: " + kInvalid},
        {"no signature file", base64("garbage"), "Update fehlgeschlagen: " + kUnreadable},
    };
    // Each case gets a new service; after each failure the program is unchanged and the folder
    // holds only it, so the download was removed.
    for (const Case& c : cases) {
        publish("1.42.0", "evil", c.signature);
        auto service = make(settings());
        const Answer check = call(*service, "check");
        ASSERT_EQ(check.kind, Answer::Kind::Json) << c.what << ": " << check.error;
        const Answer answer = call(*service, "download_and_install", {{"rid", check.json["rid"]}, {"onEvent", 7}});
        EXPECT_EQ(answer.error, c.error) << c.what;
        EXPECT_EQ(read_text(program), "old program") << c.what;
        EXPECT_EQ(entries_in(dir.path()), 1u) << c.what;
    }
}

TEST_F(UpdaterServiceTest, RefusesASignedPackageOfferedAsAnotherReleaseBeforeLoadingIt) {
    const std::string package = "a validly signed program";
    struct Case {
        const char* what;
        std::string comment;
        std::string error;
    };
    const Case cases[] = {
        {"an older signed package", release_comment("1.40.0", "pellavo-1.42.0"),
         "Das Update ist als Version 1.40.0 signiert, angeboten wird 1.42.0."},
        {"another version", release_comment("1.43.0", "pellavo-1.42.0"), "Das Update ist als Version 1.43.0 signiert, angeboten wird 1.42.0."},
        {"another file", release_comment("1.42.0", "pellavo-1.42.0-linux-aarch64"),
         "Das Update ist für die Datei „pellavo-1.42.0-linux-aarch64“ signiert, geladen wird „pellavo-1.42.0“."},
        {"a comment without version", "timestamp:0\tfile:pellavo-1.42.0", "Die Signatur des Updates nennt keine Version und Datei."},
    };
    // Each signed comment names another release than offered, so the refusal must come from the
    // signature alone.
    for (const Case& c : cases) {
        publish("1.42.0", package, signer.sign(package, c.comment));
        auto service = make(settings());
        const Answer check = call(*service, "check");
        ASSERT_EQ(check.kind, Answer::Kind::Json) << c.what << ": " << check.error;
        const Answer answer = call(*service, "download_and_install", {{"rid", check.json["rid"]}, {"onEvent", 7}});
        EXPECT_EQ(answer.error, "Update fehlgeschlagen: " + c.error) << c.what;
        EXPECT_EQ(read_text(program), "old program") << c.what;
    }
    // The package path was never requested, so these refusals come before loading it.
    EXPECT_EQ(server.requests("/pellavo-1.42.0"), 0);
}

TEST_F(UpdaterServiceTest, RefusesAPackageAboveTheLimitAsItStreams) {
    const std::string package(200 * 1024, 'p');
    auto s = settings();
    s.package_limit = 64 * 1024;
    // The limit applies both with a Content-Length and without one, while streaming; reported
    // progress never passes 64 KiB and no download stays behind.
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "without a length" : "with its length");
        publish("1.42.0", package, signer.sign_release(package, "1.42.0"));
        server.put("/pellavo-1.42.0", package, 200, chunked);
        auto service = make(s);
        events.clear();
        const Answer check = call(*service, "check");
        const Answer answer = call(*service, "download_and_install", {{"rid", check.json["rid"]}, {"onEvent", 7}});
        EXPECT_EQ(answer.error, "Update fehlgeschlagen: Das Update ist größer als 64 KiB.");
        EXPECT_EQ(read_text(program), "old program");
        EXPECT_EQ(entries_in(dir.path()), 1u);  // no download left behind
        std::size_t received = 0;
        for (const Json& event : events) {
            if (event["event"] == "Progress") received += event["data"]["chunkLength"].get<std::size_t>();
        }
        EXPECT_LE(received, 64u * 1024);
    }
}

TEST_F(UpdaterServiceTest, ChecksEachRedirectBeforeFollowingIt) {
    UpdateServer elsewhere("127.0.0.2");  // loopback too, but not an address the test allows over HTTP
    const std::string plain = elsewhere.url("/evil");
    const std::string package = "new program";
    auto service = make(settings());

    server.redirect("/update.json", plain);
    // The redirect's target is judged before it is followed: the other server receives no request.
    EXPECT_EQ(call(*service, "check").error, "Update-Prüfung fehlgeschlagen: „" + plain + "“ ist keine HTTPS-Adresse.");

    // Redirects that stay allowed are followed, also relative ones.
    publish("1.42.0", package, signer.sign_release(package, "1.42.0"));
    server.put("/moved.json", Json{{"version", "1.42.0"},
                                   {"platforms", {{current_platform(), {{"url", server.url("/pellavo-1.42.0")},
                                                                        {"signature", signer.sign_release(package, "1.42.0")}}}}}}
                                  .dump());
    // A relative Location is resolved against the endpoint and then followed.
    server.redirect("/update.json", "/moved.json", 301);
    const Answer check = call(*service, "check");
    ASSERT_EQ(check.kind, Answer::Kind::Json) << check.error;

    // Redirects of the package download are checked the same way as those of the manifest.
    server.redirect("/pellavo-1.42.0", plain, 307);
    EXPECT_EQ(call(*service, "download_and_install", {{"rid", check.json["rid"]}, {"onEvent", 7}}).error,
              "Update fehlgeschlagen: „" + plain + "“ ist keine HTTPS-Adresse.");
    EXPECT_EQ(elsewhere.all_requests(), 0);  // no request ever left for the plain address
    EXPECT_EQ(read_text(program), "old program");

    // The same rid still works after the failed download, now redirected within the allowed
    // server.
    server.redirect("/pellavo-1.42.0", server.url("/files/pellavo-1.42.0"));
    server.put("/files/pellavo-1.42.0", package);
    const Answer installed = call(*service, "download_and_install", {{"rid", check.json["rid"]}, {"onEvent", 7}});
    EXPECT_EQ(installed.kind, Answer::Kind::Json) << installed.error;
    EXPECT_EQ(read_text(program), package);
}

TEST_F(UpdaterServiceTest, ReportsFailedChecksAndDownloads) {
    auto service = make(settings());
    // HTTP errors and an unparsable manifest come back with the check prefix and the cause.
    server.put("/update.json", "{}", 500);
    EXPECT_EQ(call(*service, "check").error, "Update-Prüfung fehlgeschlagen: HTTP 500");
    server.put("/update.json", "not json");
    EXPECT_EQ(call(*service, "check").error, "Update-Prüfung fehlgeschlagen: Die Update-Beschreibung ist ungültig: kein JSON");

    // A manifest with no entry for this platform fails the check and names the platform.
    server.put("/update.json", Json{{"version", "1.42.0"}, {"platforms", {{"linux-none", {{"url", "x"}, {"signature", "y"}}}}}}.dump());
    EXPECT_EQ(call(*service, "check").error, "Update-Prüfung fehlgeschlagen: kein Paket für " + current_platform());

    publish("1.42.0", "p", signer.sign_release("p", "1.42.0"));
    const Answer check = call(*service, "check");
    server.put("/pellavo-1.42.0", "gone", 404);
    EXPECT_EQ(call(*service, "download_and_install", {{"rid", check.json["rid"]}, {"onEvent", 7}}).error,
              "Update fehlgeschlagen: HTTP 404");
    // An unknown rid, a missing rid argument, a command not offered and an unknown command (status
    // 404) each fail differently, and none touches the program.
    EXPECT_EQ(call(*service, "download_and_install", {{"rid", 999}, {"onEvent", 7}}).error,
              "Update fehlgeschlagen: Dieses Update ist nicht bekannt.");
    EXPECT_EQ(call(*service, "download_and_install", {{"onEvent", 7}}).error, "Argument „rid“ fehlt oder ist ungültig.");
    EXPECT_EQ(call(*service, "download").error, "Befehl „plugin:updater|download“ wird nicht angeboten.");
    EXPECT_EQ(call(*service, "frobnicate").status, 404);
    EXPECT_EQ(read_text(program), "old program");
}

TEST_F(UpdaterServiceTest, InsistsOnHttpsUnlessATestAllowsLoopback) {
    auto s = settings();
    s.allow_loopback_http = false;
    auto service = make(s);
    // Without the loopback allowance the http endpoint is refused before any request is sent.
    EXPECT_EQ(call(*service, "check").error,
              "Update-Prüfung fehlgeschlagen: „" + server.url("/update.json") + "“ ist keine HTTPS-Adresse.");
    EXPECT_EQ(server.requests("/update.json"), 0);

    // Allowed for the manifest, the package must still be on the loopback.
    publish("1.42.0", "p", signer.sign_release("p", "1.42.0"));
    server.put("/update.json", Json{{"version", "1.42.0"},
                                    {"platforms", {{current_platform(), {{"url", "http://example.org/p"}, {"signature", "x"}}}}}}
                                   .dump());
    auto allowed = make(settings());
    // With the allowance the manifest loads, but a package URL on plain http to a host off the
    // loopback still fails the check.
    EXPECT_EQ(call(*allowed, "check").error, "Update-Prüfung fehlgeschlagen: „http://example.org/p“ ist keine HTTPS-Adresse.");
}

TEST_F(UpdaterServiceTest, WithoutEndpointOrKeyAnswersNullAndSaysSoOnce) {
    pellavo::UpdaterSettings without_endpoint;
    without_endpoint.current_version = "1.41.0";
    pellavo::UpdaterSettings without_key = without_endpoint;
    without_key.endpoint = server.url("/update.json");
    // A missing endpoint or missing key makes check answer null, log one line for two checks and
    // send no request.
    for (const auto& s : {without_endpoint, without_key}) {
        auto service = make(s);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(call(*service, "check").json, nullptr);
        EXPECT_EQ(call(*service, "check").json, nullptr);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "[updater] Kein Update-Endpunkt oder Schlüssel eingerichtet; es wird nicht nach Updates gesucht.\n");
    }
    EXPECT_EQ(server.requests("/update.json"), 0);
}

}  // namespace
