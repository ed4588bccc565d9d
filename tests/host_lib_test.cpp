/*
 * Tests the host's command dispatch for writing exports, the refusal of a start that cannot lock
 * its data folder, the handling of the file-size signal, and the building of the application
 * context. Each dispatch test builds a Call, passes it to dispatch_command with the save-dialog
 * paths allowed for that run and one shared FileWorker, and uses answer_of to run the main loop
 * until the reply arrives. It then checks the Answer and the bytes on disk inside a ScratchFolder.
 * The run() tests point the data folder at a scratch home, capture standard error, and compare the
 * whole tree before and after the run. The file-size test makes its write in a forked child.
 */
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/app_context.h"
#include "config/assets.h"
#include "host/lib.h"
#include "platform/bridge/ipc_request.h"
#include "platform/data_folder_lock.h"
#include "tests/main_loop.h"
#include "tests/scoped_env.h"
#include "tests/result_check.h"
#include "tests/scratch_folder.h"

namespace {

using namespace pellavo;
using bridge::Answer;
using bridge::Call;
using bridge::Json;

// Builds a Call with an empty third field, the "main" label and the app origin. These are the same
// last two values the large-body test passes to decode_request, so direct calls and decoded calls
// look alike.
Call call_of(std::string name, Json args) { return Call{std::move(name), std::move(args), {}, "main", "app://localhost"}; }

// A function-local static, so every test in this file submits to one FileWorker. It is built on
// first use and never rebuilt between tests.
FileWorker& worker() {
    static FileWorker shared;
    return shared;
}

// Dispatches a call and runs the main loop until it is answered.
Answer dispatch(const Call& call, const SaveChoices& choices) {
    // The EXPECT_TRUE checks that dispatch_command claimed the name. answer_of then drives the
    // main loop until the reply has run exactly once, on this thread.
    return answer_of([&](bridge::Reply reply) { EXPECT_TRUE(dispatch_command(call, std::move(reply), choices, worker())); });
}

// The save dialog returned these paths in this run.
SaveChoices chosen(std::initializer_list<std::string> paths) {
    SaveChoices choices;
    // Each path is remembered as written. An empty list gives choices under which no path may be
    // written.
    for (const std::string& path : paths) choices.remember(path);
    return choices;
}

// Each name differs from "write_export" by case, by a leading or trailing space, by one letter
// more or less, by a plugin prefix, or by being empty. For each one, dispatch_command must return
// false and never invoke the reply.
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
    // The path was among the chosen ones, so its absence shows that no rejected name reached the
    // writer.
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
    // The second case has both arguments wrong but expects the "path" error, which shows that path
    // is checked first. The last two cases give a valid path but still get the contents error.
    const Case cases[] = {
        {Json::object(), "Argument „path“ fehlt oder ist ungültig."},
        {{{"path", 7}, {"contents", 7}}, "Argument „path“ fehlt oder ist ungültig."},
        {{{"contents", "x"}}, "Argument „path“ fehlt oder ist ungültig."},
        {{{"path", target}}, "Argument „contents“ fehlt oder ist ungültig."},
        {{{"path", target}, {"contents", nullptr}}, "Argument „contents“ fehlt oder ist ungültig."},
    };
    for (const auto& c : cases) {
        // No path is chosen here, yet the argument errors come back instead of a 403. So argument
        // checks run before the save-dialog check.
        const Answer answer = dispatch(call_of("write_export", c.args), chosen({}));
        EXPECT_EQ(answer.kind, Answer::Kind::Error);
        EXPECT_EQ(answer.error, c.error) << c.args.dump();
    }
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A full backup's arguments come unparsed from the bridge (they would hold
// the main loop) and are read on the worker, with the same answers.
TEST(DispatchCommand, ReadsALargeBodyOfArgumentsAsASmallOne) {
    ScratchFolder dir;
    const std::string target = (dir / "pellavo-backup.pellavo").string();
    // Three times the threshold, so the decoded call keeps its arguments unparsed. The ASSERT
    // below confirms that before dispatching.
    const std::string contents(3 * bridge::unparsed_host_args_bytes, 'A');
    // Wraps a raw body in a POST to the write_export IPC URL from the app origin, and decodes it
    // the way the bridge does. Any non-Call result fails the test.
    const auto decoded_of = [](const std::string& body) {
        bridge::IpcRequest request{"POST", "ipc://localhost/write_export", "app://localhost", {body.begin(), body.end()}, "main"};
        auto decoded = bridge::decode_request(std::move(request), "app://localhost");
        EXPECT_TRUE(std::holds_alternative<Call>(decoded));
        return std::get<Call>(std::move(decoded));
    };
    const Call large = decoded_of(Json({{"path", target}, {"contents", contents}}).dump());
    ASSERT_TRUE(large.unparsed_args);
    EXPECT_TRUE(dispatch(large, chosen({target})).json.is_null());
    EXPECT_EQ(read_text(target), contents);

    struct Case {
        std::string body;
        std::string error;
    };
    // Each refused body is padded past the threshold, so every error below comes from the unparsed
    // path. These errors match the small-argument answers: a non-object or broken body gives the
    // "args" error, a bad contents gives the "contents" error, and an unchosen path gives the
    // access denial.
    const std::string padding(bridge::unparsed_host_args_bytes, ' ');
    const Case refused[] = {
        {"[" + padding + "1]", "Argument „args“ fehlt oder ist ungültig."},
        {"{broken" + padding, "Argument „args“ fehlt oder ist ungültig."},
        {Json({{"path", target}, {"contents", 7}, {"pad", padding}}).dump(), "Argument „contents“ fehlt oder ist ungültig."},
        {Json({{"path", target + ".x"}, {"contents", contents}}).dump(),
         "Zugriff verweigert: „" + target + ".x“ wurde nicht im Speichern-Dialog gewählt."},
    };
    // Only the first 40 characters are printed on failure, so a padded body does not flood the
    // log.
    for (const Case& c : refused) EXPECT_EQ(dispatch(decoded_of(c.body), chosen({target})).error, c.error) << c.body.substr(0, 40);
    EXPECT_EQ(read_text(target), contents);
}

TEST(DispatchCommand, WritesTheBytesACallCarriesAsItsContents) {
    ScratchFolder dir;
    const std::string target = (dir / "pellavo-backup.pellavo").string();
    const std::string text = "{\n  \"format\": \"pellavo-backup\"\n}";
    // No "contents" argument is given. The text travels in call.body, and the write must take it
    // from there.
    Call call = call_of("write_export", {{"path", target}});
    call.body = bridge::body_of({text.begin(), text.end()});
    EXPECT_TRUE(dispatch(call, chosen({target})).json.is_null());
    EXPECT_EQ(read_text(target), text);
    // A large file comes in pieces, and replaces the file only with its last.
    Call first = call_of("write_export", {{"path", target}, {"more", true}});
    first.body = bridge::body_of({'A', 'B'});
    Call middle = call_of("write_export", {{"path", target}, {"append", true}, {"more", true}});
    middle.body = bridge::body_of({'C'});
    Call next = call_of("write_export", {{"path", target}, {"append", true}});
    next.body = bridge::body_of({'\n', '!'});
    // Pieces marked "more" are held back. After each one, the target still has the earlier full
    // text.
    for (const Call* piece : {&first, &middle}) {
        EXPECT_TRUE(dispatch(*piece, chosen({target})).json.is_null());
        EXPECT_EQ(read_text(target), text);
    }
    // The last piece, with "append" set and no "more", replaces the file with all three pieces:
    // "AB" + "C" + "\n!" gives "ABC\n!".
    EXPECT_TRUE(dispatch(next, chosen({target})).json.is_null());
    EXPECT_EQ(read_text(target), "ABC\n!");
    // The same final piece sent again has no started file to append to. It is refused, and the
    // written file stays as it was.
    EXPECT_EQ(dispatch(next, chosen({target})).error, "Schreiben fehlgeschlagen: Der Anfang der Datei „" + target + "“ fehlt.");
    EXPECT_EQ(read_text(target), "ABC\n!");
    // A single-piece write still replaces the file normally after the refused piece.
    EXPECT_TRUE(dispatch(call, chosen({target})).json.is_null());
    EXPECT_EQ(read_text(target), text);
    // "more" and "append" must be booleans. The integer 1 and the string "ja" are both refused by
    // name.
    first.args["more"] = 1;
    EXPECT_EQ(dispatch(first, chosen({target})).error, "Argument „more“ fehlt oder ist ungültig.");
    next.args["append"] = "ja";
    EXPECT_EQ(dispatch(next, chosen({target})).error, "Argument „append“ fehlt oder ist ungültig.");
    // The unchosen path gets status 403 and nothing is created there, even though the call carries
    // a body.
    call.args["path"] = target + ".x";
    EXPECT_EQ(dispatch(call, chosen({target})).status, 403);
    EXPECT_FALSE(std::filesystem::exists(target + ".x"));
}

// The path is chosen, so the permission check passes. The refusal comes from the missing parent
// folder, with the exporter's own wording passed through as the error.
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
    // Paths are compared as exact strings. "./kontakte.csv" and "KONTAKTE.csv" may name the same
    // file on disk, but neither matches the returned text.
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
    // Both chosen paths were written with "neu". The untouched dotfile and the absent "other.csv"
    // show that every 403 wrote nothing.
    EXPECT_EQ(read_text(returned), "neu");
    EXPECT_EQ(read_text(dir / ".bashrc"), "echo hi\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "other.csv"));
}

// Every entry below `root` with its size and modification time.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> tree_of(const std::filesystem::path& root) {
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Folders and other non-regular entries get size 0, so only their modification time takes
        // part in the comparison.
        const auto size = entry.is_regular_file() ? entry.file_size() : 0;
        // Keys are relative to root, so two snapshots of the same home compare equal unless an
        // entry was added, removed, resized or touched.
        tree[entry.path().lexically_relative(root).string()] = {size, std::filesystem::last_write_time(entry.path())};
    }
    return tree;
}

// The exit code of run() and everything it printed on standard error.
struct Ended {
    int code;
    std::string said;
};

// run() with the data folder under `home`, without a display or a session
// bus, so a refusal is said on standard error.
Ended run_on(const ScratchFolder& home) {
    // The guards live until the function returns, so the environment applies only to the run()
    // call below.
    const ScopedEnv data_home("XDG_DATA_HOME", home.path().c_str());
    const ScopedEnv display("DISPLAY", nullptr);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    // The address names a socket that is never created under the scratch home, so no session bus
    // can be reached.
    const std::string no_bus = "unix:path=" + (home / "no-bus").string();
    const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", no_bus.c_str());
    char program[] = "pellavo";
    char* argv[] = {program, nullptr};
    testing::internal::CaptureStderr();
    // run() gets a one-element argv whose argv[1] is the null terminator, as a plain start with no
    // arguments would.
    const int code = run(1, argv);
    return {code, testing::internal::GetCapturedStderr()};
}

TEST(Run, ASecondStartOnTheSameDataFolderEndsWithoutReadingOrWriting) {
    ScratchFolder home;
    const auto folder = home / "com.pellavo.app";
    // What a start would change: a migration to make, a cut-off copy to
    // remove, a database to read ahead.
    write_text(home / "com.tessaron.app" / "data.json", "{\"version\":3}");
    write_text(folder / ".data.json.bak.copy-0a1b2c3d", "cut");
    write_text(folder / "history.jsonl", "");
    // A stray folder where the lock file belongs does not open the way.
    std::filesystem::create_directory(folder / data_folder_lock_file);
    // The test itself holds the lock that a running instance would hold. The stray folder made
    // just before did not stop it from being taken.
    const DataFolderLock running = DataFolderLock::take(folder, data_folder_lock_file);
    ASSERT_EQ(running.state(), DataFolderLock::State::Held);
    // The snapshot includes mtimes, so even reading that touches times, or a removed copy, would
    // show up as a difference.
    const auto before = tree_of(home.path());

    const Ended second = run_on(home);

    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.said, "Pellavo läuft bereits. Du kannst es nur einmal öffnen.\n");
    // The unchanged tree shows that the refused start neither migrated the legacy folder nor
    // removed the ".copy" file.
    EXPECT_EQ(tree_of(home.path()), before);
}

TEST(Run, AStartWhoseDataFolderCannotBeLockedSaysWhyAndEndsWithoutWriting) {
    ScratchFolder home;
    // A regular file sits where the data folder belongs, so the folder cannot be made and locked.
    // The OS error in the expected line is EEXIST (17).
    write_text(home / "com.pellavo.app", "no folder");
    write_text(home / "com.tessaron.app" / "data.json", "{\"version\":3}");
    const auto before = tree_of(home.path());

    const Ended start = run_on(home);

    EXPECT_EQ(start.code, 1);
    EXPECT_EQ(start.said, "Der Datenordner „" + (home / "com.pellavo.app").string() +
                              "“ kann nicht gesperrt werden: File exists (os error 17). Ohne die Sperre könnte ein "
                              "zweites Pellavo-Fenster dieselben Daten ändern, und Änderungen gingen verloren: "
                              "Pellavo startet deshalb nicht.\n");
    // The legacy database is still there and nothing new appeared, so the refusal comes before any
    // migration.
    EXPECT_EQ(tree_of(home.path()), before);
}

TEST(FileSizeSignal, AWritePastTheLimitFailsWithItsErrorInsteadOfEndingTheProgram) {
    ScratchFolder dir;
    const fs::DataFolder folder(dir.path().string());
    const auto write_past_the_limit = [&](bool ignored) {
        ::signal(SIGXFSZ, SIG_DFL);
        // The signal is first reset to its default. Only the "ignored" run then calls
        // ignore_file_size_signal, so the two runs differ in that call alone.
        if (ignored) ignore_file_size_signal();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Lowers the soft file-size limit to 1024 bytes, so the 4096-byte write crosses it.
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::vector<std::uint8_t> bytes(4096, 'x');
        const auto written = folder.write_file("data.json.tmp", bytes, false);
        std::fprintf(stderr, "%s", written ? "written" : written.error().c_str());
        // Prints either "written" or the error to stderr, then ends with _Exit, which skips
        // destructors and atexit handlers. The exit code 0 and the stderr text are what
        // EXPECT_EXIT checks.
        std::_Exit(0);
    };
    // "fast" runs each death test by forking at this point, so the lambda runs in a child process
    // and the limit it sets does not reach the test process.
    GTEST_FLAG_SET(death_test_style, "fast");
    // With the signal ignored, the write fails with EFBIG (27), and the error text ends the
    // captured output.
    EXPECT_EXIT(write_past_the_limit(true), ::testing::ExitedWithCode(0), "File too large \\(os error 27\\)$");
    // With the default action, the kernel's SIGXFSZ kills the child before it can print anything.
    EXPECT_EXIT(write_past_the_limit(false), ::testing::KilledBySignal(SIGXFSZ), "");
}

TEST(ContextThread, RunsTheBuildOnABigStack) {
    auto result = build_context_on_thread([] {
        // 6 MiB of locals: more than many platforms give a thread by default.
        volatile char buffer[6 * 1024 * 1024];
        // Touches both ends of the volatile buffer so the whole 6 MiB must really lie on the
        // thread's stack. A smaller stack would crash here.
        buffer[0] = 1;
        buffer[sizeof buffer - 1] = buffer[0];
        AppContext context;
        context.content_security_policy = "built";
        return Result<AppContext>(std::move(context));
    });
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(value_of(result).content_security_policy, "built");
}

TEST(ContextThread, TurnsAFailureOrAnExceptionIntoTheStartupLine) {
    // A thrown exception's what() and a returned failure's message both come back as an error with
    // the same prefix.
    auto thrown = build_context_on_thread([]() -> Result<AppContext> { throw std::runtime_error("boom"); });
    ASSERT_FALSE(thrown.ok());
    EXPECT_EQ(thrown.error(), "the generated application context panicked during creation: boom");
    auto failed = build_context_on_thread([] { return Result<AppContext>::failure("invalid version: x"); });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "the generated application context panicked during creation: invalid version: x");
}

TEST(AppContext, CarriesTheBuiltInConfiguration) {
    // An empty asset table is passed in. The check on context.assets below shows that the context
    // keeps a pointer to this very object.
    const AssetTable assets({}, {}, {});
    auto built = config::build_app_context(assets);
    ASSERT_TRUE(built.ok()) << built.error();
    const auto& context = value_of(built);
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
    // The groups add up to 128 commands: 8+3+1+4+24+5+22+1+8+2+1+12+4+4+29. Adding or removing a
    // permitted command changes this count.
    EXPECT_EQ(context.permissions.commands.size(), 8u + 3 + 1 + 4 + 24 + 5 + 22 + 1 + 8 + 2 + 1 + 12 + 4 + 4 + 29);
}

TEST(AppContext, VersionMustBeSemantic) {
    // The rejected versions are: empty, two parts, four parts, a leading zero, a non-digit part, a
    // negative part, and a trailing hyphen. "10.0.3" shows that a multi-digit part is accepted.
    for (const char* bad : {"", "1.41", "1.41.0.1", "01.2.3", "1.x.0", "1.41.-1", "1.41.0-"}) {
        EXPECT_FALSE(config::parse_semantic_version(bad).ok()) << bad;
    }
    EXPECT_TRUE(config::parse_semantic_version("10.0.3").ok());
}

}  // namespace
