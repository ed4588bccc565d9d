#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/permission_tables.h"
#include "platform/bridge/ipc_request.h"
#include "platform/bridge/router.h"
#include "platform/gobject_ptr.h"
#include "platform/shell/event_listeners.h"

namespace {

using namespace pellavo;
using bridge::Answer;
using bridge::Call;
using bridge::Json;

bridge::IpcRequest request(std::string uri, std::string body = "", std::string method = "POST",
                           std::string origin = "app://localhost") {
    return {std::move(method), std::move(uri), std::move(origin), std::vector<std::uint8_t>(body.begin(), body.end()),
            "main"};
}

TEST(DecodeRequest, ReadsJsonCallsAndByteCalls) {
    // The path "plugin%3Afs%7Cexists" decodes to "plugin:fs|exists", the body becomes the args
    // object, and the request's window label carries over to the call.
    auto json_call = bridge::decode_request(request("ipc://localhost/plugin%3Afs%7Cexists", R"({"path":"a b"})"),
                                            "app://localhost");
    ASSERT_TRUE(std::holds_alternative<Call>(json_call));
    EXPECT_EQ(std::get<Call>(json_call).name, "plugin:fs|exists");
    EXPECT_EQ(std::get<Call>(json_call).args, Json({{"path", "a b"}}));
    EXPECT_EQ(std::get<Call>(json_call).window_label, "main");

    // With an empty body the args become an empty object, not null.
    auto empty = bridge::decode_request(request("ipc://localhost/write_export"), "app://localhost");
    ASSERT_TRUE(std::holds_alternative<Call>(empty));
    EXPECT_EQ(std::get<Call>(empty).args, Json::object());

    // Not JSON at all: when args come from the query, the body is kept verbatim as bytes. The
    // explicit length 11 keeps the leading NUL in the string.
    const std::string bytes("\0\xff{not json", 11);
    // The query's args decode once to {"path":"%41.bin"}: "%2541" becomes "%41" and is not decoded
    // a second time.
    auto byte_call = bridge::decode_request(
        request("ipc://localhost/plugin%3Afs%7Cwrite_file?args=%7B%22path%22%3A%22%2541.bin%22%7D", bytes),
        "app://localhost");
    ASSERT_TRUE(std::holds_alternative<Call>(byte_call));
    // Decoded once: the "%41" in the name stays as it was sent.
    EXPECT_EQ(std::get<Call>(byte_call).args, Json({{"path", "%41.bin"}}));
    ASSERT_TRUE(std::get<Call>(byte_call).body);
    EXPECT_EQ(*std::get<Call>(byte_call).body, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

TEST(DecodeRequest, RefusesWhatIsNotACallFromTheApp) {
    struct Case {
        bridge::IpcRequest request;
        int status;
        const char* error;
    };
    // A non-POST gets 405. A foreign or empty origin gets 403, worded like a refused command. Args
    // that are not an object, broken JSON or an array in the query get 400. An empty command, a
    // NUL in the name or a host other than localhost gets 404.
    const Case cases[] = {
        {request("ipc://localhost/write_export", "{}", "GET"), 405, "Nur POST ist erlaubt."},
        {request("ipc://localhost/write_export", "{}", "POST", "https://evil.example"), 403,
         "Befehl „write_export“ ist nicht erlaubt."},
        {request("ipc://localhost/write_export", "{}", "POST", ""), 403, "Befehl „write_export“ ist nicht erlaubt."},
        {request("ipc://localhost/write_export", "[1]"), 400, "Argument „args“ fehlt oder ist ungültig."},
        {request("ipc://localhost/write_export", "{broken"), 400, "Argument „args“ fehlt oder ist ungültig."},
        {request("ipc://localhost/plugin%3Afs%7Cwrite_file?args=%5B%5D", "x"), 400,
         "Argument „args“ fehlt oder ist ungültig."},
        {request("ipc://localhost/"), 404, "Unbekannte Adresse."},
        {request("ipc://localhost/a%00b"), 404, "Unbekannte Adresse."},
        {request("ipc://elsewhere/write_export"), 404, "Unbekannte Adresse."},
    };
    for (const auto& c : cases) {
        auto decoded = bridge::decode_request(c.request, "app://localhost");
        ASSERT_TRUE(std::holds_alternative<Answer>(decoded)) << c.request.uri;
        EXPECT_EQ(std::get<Answer>(decoded).status, c.status) << c.request.uri;
        EXPECT_EQ(std::get<Answer>(decoded).error, c.error) << c.request.uri;
    }
}

// `depth` arrays (or objects under "k") inside the arguments object, which
// is itself one level.
std::string nested(std::size_t depth, bool objects) {
    // For example, nested(3, false) gives {"path":"a","v":[["[{\"]"]]}: the outer object plus two
    // arrays make 3 levels. The string's brackets and escaped quote must not count as nesting or
    // end it early.
    std::string text = R"({"path":"a","v":)";
    for (std::size_t i = 1; i < depth; ++i) text += objects ? R"({"k":)" : "[";
    text += R"("[{\"]")";  // brackets inside a string do not count
    for (std::size_t i = 1; i < depth; ++i) text += objects ? "}" : "]";
    return text + "}";
}

TEST(DecodeRequest, RefusesArgumentsNestedBeyondTheLimit) {
    const std::string too_deep = "Die Argumente sind zu tief verschachtelt (höchstens 64 Ebenen).";
    struct Case {
        std::string body;
        bool in_query;
        const char* error;  // nullptr: accepted
    };
    // 64 levels pass and 65 fail, both in the body and in the query. Inputs of 100000 brackets,
    // even never closed, must get the depth message and not a generic argument error.
    const Case cases[] = {
        {nested(64, false), false, nullptr},
        {nested(64, true), false, nullptr},
        {nested(64, true), true, nullptr},
        {nested(65, false), false, too_deep.c_str()},
        {nested(65, true), false, too_deep.c_str()},
        {nested(65, false), true, too_deep.c_str()},
        {nested(100000, false), false, too_deep.c_str()},
        {std::string(100000, '['), false, too_deep.c_str()},
        {std::string(100000, '{'), true, too_deep.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 80) + (c.in_query ? " (query)" : ""));
        // The nested text is percent-escaped so its quotes and brackets survive as the args
        // parameter, while "x" serves as the byte body.
        GCharPtr escaped(g_uri_escape_string(c.body.c_str(), nullptr, FALSE));
        auto decoded = c.in_query
                           ? bridge::decode_request(request(std::string("ipc://localhost/plugin%3Afs%7Cwrite_file?args=") + escaped.get(), "x"),
                                                    "app://localhost")
                           : bridge::decode_request(request("ipc://localhost/plugin%3Afs%7Cexists", c.body), "app://localhost");
        if (!c.error) {
            ASSERT_TRUE(std::holds_alternative<Call>(decoded));
            EXPECT_EQ(std::get<Call>(decoded).args["path"], "a");
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<Answer>(decoded));
        EXPECT_EQ(std::get<Answer>(decoded).status, 400);
        EXPECT_EQ(std::get<Answer>(decoded).error, c.error);
    }
}

// Records each command without its "plugin:test|" prefix. "throw" raises, "keep" stores the reply
// for later, "drop" returns without answering, and anything else answers "ok".
class RecordingService final : public Service {
public:
    void handle(std::string_view command, const Call&, bridge::Reply reply) override {
        commands.emplace_back(command);
        if (command == "throw") throw std::runtime_error("kaputt");
        if (command == "keep") {
            kept = reply;
            return;
        }
        if (command != "drop") reply(Answer::of_json("ok"));
    }
    std::vector<std::string> commands;
    bridge::Reply kept;
};

// Collects every answer the router delivers, so a test can check that each call got exactly one.
struct Routed {
    std::vector<Answer> answers;
    bridge::Reply reply() {
        return [this](Answer answer) { answers.push_back(std::move(answer)); };
    }
};

// Adds the four test commands, leaving "plugin:test|unlisted" out so that its call is refused
// before it reaches the service.
PermissionTable test_table() {
    PermissionTable table = config::permission_tables("");
    for (const char* name : {"plugin:test|run", "plugin:test|throw", "plugin:test|keep", "plugin:test|drop"}) {
        table.commands.insert(name);
    }
    return table;
}

Call call_of(std::string name) { return Call{std::move(name), Json::object(), {}, "main", "app://localhost"}; }

TEST(Router, RoutesServiceCallsAndCommandsAndAnswersEveryCall) {
    bridge::Router router(test_table());
    auto service = std::make_shared<RecordingService>();
    router.add_service("test", service);
    std::vector<std::string> handled;
    // Claims only "mine"; returning false leaves the call to the router, which answers "other"
    // with 404.
    router.set_command_handler([&handled](const Call& call, bridge::Reply reply) {
        if (call.name != "mine") return false;
        handled.push_back(call.name);
        reply(Answer::of_null());
        return true;
    });

    struct Case {
        const char* name;
        int status;
        std::string error;
    };
    // An exception becomes 500 carrying its message, and a reply that is never used becomes 500 as
    // well. A command of a service that was never added gets 400.
    const Case cases[] = {
        {"plugin:test|run", 200, ""},
        {"mine", 200, ""},
        {"other", 404, "Unbekannter Befehl „other“."},
        {"plugin:test|unlisted", 403, "Befehl „plugin:test|unlisted“ ist nicht erlaubt."},
        {"plugin:image|new", 400, "Befehl „plugin:image|new“ wird nicht angeboten."},
        {"plugin:test|throw", 500, "Interner Fehler: kaputt"},
        {"plugin:test|drop", 500, "Der Befehl wurde nicht beantwortet."},
    };
    for (const auto& c : cases) {
        Routed routed;
        router.route(call_of(c.name), routed.reply());
        ASSERT_EQ(routed.answers.size(), 1u) << c.name;
        EXPECT_EQ(routed.answers[0].status, c.status) << c.name;
        EXPECT_EQ(routed.answers[0].error, c.error) << c.name;
    }
    // Only permitted commands reach the service, without their prefix; "unlisted" never arrives.
    EXPECT_EQ(service->commands, (std::vector<std::string>{"run", "throw", "drop"}));
    EXPECT_EQ(handled, (std::vector<std::string>{"mine"}));
}

TEST(Router, AnswersAKeptCallLaterAndOnlyOnce) {
    bridge::Router router(test_table());
    auto service = std::make_shared<RecordingService>();
    router.add_service("test", service);
    Routed routed;
    router.route(call_of("plugin:test|keep"), routed.reply());
    EXPECT_TRUE(routed.answers.empty());
    service->kept(Answer::of_json(1));
    // A second answer through the same reply is discarded. Dropping the last copy after it was
    // answered adds no "not answered" error.
    service->kept(Answer::of_json(2));
    service->kept = nullptr;
    ASSERT_EQ(routed.answers.size(), 1u);
    EXPECT_EQ(routed.answers[0].json, Json(1));
}

TEST(EventListeners, HoldOnlyWhileSubscribed) {
    EventListeners listeners;
    // Each listen returns a distinct id. unlisten succeeds only once per id, and has stays true
    // until the last id is removed.
    const auto first = listeners.listen("window://close-requested");
    const auto second = listeners.listen("window://close-requested");
    EXPECT_NE(first, second);
    EXPECT_TRUE(listeners.unlisten("window://close-requested", first));
    EXPECT_FALSE(listeners.unlisten("window://close-requested", first));
    EXPECT_TRUE(listeners.has("window://close-requested"));
    EXPECT_TRUE(listeners.unlisten("window://close-requested", second));
    EXPECT_FALSE(listeners.has("window://close-requested"));
    listeners.listen("window://close-requested");
    // clear removes every listener at once.
    listeners.clear();  // a new page load
    EXPECT_FALSE(listeners.has("window://close-requested"));
}

}  // namespace
