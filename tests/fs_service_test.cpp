#include "platform/services/fs_service.h"

#include <gtest/gtest.h>

#include "tests/scratch_folder.h"

namespace {

using pellavo::FsService;
using pellavo::bridge::Answer;
using pellavo::bridge::Call;
using pellavo::bridge::Json;

class FsServiceTest : public ::testing::Test {
protected:
    ScratchFolder home;
    const std::filesystem::path base = home / "com.pellavo.app";
    FsService service{pellavo::fs::DataFolder(base.string())};

    void SetUp() override { std::filesystem::create_directories(base); }

    // Runs one command and returns its one answer.
    Answer call(std::string_view command, Json args, std::string body = {}) {
        Call c;
        c.name = "plugin:fs|" + std::string(command);
        c.args = std::move(args);
        c.body.assign(body.begin(), body.end());
        int answers = 0;
        Answer answer;
        service.handle(command, c, [&](Answer a) {
            ++answers;
            answer = std::move(a);
        });
        EXPECT_EQ(answers, 1) << command;
        return answer;
    }
};

TEST_F(FsServiceTest, ReadsArgumentsOfAnyDepthWithoutCopyingThem) {
    // Built and destroyed without recursion; a copy would recurse per level.
    Json deep = Json::array();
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
    EXPECT_EQ(answer.json, false);
}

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
    EXPECT_TRUE(std::filesystem::is_empty(base));
}

TEST_F(FsServiceTest, WritesBodiesAndAnswersFileContentsAsBytes) {
    EXPECT_EQ(call("mkdir", {{"path", "backups"}}).json, nullptr);  // `recursive` may be left out
    EXPECT_EQ(call("write_text_file", {{"path", "history.jsonl"}, {"append", true}}, "1\n").kind, Answer::Kind::Json);
    call("write_text_file", {{"path", "history.jsonl"}, {"append", true}}, "2\n");
    call("write_file", {{"path", "backups/a.bin"}}, std::string("\0\xff", 2));

    const Answer text = call("read_text_file", {{"path", "history.jsonl"}});
    EXPECT_EQ(text.kind, Answer::Kind::Bytes);
    EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), "1\n2\n");
    EXPECT_EQ(call("read_file", {{"path", "backups/a.bin"}}).bytes, (std::vector<std::uint8_t>{0x00, 0xFF}));
    EXPECT_EQ(call("exists", {{"path", "backups/a.bin"}}).json, true);

    call("copy_file", {{"fromPath", "history.jsonl"}, {"toPath", "backups/h.jsonl"}});
    call("rename", {{"oldPath", "backups/h.jsonl"}, {"newPath", "h.jsonl"}});
    call("remove", {{"path", "backups"}, {"recursive", true}});
    EXPECT_EQ(read_text(base / "h.jsonl"), "1\n2\n");
    EXPECT_FALSE(std::filesystem::exists(base / "backups"));
}

TEST_F(FsServiceTest, ListsAFolderWithTheUiKeysAndValidNames) {
    write_text(base / "data.json", "{}");
    write_text(base / std::string("caf\xe9.txt"), "latin-1 name");
    std::filesystem::create_directory(base / "avatars");
    const Answer answer = call("read_dir", {{"path", ""}});
    EXPECT_EQ(answer.json, Json::parse(R"([
        {"name": "avatars", "isFile": false, "isDirectory": true, "isSymlink": false},
        {"name": "caf\ufffd.txt", "isFile": true, "isDirectory": false, "isSymlink": false},
        {"name": "data.json", "isFile": true, "isDirectory": false, "isSymlink": false}
    ])"));
}

TEST_F(FsServiceTest, AnswersStatusesByKindOfFailure) {
    struct Case {
        const char* command;
        Json args;
        int status;
        std::string error;
    };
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

}  // namespace
