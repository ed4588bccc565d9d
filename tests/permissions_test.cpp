/*
 * Tests the gate that decides whether a bridge call may run: check_service_call against the table
 * permission_tables builds for a maker site, plus the URL-scope and file-scope predicates that
 * gate applies to arguments. A call passes when the check returns no answer. A refusal is an
 * answer with status 403 and a German text, which refusal() turns into a plain string so each case
 * is one comparison. call_of builds calls as the main window of the app origin sends them, and
 * tests change one field at a time to show which field the gate rejects.
 */
#include <string>

#include <gtest/gtest.h>

#include "config/permission_tables.h"
#include "platform/permissions.h"
#include "platform/scopes.h"

namespace {

using pellavo::bridge::Call;
using pellavo::bridge::Json;

// The maker site handed both to permission_tables and to url_in_scope; by the UrlScope cases,
// https links pass only for exactly this host.
constexpr const char* maker = "pellavo.example";

Call call_of(std::string name, Json args = Json::object()) {
    return Call{std::move(name), std::move(args), {}, "main", "app://localhost"};
}

// Returns "" when the call is let through and the refusal text otherwise; the status check sits
// here so every refusal in every test must also be a 403.
std::string refusal(const Call& call) {
    const auto table = pellavo::config::permission_tables(maker);
    const auto answer = pellavo::check_service_call(table, call);
    if (!answer) return "";
    EXPECT_EQ(answer->status, 403);
    return answer->error;
}

// The table is an exact list: commands of the same plugin not in it are refused, and so are a
// changed letter case and a trailing space, so names are compared byte for byte with no
// normalising.
TEST(PermissionCheck, LetsThroughExactlyTheCommandsOfTheTable) {
    for (const char* allowed : {"plugin:fs|read_file", "plugin:fs|write_text_file", "plugin:dialog|save",
                                "plugin:dialog|message", "plugin:event|listen", "plugin:window|destroy",
                                "plugin:window|inner_size", "plugin:app|version", "plugin:process|restart",
                                "plugin:updater|download_and_install", "plugin:menu|set_as_app_menu"}) {
        EXPECT_EQ(refusal(call_of(allowed)), "") << allowed;
    }
    for (const char* refused : {"plugin:window|close", "plugin:window|hide", "plugin:window|set_title",
                                "plugin:window|set_size", "plugin:dialog|confirm", "plugin:dialog|ask",
                                "plugin:fs|scope-app-index", "plugin:fs|scope-app-recursive", "plugin:shell|execute",
                                "plugin:fs|READ_FILE", "plugin:fs|read_file ", "plugin:opener|open_path"}) {
        // The refusal quotes the command exactly as sent, trailing space included, inside German
        // quotation marks.
        EXPECT_EQ(refusal(call_of(refused)), std::string("Befehl „") + refused + "“ ist nicht erlaubt.") << refused;
    }
}

// Window label and origin must both match exactly. An empty label, another label, an empty or
// "null" origin, a host that only starts with the app host, and an upper-case scheme all get the
// same text as an unknown command.
TEST(PermissionCheck, RefusesOtherWindowsAndOrigins) {
    Call call = call_of("plugin:app|version");
    call.window_label = "";
    EXPECT_EQ(refusal(call), "Befehl „plugin:app|version“ ist nicht erlaubt.");
    call.window_label = "other";
    EXPECT_NE(refusal(call), "");
    for (const char* origin : {"", "null", "https://evil.example", "app://localhost.evil", "APP://LOCALHOST"}) {
        call = call_of("plugin:app|version");
        call.origin = origin;
        EXPECT_EQ(refusal(call), "Befehl „plugin:app|version“ ist nicht erlaubt.") << origin;
    }
}

// open_url is judged by its "url" argument against the URL scope: a mailto link with query
// parameters passes, a tel link is refused with a text that names the link.
TEST(PermissionCheck, AppliesTheUrlScopeToOpenUrl) {
    EXPECT_EQ(refusal(call_of("plugin:opener|open_url", {{"url", "mailto:a@b.example?bcc=c@d.example"}})), "");
    EXPECT_EQ(refusal(call_of("plugin:opener|open_url", {{"url", "tel:+4930123"}})),
              "Der Link „tel:+4930123“ darf nicht geöffnet werden.");
}

// Every path argument of an fs command is checked, whichever argument it is: copy_file is refused
// over toPath, rename over oldPath, and the text quotes the path that left the data folder.
TEST(PermissionCheck, AppliesTheFileScopeToEveryPathOfAnFsCommand) {
    EXPECT_EQ(refusal(call_of("plugin:fs|rename", {{"oldPath", "data.json.tmp"}, {"newPath", "data.json"}})), "");
    EXPECT_EQ(refusal(call_of("plugin:fs|copy_file", {{"fromPath", "data.json"}, {"toPath", "../x"}})),
              "Zugriff verweigert: „../x“ liegt nicht im Datenordner.");
    EXPECT_EQ(refusal(call_of("plugin:fs|rename", {{"oldPath", "/etc/passwd"}, {"newPath", "a"}})),
              "Zugriff verweigert: „/etc/passwd“ liegt nicht im Datenordner.");
    // A path of another service is no file-scope matter.
    EXPECT_EQ(refusal(call_of("plugin:dialog|save", {{"path", "/tmp"}})), "");
}

TEST(UrlScope, ParsesTheUrl) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Scheme and host compare without regard to case, and the explicit default port 443 counts as
    // the host. Refused: a longer host ending elsewhere, any user part before the host even when
    // the host matches, the maker name only in the path or query, another port, a trailing dot,
    // plain http, other schemes, a bare host and an https URL with no host.
    const Case cases[] = {
        {"mailto:anna@example.org", true},
        {"MAILTO:anna@example.org", true},
        {"mailto:?bcc=a@x.example,b@y.example&subject=Hallo", true},
        {"https://pellavo.example", true},
        {"https://pellavo.example/", true},
        {"https://Pellavo.Example/download?v=1#x", true},
        {"https://pellavo.example:443/", true},
        {"https://pellavo.example.evil.example/", false},
        {"https://x@evil.example/", false},
        {"https://x@pellavo.example/", false},
        {"https://pellavo.example:pw@evil.example/", false},
        {"https://evil.example/pellavo.example", false},
        {"https://evil.example?https://pellavo.example", false},
        {"https://pellavo.example:8443/", false},
        {"https://pellavo.example.", false},
        {"http://pellavo.example/", false},
        {"tel:+4930123", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"pellavo.example", false},
        {"", false},
        {"https://", false},
    };
    // The second argument is the maker site; each case reports its URL on failure.
    for (const auto& c : cases) EXPECT_EQ(pellavo::url_in_scope(c.url, maker), c.allowed) << c.url;
}

// With an empty maker site no https URL can match, so only mailto links remain open.
TEST(UrlScope, AllowsOnlyMailtoWithoutAMakerSite) {
    EXPECT_TRUE(pellavo::url_in_scope("mailto:a@b.example", ""));
    EXPECT_FALSE(pellavo::url_in_scope("https://pellavo.example/", ""));
    EXPECT_FALSE(pellavo::url_in_scope("https:///", ""));
}

TEST(FileScope, ConfinesPathsToTheDataFolder) {
    struct Case {
        std::string path;
        bool allowed;
    };
    // Paths are judged lexically: ".." is allowed as long as the walk never climbs above the data
    // folder, so "a/b/../../c" stays inside while "a/../../b" leaves it. Empty and "." mean the
    // folder itself, "..." is an ordinary name, and percent sequences are never decoded. Absolute
    // paths are refused.
    const Case cases[] = {
        {"", true},
        {".", true},
        {"data.json", true},
        {"backups/auto-2024-01-01.json", true},
        {"avatars/../data.json", true},
        {"a/b/../../c", true},
        {"./backups/", true},
        {"%2e%2e/%2e%2e/etc/passwd", true},  // a literal name, never percent-decoded
        {"..%2fx", true},
        {"...", true},
        {"..", false},
        {"../com.tessaron.app/data.json", false},
        {"avatars/../../x", false},
        {"a/../../b", false},
        {"/etc/passwd", false},
        {"//etc", false},
        {std::string("data.json\0.png", 14), false},
    };
    for (const auto& c : cases) EXPECT_EQ(pellavo::path_in_file_scope(c.path), c.allowed) << c.path;
}

}  // namespace
