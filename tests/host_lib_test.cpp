#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/app_context.h"
#include "config/assets.h"
#include "host/lib.h"
#include "tests/main_loop.h"
#include "tests/scratch_folder.h"

namespace {

using namespace pellavo;
using bridge::Answer;
using bridge::Call;
using bridge::Json;

Call call_of(std::string name, Json args) { return Call{std::move(name), std::move(args), {}, "main", "app://localhost"}; }

FileWorker& worker() {
    static FileWorker shared;
    return shared;
}

// Dispatches a call and runs the main loop until it is answered.
Answer dispatch(const Call& call, const SaveChoices& choices) {
    return answer_of([&](bridge::Reply reply) { EXPECT_TRUE(dispatch_command(call, std::move(reply), choices, worker())); });
}

// The save dialog returned these paths in this run.
SaveChoices chosen(std::initializer_list<std::string> paths) {
    SaveChoices choices;
    for (const std::string& path : paths) choices.remember(path);
    return choices;
}

TEST(DispatchCommand, HandlesOnlyTheExactName) {
    ScratchFolder dir;
    const Json args = {{"path", (dir / "out.csv").string()}, {"contents", "x"}};
    for (const char* other : {"Write_export", "write_export ", " write_export", "write_exports", "write_expor",
                              "plugin:write_export", ""}) {
        bool answered = false;
        EXPECT_FALSE(dispatch_command(call_of(other, args), [&answered](Answer) { answered = true; },
                                      chosen({(dir / "out.csv").string()}), worker()))
            << other;
        EXPECT_FALSE(answered) << other;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "out.csv"));
}

TEST(DispatchCommand, WritesTheExportAndAnswersNull) {
    ScratchFolder dir;
    const auto target = dir / "gruppe-team-2024-05-01.csv";
    const std::string contents = "Vorname;Nachname\r\nÄnne;Öz\r\n";
    const Answer answer = dispatch(call_of("write_export", {{"path", target.string()}, {"contents", contents}}), chosen({target.string()}));
    EXPECT_EQ(answer.kind, Answer::Kind::Json);
    EXPECT_TRUE(answer.json.is_null());
    EXPECT_EQ(read_text(target), contents);
}

TEST(DispatchCommand, ReadsPathBeforeContentsAndWritesNothingOnAnArgumentError) {
    ScratchFolder dir;
    const std::string target = (dir / "out.csv").string();
    struct Case {
        Json args;
        std::string error;
    };
    const Case cases[] = {
        {Json::object(), "Argument „path“ fehlt oder ist ungültig."},
        {{{"path", 7}, {"contents", 7}}, "Argument „path“ fehlt oder ist ungültig."},
        {{{"contents", "x"}}, "Argument „path“ fehlt oder ist ungültig."},
        {{{"path", target}}, "Argument „contents“ fehlt oder ist ungültig."},
        {{{"path", target}, {"contents", nullptr}}, "Argument „contents“ fehlt oder ist ungültig."},
    };
    for (const auto& c : cases) {
        const Answer answer = dispatch(call_of("write_export", c.args), chosen({}));
        EXPECT_EQ(answer.kind, Answer::Kind::Error);
        EXPECT_EQ(answer.error, c.error) << c.args.dump();
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(DispatchCommand, RejectsWithTheExportersSentence) {
    const Answer answer = dispatch(call_of("write_export", {{"path", "/no/such/folder/x.csv"}, {"contents", "x"}}),
                                   chosen({"/no/such/folder/x.csv"}));
    EXPECT_EQ(answer.error, "Der Ordner für „/no/such/folder/x.csv“ existiert nicht.");
}

TEST(DispatchCommand, WritesOnlyPathsTheSaveDialogReturned) {
    ScratchFolder dir;
    const std::string returned = (dir / "kontakte.csv").string();
    write_text(dir / ".bashrc", "echo hi\n");
    const SaveChoices choices = chosen({returned, (dir / "earlier.csv").string()});
    struct Case {
        std::string path;
        int status;  // 200: written
    };
    const Case cases[] = {
        {returned, 200},
        {(dir / "earlier.csv").string(), 200},  // chosen earlier in the run: still writable
        {(dir / ".bashrc").string(), 403},
        {(dir / "./kontakte.csv").string(), 403},  // only the path exactly as returned
        {(dir / "KONTAKTE.csv").string(), 403},
        {(dir / "other.csv").string(), 403},
    };
    for (const Case& c : cases) {
        const Answer answer = dispatch(call_of("write_export", {{"path", c.path}, {"contents", "neu"}}), choices);
        EXPECT_EQ(answer.status, c.status) << c.path;
        if (c.status == 403) {
            EXPECT_EQ(answer.error, "Zugriff verweigert: „" + c.path + "“ wurde nicht im Speichern-Dialog gewählt.");
        }
    }
    EXPECT_EQ(read_text(returned), "neu");
    EXPECT_EQ(read_text(dir / ".bashrc"), "echo hi\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "other.csv"));
}

TEST(ContextThread, RunsTheBuildOnABigStack) {
    auto result = build_context_on_thread([] {
        // 6 MiB of locals: more than many platforms give a thread by default.
        volatile char buffer[6 * 1024 * 1024];
        buffer[0] = 1;
        buffer[sizeof buffer - 1] = buffer[0];
        AppContext context;
        context.content_security_policy = "built";
        return Result<AppContext>(std::move(context));
    });
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value().content_security_policy, "built");
}

TEST(ContextThread, TurnsAFailureOrAnExceptionIntoTheStartupLine) {
    auto thrown = build_context_on_thread([]() -> Result<AppContext> { throw std::runtime_error("boom"); });
    ASSERT_FALSE(thrown.ok());
    EXPECT_EQ(thrown.error(), "the generated application context panicked during creation: boom");
    auto failed = build_context_on_thread([] { return Result<AppContext>::failure("invalid version: x"); });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "the generated application context panicked during creation: invalid version: x");
}

TEST(AppContext, CarriesTheBuiltInConfiguration) {
    const AssetTable assets({}, {}, {});
    auto built = config::build_app_context(assets);
    ASSERT_TRUE(built.ok()) << built.error();
    const auto& context = built.value();
    EXPECT_EQ(context.identity.product_name, "Pellavo");
    EXPECT_EQ(context.identity.identifier, "com.pellavo.app");
    EXPECT_EQ(context.version.major, 1u);
    EXPECT_EQ(context.version.minor, 41u);
    EXPECT_EQ(context.version.patch, 0u);
    EXPECT_EQ(context.window.title, "Pellavo.");
    EXPECT_EQ(context.window.width, 1280);
    EXPECT_EQ(context.window.min_height, 600);
    EXPECT_FALSE(context.window.file_drop_handling);
    EXPECT_EQ(context.window_icon.size(), 4096u);
    EXPECT_EQ(context.assets, &assets);
    EXPECT_FALSE(context.permissions.commands.contains("write_export"));
    EXPECT_EQ(context.permissions.commands.size(), 8u + 3 + 1 + 4 + 24 + 5 + 22 + 1 + 8 + 2 + 1 + 12 + 4 + 4 + 29);
}

TEST(AppContext, VersionMustBeSemantic) {
    for (const char* bad : {"", "1.41", "1.41.0.1", "01.2.3", "1.x.0", "1.41.-1", "1.41.0-"}) {
        EXPECT_FALSE(config::parse_semantic_version(bad).ok()) << bad;
    }
    EXPECT_TRUE(config::parse_semantic_version("10.0.3").ok());
}

}  // namespace
