/*
 * Checks the store that turns the URIs of a drop into readable file entries, and the service that
 * hands their bytes to the page. take_drop keeps only local regular files named by file URIs and
 * gives each a token of 32 lowercase hex characters. Each drop ends the one before, so older
 * tokens stop working. read answers with the exact bytes or a German error text, and refuses a
 * token never issued, a path whose file was replaced since the drop, and a file above the size
 * limit. DropService reaches the store through a shared pointer and answers bridge calls with
 * bytes, or with an error and a status other than 200.
 */
#include "platform/drop/dropped_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

#include "platform/drop/drop_service.h"
#include "tests/main_loop.h"
#include "tests/result_check.h"
#include "tests/scratch_folder.h"

namespace {

namespace stdfs = std::filesystem;
using pellavo::DroppedFile;
using pellavo::DroppedFileStore;

std::string uri_of(const stdfs::path& path) { return "file://" + path.string(); }
// Copies every byte as it is, so comparisons keep NUL and high bytes.
std::string text_of(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }

class DroppedFilesTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    DroppedFileStore store;

    // Expects exactly one entry. On any other count it still returns a default entry, so the test
    // goes on instead of indexing an empty vector.
    DroppedFile drop_one(const stdfs::path& path) {
        const auto files = store.take_drop({uri_of(path)});
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? DroppedFile{} : files.front();
    }
};

TEST_F(DroppedFilesTest, ReadsAGoodFileByteExact) {
    std::string contents = "Vorname;Nachname\r\n";
    // Pushed on its own, since a NUL inside a string literal would end the appended text there.
    contents.push_back('\0');
    contents += "\xC3\xA4\xFF";
    write_text(scratch / "Liste ä.csv", contents);

    const auto file = drop_one(scratch / "Liste ä.csv");
    EXPECT_EQ(file.name, "Liste ä.csv");
    EXPECT_EQ(file.size, contents.size());
    // The token is 32 characters long, and all of them are lowercase hex digits.
    EXPECT_EQ(file.token.size(), 32u);
    EXPECT_EQ(file.token.find_first_not_of("0123456789abcdef"), std::string::npos);

    auto read = store.read(file.token);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(text_of(value_of(read)), contents);
}

TEST_F(DroppedFilesTest, KeepsOnlyLocalRegularFilesOfFileUris) {
    write_text(scratch / "a.csv", "a");
    write_text(scratch / "b.csv", "bb");
    stdfs::create_directory(scratch / "folder");
    stdfs::create_symlink(scratch / "a.csv", scratch / "link.csv");
    ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);

    // Of these nine only a.csv and b.csv count, in drop order. Dropped are the folder, the link
    // (though it leads to a regular file), the pipe, the missing file, the https URI, the host
    // "elsewhere" and the text that is no URI; the host localhost is accepted.
    const auto files = store.take_drop({
        uri_of(scratch / "a.csv"),
        uri_of(scratch / "folder"),
        uri_of(scratch / "link.csv"),
        uri_of(scratch / "pipe"),
        uri_of(scratch / "missing.csv"),
        "https://example.org/list.csv",
        "file://elsewhere" + (scratch / "a.csv").string(),
        "file://localhost" + (scratch / "b.csv").string(),
        "not a uri",
    });
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "a.csv");
    EXPECT_EQ(files[1].name, "b.csv");
    EXPECT_EQ(files[1].size, 2u);
    // Each file of one drop gets its own token.
    EXPECT_NE(files[0].token, files[1].token);
}

TEST_F(DroppedFilesTest, RefusesUnknownAndStaleTokens) {
    write_text(scratch / "a.csv", "a");
    const auto first = drop_one(scratch / "a.csv");
    // A well-formed token that was never issued, and the empty token, get the same text as a stale
    // one.
    EXPECT_EQ(store.read("0123456789abcdef0123456789abcdef").error(), pellavo::dropped_file_gone_text);
    EXPECT_EQ(store.read("").error(), pellavo::dropped_file_gone_text);

    // Dropping the same path again issues a new token and makes the first one stale.
    const auto second = drop_one(scratch / "a.csv");
    EXPECT_NE(first.token, second.token);
    EXPECT_EQ(store.read(first.token).error(), pellavo::dropped_file_gone_text);
    EXPECT_TRUE(store.read(second.token).ok());

    // A drop in which nothing counts still ends the one before.
    store.take_drop({"https://example.org/x.csv"});
    EXPECT_EQ(store.read(second.token).error(), pellavo::dropped_file_gone_text);
}

// What lies at the path when the page reads may no longer be what was dropped.
TEST_F(DroppedFilesTest, RefusesWhatReplacedTheFileSinceTheDrop) {
    write_text(scratch / "outside.txt", "geheim");
    struct Case {
        const char* what;
        // A plain function pointer serves, because none of the lambdas captures anything.
        void (*replace)(const stdfs::path& at, const stdfs::path& outside);
        std::string error_start;
    };
    // The link leads to a readable regular file, yet the read fails with os error 40, so the store
    // does not follow a link put in the file's place. The pipe has no writer, so the loop
    // finishing shows that the read did not block on it.
    const Case cases[] = {
        {"a folder", [](const stdfs::path& at, const stdfs::path&) { stdfs::create_directory(at); },
         "„list.csv“ ist keine Datei."},
        {"a link", [](const stdfs::path& at, const stdfs::path& outside) { stdfs::create_symlink(outside, at); },
         "„list.csv“ konnte nicht gelesen werden: Too many levels of symbolic links (os error 40)"},
        {"a pipe", [](const stdfs::path& at, const stdfs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "„list.csv“ ist keine Datei."},
        {"nothing", [](const stdfs::path&, const stdfs::path&) {},
         "„list.csv“ konnte nicht gelesen werden: No such file or directory (os error 2)"},
    };
    for (const auto& c : cases) {
        const auto at = scratch / "list.csv";
        write_text(at, "a");
        const auto file = drop_one(at);
        // The dropped file goes first, so that replace can put something else at the same path.
        stdfs::remove(at);
        c.replace(at, scratch / "outside.txt");
        const auto read = store.read(file.token);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error(), c.error_start) << c.what;
        // Clears the path for the next round; stdfs::remove takes away a link itself, not
        // outside.txt.
        stdfs::remove(at);
    }
}

TEST_F(DroppedFilesTest, RefusesAFileAboveTheLimitAndTakesOneAtIt) {
    const auto at_limit = scratch / "full.csv";
    const auto above = scratch / "big.csv";
    write_text(at_limit, "");
    write_text(above, "");
    // truncate grows the empty files to exactly the limit, and to one byte more, without writing
    // their bytes.
    ASSERT_EQ(::truncate(at_limit.c_str(), static_cast<off_t>(pellavo::dropped_file_limit)), 0);
    ASSERT_EQ(::truncate(above.c_str(), static_cast<off_t>(pellavo::dropped_file_limit + 1)), 0);

    // Both files are listed, because the limit is applied when reading, not when dropping.
    const auto files = store.take_drop({uri_of(at_limit), uri_of(above)});
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(store.read(files[1].token).error(), "„big.csv“ ist größer als 64 MiB und kann nicht gelesen werden.");
    auto full = store.read(files[0].token);
    ASSERT_TRUE(full.ok()) << full.error();
    // A file exactly at the limit is read whole.
    EXPECT_EQ(value_of(full).size(), pellavo::dropped_file_limit);
}

TEST_F(DroppedFilesTest, ServiceAnswersBytesOrTheGermanError) {
    write_text(scratch / "a.csv", "Name\nAnna\n");
    // take_drop runs before the service is built, and the service gets the same store through the
    // shared pointer.
    auto store_ptr = std::make_shared<DroppedFileStore>();
    const auto files = store_ptr->take_drop({uri_of(scratch / "a.csv")});
    ASSERT_EQ(files.size(), 1u);
    pellavo::DropService service(store_ptr, std::make_shared<pellavo::FileWorker>());

    const auto answer_to = [&](std::string_view command, pellavo::bridge::Json args) {
        pellavo::bridge::Call call{"plugin:drop|" + std::string(command), std::move(args), {}, "main", "app://localhost"};
        return answer_of([&](pellavo::bridge::Reply reply) { service.handle(command, call, std::move(reply)); });
    };

    const auto good = answer_to("read_file", {{"token", files[0].token}});
    ASSERT_EQ(good.kind, pellavo::bridge::Answer::Kind::Bytes);
    EXPECT_EQ(text_of(good.bytes), "Name\nAnna\n");

    const auto stale = answer_to("read_file", {{"token", "ffffffffffffffffffffffffffffffff"}});
    EXPECT_EQ(stale.kind, pellavo::bridge::Answer::Kind::Error);
    EXPECT_EQ(stale.error, "Die Datei ist nicht mehr verfügbar.");
    EXPECT_NE(stale.status, 200);

    const auto missing = answer_to("read_file", pellavo::bridge::Json::object());
    EXPECT_EQ(missing.error, "Argument „token“ fehlt oder ist ungültig.");
    // A token that is no string is answered with status 400.
    EXPECT_EQ(answer_to("read_file", {{"token", 7}}).status, 400);
    // Only read_file is answered; any other command fails even with a valid token.
    EXPECT_EQ(answer_to("open", {{"token", files[0].token}}).kind, pellavo::bridge::Answer::Kind::Error);
}

}  // namespace
