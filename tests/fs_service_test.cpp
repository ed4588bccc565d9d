/*
 * Tests FsService, which runs "plugin:fs|" commands with JSON arguments and an optional body, and
 * answers each through a reply callback with JSON, bytes, or an error carrying an HTTP-like
 * status, with every path kept inside one data folder. Each test builds a Call with fs_call and
 * either collects the single answer through answer_from or, off the main thread, gathers replies
 * while the main loop runs. The fixture gives every test an empty data folder inside a scratch
 * folder, a shared FileWorker and a service over both. ReadAheadTest covers ReadAhead, which hands
 * the contents of data.json once, either to the first read or as a page script, and hands out
 * nothing once invalidated or once the file changed.
 */
#include "platform/services/fs_service.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/main_loop.h"
#include "tests/scratch_folder.h"

namespace {

using pellavo::FsService;
using pellavo::bridge::Answer;
using pellavo::bridge::Call;
using pellavo::bridge::Json;

// Builds a Call as the page sends it: the full name carries the "plugin:fs|" prefix, the arguments
// are moved in rather than copied, and the string body becomes raw bytes, which are empty when no
// body is given.
Call fs_call(std::string_view command, Json args, const std::string& body = {}) {
    Call c;
    // The handler also gets the bare command, but error texts quote this full name, as the
    // statuses test shows.
    c.name = "plugin:fs|" + std::string(command);
    c.args = std::move(args);
    c.body = pellavo::bridge::body_of({body.begin(), body.end()});
    return c;
}

// Runs one command on `service` and returns its one answer.
Answer answer_from(FsService& service, std::string_view command, Json args, const std::string& body = {}) {
    const Call c = fs_call(command, std::move(args), body);
    // The lambda captures c by reference, so c is declared first and must stay alive for the whole
    // handle call.
    return answer_of([&](pellavo::bridge::Reply reply) { service.handle(command, c, std::move(reply)); });
}

// Members are initialised in declaration order, so home must come before base, and base and worker
// before service, which is built from both.
class FsServiceTest : public ::testing::Test {
protected:
    ScratchFolder home;
    // base sits inside the scratch folder and is created only in SetUp, so each test starts with
    // an empty data folder.
    const std::filesystem::path base = home / "com.pellavo.app";
    // Shared so that the service and a second service built in ReadAheadTest can run on the same
    // worker.
    std::shared_ptr<pellavo::FileWorker> worker = std::make_shared<pellavo::FileWorker>();
    FsService service{pellavo::fs::DataFolder(base.string()), worker};

    void SetUp() override { std::filesystem::create_directories(base); }

    Answer call(std::string_view command, Json args, const std::string& body = {}) {
        return answer_from(service, command, std::move(args), body);
    }
};

// Only "path" is read, so a huge unrelated argument must neither be walked nor copied on its way
// through call, answer_from and fs_call.
TEST_F(FsServiceTest, ReadsArgumentsOfAnyDepthWithoutCopyingThem) {
    // Built and destroyed without recursion; a copy would recurse per level.
    Json deep = Json::array();
    // Each pass moves the previous array into a new outer one, so the nesting ends 200000 levels
    // deep.
    for (int i = 0; i < 200000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    Json args = Json::object();
    args["path"] = "data.json";
    args["extra"] = std::move(deep);
    const Answer answer = call("exists", std::move(args));
    EXPECT_EQ(answer.kind, Answer::Kind::Json);
    // The data folder is empty, so data.json does not exist and the answer is JSON false.
    EXPECT_EQ(answer.json, false);
}

// Each case leaves one argument out or gives it the wrong type, for example the string "yes" where
// a bool belongs, 42 where a path belongs, or null. The answer must be a 400 error naming exactly
// that argument.
TEST_F(FsServiceTest, ReadsItsArgumentsAndAnswersMissingOrMistypedOnes) {
    struct Case {
        const char* command;
        Json args;
        const char* name;
    };
    const Case cases[] = {
        {"exists", Json::object(), "path"},
        {"read_file", {{"path", 42}}, "path"},
        {"mkdir", {{"path", "a"}, {"recursive", "yes"}}, "recursive"},
        {"remove", {{"path", "a"}, {"recursive", 1}}, "recursive"},
        {"write_text_file", {{"path", "a"}, {"append", "true"}}, "append"},
        {"copy_file", {{"toPath", "b"}}, "fromPath"},
        {"copy_file", {{"fromPath", "a"}}, "toPath"},
        {"rename", {{"oldPath", nullptr}, {"newPath", "b"}}, "oldPath"},
        {"rename", {{"oldPath", "a"}}, "newPath"},
    };
    for (const Case& c : cases) {
        const Answer answer = call(c.command, c.args);
        EXPECT_EQ(answer.kind, Answer::Kind::Error) << c.command;
        EXPECT_EQ(answer.status, 400) << c.command;
        EXPECT_EQ(answer.error, std::string("Argument „") + c.name + "“ fehlt oder ist ungültig.") << c.command;
    }
    // Every bad call is refused before anything is created on disk.
    EXPECT_TRUE(std::filesystem::is_empty(base));
}

TEST_F(FsServiceTest, WritesBodiesAndAnswersFileContentsAsBytes) {
    // mkdir without "recursive" still succeeds and answers JSON null.
    EXPECT_EQ(call("mkdir", {{"path", "backups"}}).json, nullptr);  // `recursive` may be left out
    // Appending creates the file on its first write; the second append follows it.
    EXPECT_EQ(call("write_text_file", {{"path", "history.jsonl"}, {"append", true}}, "1\n").kind, Answer::Kind::Json);
    call("write_text_file", {{"path", "history.jsonl"}, {"append", true}}, "2\n");
    // The length is given so the NUL byte stays in the body; the 0xFF byte shows bodies are not
    // treated as text.
    call("write_file", {{"path", "backups/a.bin"}}, std::string("\0\xff", 2));

    // read_text_file answers Bytes, not a JSON string.
    const Answer text = call("read_text_file", {{"path", "history.jsonl"}});
    EXPECT_EQ(text.kind, Answer::Kind::Bytes);
    EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), "1\n2\n");
    EXPECT_EQ(call("read_file", {{"path", "backups/a.bin"}}).bytes, (std::vector<std::uint8_t>{0x00, 0xFF}));
    EXPECT_EQ(call("exists", {{"path", "backups/a.bin"}}).json, true);

    // h.jsonl is renamed out of backups before the recursive remove, so it survives while the
    // folder goes.
    call("copy_file", {{"fromPath", "history.jsonl"}, {"toPath", "backups/h.jsonl"}});
    call("rename", {{"oldPath", "backups/h.jsonl"}, {"newPath", "h.jsonl"}});
    call("remove", {{"path", "backups"}, {"recursive", true}});
    EXPECT_EQ(read_text(base / "h.jsonl"), "1\n2\n");
    EXPECT_FALSE(std::filesystem::exists(base / "backups"));
}

TEST_F(FsServiceTest, VerifiedWritesAnswerTrueAndCheckWhereEachPieceBegins) {
    // A verified write answers true instead of null. The body {"a": is 5 bytes long.
    EXPECT_EQ(call("write_file", {{"path", "data.json.tmp"}, {"verify", true}}, "{\"a\":").json, true);
    // "at" 5 equals the file's length before this piece, so the append passes and the file becomes
    // 7 bytes.
    EXPECT_EQ(call("write_text_file", {{"path", "data.json.tmp"}, {"append", true}, {"verify", true}, {"at", 5}}, "1}").json, true);
    EXPECT_EQ(read_text(base / "data.json.tmp"), "{\"a\":1}");

    // "at" 9 does not match the current 7 bytes, so the write is refused and the file keeps its
    // earlier contents.
    const Answer lost = call("write_text_file", {{"path", "data.json.tmp"}, {"append", true}, {"verify", true}, {"at", 9}}, "x");
    EXPECT_EQ(lost.error,
              "Die geschriebene Datei stimmt nicht mit den Daten überein — vermutlich ist die Festplatte voll. Es wurde nichts überschrieben.");
    EXPECT_EQ(read_text(base / "data.json.tmp"), "{\"a\":1}");

    struct Case {
        const char* command;
        Json args;
        const char* name;
    };
    // Refused: a verify flag that is not a bool, any "at" on a write that does not append, a
    // verified append with no "at", and an "at" that is negative, fractional, or given with append
    // false.
    const Case refused[] = {
        {"write_file", {{"path", "x"}, {"verify", "yes"}}, "verify"},
        {"write_file", {{"path", "x"}, {"verify", true}, {"at", 3}}, "at"},
        {"write_text_file", {{"path", "x"}, {"append", true}, {"verify", true}}, "at"},
        {"write_text_file", {{"path", "x"}, {"append", true}, {"verify", true}, {"at", -1}}, "at"},
        {"write_text_file", {{"path", "x"}, {"append", true}, {"verify", true}, {"at", 1.5}}, "at"},
        {"write_text_file", {{"path", "x"}, {"append", false}, {"verify", true}, {"at", 2}}, "at"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(call(c.command, c.args, "x").error, std::string("Argument „") + c.name + "“ fehlt oder ist ungültig.") << c.args.dump();
    }
    // None of these refusals creates the target file.
    EXPECT_FALSE(std::filesystem::exists(base / "x"));
}

TEST_F(FsServiceTest, ListsAFolderWithTheUiKeysAndValidNames) {
    write_text(base / "data.json", "{}");
    write_text(base / std::string("caf\xe9.txt"), "latin-1 name");
    std::filesystem::create_directory(base / "avatars");
    // An empty path lists the data folder itself. The whole array is compared, so the entries must
    // come back in this name order.
    const Answer answer = call("read_dir", {{"path", ""}});
    // The Latin-1 byte 0xE9 is not valid UTF-8 and comes back as U+FFFD. Folders report size 0,
    // "latin-1 name" is 12 bytes and "{}" is 2.
    EXPECT_EQ(answer.json, Json::parse(R"([
        {"name": "avatars", "isFile": false, "isDirectory": true, "isSymlink": false, "size": 0},
        {"name": "caf\ufffd.txt", "isFile": true, "isDirectory": false, "isSymlink": false, "size": 12},
        {"name": "data.json", "isFile": true, "isDirectory": false, "isSymlink": false, "size": 2}
    ])"));
}

// 403 means the path leaves the folder, whether relative or absolute. 400 covers a failed read
// carrying the OS message, and also commands that are known but not offered. 404 means an unknown
// command.
TEST_F(FsServiceTest, AnswersStatusesByKindOfFailure) {
    struct Case {
        const char* command;
        Json args;
        int status;
        std::string error;
    };
    // The copy_file case gets 403 about toPath even though fromPath does not exist, so paths are
    // checked before any file is touched.
    const Case cases[] = {
        {"read_file", {{"path", "../secret"}}, 403, "Zugriff verweigert: „../secret“ liegt nicht im Datenordner."},
        {"copy_file", {{"fromPath", "a"}, {"toPath", "/tmp/x"}}, 403, "Zugriff verweigert: „/tmp/x“ liegt nicht im Datenordner."},
        {"read_file", {{"path", "missing"}}, 400, "„missing“ konnte nicht gelesen werden: No such file or directory (os error 2)"},
        {"stat", {{"path", "data.json"}}, 400, "Befehl „plugin:fs|stat“ wird nicht angeboten."},
        {"watch", {{"paths", Json::array()}}, 400, "Befehl „plugin:fs|watch“ wird nicht angeboten."},
        {"chmod", {{"path", "data.json"}}, 404, "Unbekannter Befehl „plugin:fs|chmod“."},
    };
    for (const Case& c : cases) {
        const Answer answer = call(c.command, c.args);
        EXPECT_EQ(answer.status, c.status) << c.command;
        EXPECT_EQ(answer.error, c.error) << c.command;
    }
}

// --- off the main thread -------------------------------------------------------

TEST_F(FsServiceTest, CallsAnsweredFromTheWorkerKeepTheirOrderAndTheirErrors) {
    // All in flight at once, as the page's unawaited calls can be.
    struct Step {
        const char* command;
        Json args;
        std::string body;
        // null answers are dumped as "null", and bools as "true" or "false".
        std::string expected;  // the bytes read, "null", "true"/"false", or the error
    };
    // The 4 MiB body is compared further down by size first, and failure output is cut to 200
    // characters, so a mismatch never prints the whole string.
    const std::string big(4 * 1024 * 1024, 'x');
    // Each step depends on the ones before it, such as reading after writing or checking exists
    // before and after remove, so the answers only match if the calls run in the order they were
    // sent.
    const Step steps[] = {
        {"write_file", {{"path", "data.json.tmp"}}, big, "null"},
        {"read_file", {{"path", "data.json.tmp"}}, "", big},
        {"write_text_file", {{"path", "history.jsonl"}, {"append", true}}, "1\n", "null"},
        {"write_text_file", {{"path", "history.jsonl"}, {"append", true}}, "2\n", "null"},
        {"read_text_file", {{"path", "history.jsonl"}}, "", "1\n2\n"},
        {"rename", {{"oldPath", "data.json.tmp"}, {"newPath", "data.json"}}, "", "null"},
        {"read_file", {{"path", "data.json.tmp"}}, "", "„data.json.tmp“ konnte nicht gelesen werden: No such file or directory (os error 2)"},
        {"exists", {{"path", "data.json"}}, "", "true"},
        {"remove", {{"path", "data.json"}}, "", "null"},
        {"exists", {{"path", "data.json"}}, "", "false"},
        {"read_file", {{"path", "../secret"}}, "", "Zugriff verweigert: „../secret“ liegt nicht im Datenordner."},
    };
    std::vector<std::string> answers;
    const auto main_thread = std::this_thread::get_id();
    for (const Step& step : steps) {
        // handle is called directly, not through answer_from, so every call is in flight before
        // any reply arrives. answers outlives the loop that fills it.
        service.handle(step.command, fs_call(step.command, step.args, step.body), [&answers, main_thread](Answer answer) {
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            // Each kind of answer is turned into one string so it can be compared with expected.
            if (answer.kind == Answer::Kind::Bytes) answers.emplace_back(answer.bytes.begin(), answer.bytes.end());
            else if (answer.kind == Answer::Kind::Error) answers.push_back(answer.error);
            else answers.push_back(answer.json.dump());
        });
    }
    EXPECT_TRUE(answers.empty());  // nothing answered before the main loop runs
    // The loop runs until every reply has arrived. The ASSERT below stops the test before indexing
    // if any reply is missing.
    run_main_loop_until([&] { return answers.size() >= std::size(steps); });
    ASSERT_EQ(answers.size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(answers[i].size(), steps[i].expected.size()) << i << " " << steps[i].command;
        EXPECT_TRUE(answers[i] == steps[i].expected) << i << " " << steps[i].command << ": " << answers[i].substr(0, 200);
    }
}

// --- the database read ahead ---------------------------------------------------

class ReadAheadTest : public FsServiceTest {
protected:
    void SetUp() override {
        FsServiceTest::SetUp();
        // Each ReadAhead test starts with a small, valid data.json.
        write_text(base / "data.json", R"({"version":3,"contacts":[]})");
    }
    // Each call makes a fresh ReadAhead for data.json. It is shared because FsService takes it
    // that way.
    std::shared_ptr<pellavo::fs::ReadAhead> start() {
        return std::make_shared<pellavo::fs::ReadAhead>(pellavo::fs::DataFolder(base.string()), "data.json");
    }
};

TEST_F(ReadAheadTest, ServesTheFirstReadOfItsFileOnceWhileNothingChanged) {
    auto read_ahead = start();
    // A take of another file returns nothing and does not use up the one take of data.json.
    EXPECT_EQ(read_ahead->take("history.jsonl"), std::nullopt);  // another file: not served, not used up
    // "./data.json" counts as the same file as "data.json".
    const auto bytes = read_ahead->take("./data.json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), R"({"version":3,"contacts":[]})");
    EXPECT_EQ(read_ahead->take("data.json"), std::nullopt);  // once
}

TEST_F(ReadAheadTest, ServesNothingOnceTheFolderOrTheFileChanged) {
    auto invalidated = start();
    invalidated->invalidate();
    EXPECT_EQ(invalidated->take("data.json"), std::nullopt);

    // Changed behind the service's back: never the old bytes (the new ones
    // only if the read came after the change).
    auto outdated = start();
    // The pause gives the read ahead time to read the old contents first. Either way, the old
    // bytes must never be served after the change.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string changed = R"({"version":3,"contacts":[{"id":"1"}]})";
    write_text(base / "data.json", changed);
    const auto served = outdated->take("data.json");
    EXPECT_TRUE(!served || std::string(served->begin(), served->end()) == changed);

    ::unlink((base / "data.json").c_str());
    // With the file gone, a fresh read ahead has nothing to serve.
    EXPECT_EQ(start()->take("data.json"), std::nullopt);
}

TEST_F(ReadAheadTest, ThePageScriptIsGivenOnceAndThenReadsGoToDisk) {
    auto read_ahead = start();
    // The script assigns the parsed JSON to a page global. Taking the script uses up the same
    // single read that take would serve.
    const auto script = read_ahead->take_preload_script(std::chrono::seconds(5));
    ASSERT_TRUE(script);
    EXPECT_EQ(*script, R"(window.__pellavoPreload = {"version":3,"contacts":[]};)");
    EXPECT_EQ(read_ahead->take_preload_script(std::chrono::seconds(5)), std::nullopt);
    EXPECT_EQ(read_ahead->take("data.json"), std::nullopt);

    // The reverse also holds: once take has served the bytes, no script is given.
    auto read_first = start();
    EXPECT_TRUE(read_first->take("data.json"));
    EXPECT_EQ(read_first->take_preload_script(std::chrono::seconds(5)), std::nullopt);

    auto invalidated = start();
    invalidated->invalidate();
    EXPECT_EQ(invalidated->take_preload_script(std::chrono::seconds(5)), std::nullopt);

    // A file that is no JSON object still reaches the page, through a read.
    write_text(base / "data.json", R"({"version":3,"contacts":[)");
    // Truncated JSON yields no script, and refusing the script does not use up the bytes for take.
    auto broken = start();
    EXPECT_EQ(broken->take_preload_script(std::chrono::seconds(5)), std::nullopt);
    const auto bytes = broken->take("data.json");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), R"({"version":3,"contacts":[)");
}

TEST_F(ReadAheadTest, TheServiceNeverAnswersWhatIsNoLongerOnDisk) {
    // The page writes a temp file and renames it over data.json before its first read, so the read
    // must return the saved contents and not the ones read ahead.
    FsService with_read_ahead{pellavo::fs::DataFolder(base.string()), worker, start()};
    // The page saves before its first read: the read sees the saved file.
    answer_from(with_read_ahead, "write_file", {{"path", "data.json.tmp"}}, "{\"version\":3,\"saved\":true}");
    answer_from(with_read_ahead, "rename", {{"oldPath", "data.json.tmp"}, {"newPath", "data.json"}});
    const Answer read = answer_from(with_read_ahead, "read_file", {{"path", "data.json"}});
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "{\"version\":3,\"saved\":true}");
}

TEST_F(ReadAheadTest, TheServiceAnswersTheFirstReadFromIt) {
    FsService with_read_ahead{pellavo::fs::DataFolder(base.string()), worker, start()};
    // The first read is served through the read ahead. The second goes to disk, because take gives
    // its bytes only once, and both must match since the file did not change.
    const Answer first = answer_from(with_read_ahead, "read_text_file", {{"path", "data.json"}});
    EXPECT_EQ(std::string(first.bytes.begin(), first.bytes.end()), R"({"version":3,"contacts":[]})");
    const Answer second = answer_from(with_read_ahead, "read_file", {{"path", "data.json"}});
    EXPECT_EQ(second.bytes, first.bytes);
}

}  // namespace
