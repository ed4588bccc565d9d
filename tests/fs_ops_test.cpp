/*
 * Tests DataFolder, which confines file operations to one base folder and answers each failure
 * with a German sentence ending in the OS error. A path is first resolved by name: dots are worked
 * out without touching the disk and percent signs stay literal. A path that climbs out, is
 * absolute or holds a NUL is refused before anything is done, and links are then followed only
 * while they stay inside. The other tests pin down each operation's effect and error text, the
 * clearing of hidden files left by interrupted copies, and writes that read back what they wrote
 * and fail on any difference. A hook given to the constructor lets the verified-write tests alter
 * the file between writing and reading back.
 */
#include "platform/services/fs_ops.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/result_check.h"
#include "tests/scratch_folder.h"

namespace {

namespace stdfs = std::filesystem;
using pellavo::fs::DataFolder;
using pellavo::fs::DirEntry;

// Copies the text's bytes into the vector the folder's calls take.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }
std::string text_of(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }

// The exact refusal, with the path quoted as the caller gave it, not in its resolved form.
std::string refused(std::string_view path) { return "Zugriff verweigert: „" + std::string(path) + "“ liegt nicht im Datenordner."; }

// A data folder inside a scratch home, with a file beside it that no call may
// ever reach.
class DataFolderTest : public ::testing::Test {
protected:
    ScratchFolder home;
    const stdfs::path base = home / "com.pellavo.app";
    // Built from the path before SetUp creates the folder, so the constructor must not need the
    // folder to exist.
    DataFolder folder{base.string()};

    void SetUp() override {
        // The folder, and a file beside it outside the folder, which every refusal below must
        // leave as it is.
        stdfs::create_directories(base);
        write_text(home / "secret.txt", "secret");
    }
};

// --- confinement -------------------------------------------------------------

TEST_F(DataFolderTest, RefusesPathsOutsideTheFolderBeforeTouchingAnything) {
    // The length is given, because a literal read as a C string would end at the NUL.
    const std::string with_nul("data\0.json", 10);
    // Each path leaves the folder: some climb above it, with or without harmless steps first, some
    // are absolute, and with_nul holds a NUL.
    const std::string paths[] = {"..", "../secret.txt", "a/../../secret.txt", "./../secret.txt", "/etc/passwd",
                                 (home / "secret.txt").string(), with_nul};
    const auto data = bytes("overwritten");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string text = refused(path);
        EXPECT_EQ(folder.exists(path).error(), text);
        EXPECT_EQ(folder.mkdir(path, true).error(), text);
        EXPECT_EQ(folder.read_dir(path).error(), text);
        EXPECT_EQ(folder.read_file(path).error(), text);
        EXPECT_EQ(folder.write_file(path, data, false).error(), text);
        EXPECT_EQ(folder.remove(path, true).error(), text);
        // copy_file and rename are tried with the outside path on each side.
        EXPECT_EQ(folder.copy_file(path, "copy").error(), text);
        EXPECT_EQ(folder.copy_file("copy", path).error(), text);
        EXPECT_EQ(folder.rename(path, "moved").error(), text);
        EXPECT_EQ(folder.rename("moved", path).error(), text);
    }
    // No call touched the outside file or created anything. The folder is empty, and home holds
    // only it and the outside file.
    EXPECT_EQ(read_text(home / "secret.txt"), "secret");
    EXPECT_TRUE(stdfs::is_empty(base));
    EXPECT_EQ(std::distance(stdfs::directory_iterator(home.path()), {}), 2);
}

TEST_F(DataFolderTest, DotsThatStayInsideAreResolvedByName) {
    // "a/.." cancels by name, so this writes data.json at the top.
    ASSERT_TRUE(folder.write_file("a/../data.json", bytes("db"), false)) << "the folder \"a\" need not exist";
    EXPECT_EQ(read_text(base / "data.json"), "db");
    ASSERT_TRUE(folder.mkdir("backups", false));
    EXPECT_TRUE(folder.write_file(".//backups/./auto.json", bytes("b"), false));
    EXPECT_EQ(read_text(base / "backups/auto.json"), "b");
    // "backups/.." is the folder itself, which exists.
    EXPECT_TRUE(value_of(folder.exists("backups/..")));
}

TEST_F(DataFolderTest, TakesPercentEncodedNamesLiterally) {
    // "%2e%2e" is a folder name of its own, not two dots, and "%2F" is no slash, so every write
    // below lands inside.
    ASSERT_TRUE(folder.mkdir("%2e%2e", false));
    ASSERT_TRUE(folder.write_file("%2e%2e/%2Fsecret.txt", bytes("x"), false));
    ASSERT_TRUE(folder.write_file("..%2Fsecret.txt", bytes("y"), false));
    EXPECT_EQ(read_text(base / "%2e%2e/%2Fsecret.txt"), "x");
    EXPECT_EQ(read_text(base / "..%2Fsecret.txt"), "y");
    EXPECT_EQ(read_text(home / "secret.txt"), "secret");
}

TEST_F(DataFolderTest, FollowsLinksThatStayInside) {
    write_text(base / "real/data.json", "db");
    stdfs::create_directory_symlink("real", base / "folder-link");
    stdfs::create_symlink("real/data.json", base / "file-link");
    // Relative to its own folder real/, this link climbs out of real and back into it, and so
    // stays inside.
    stdfs::create_symlink("../real/data.json", base / "real/up-and-back");

    EXPECT_EQ(text_of(value_of(folder.read_file("file-link"))), "db");
    EXPECT_EQ(text_of(value_of(folder.read_file("real/up-and-back"))), "db");
    ASSERT_TRUE(folder.write_file("folder-link/new.json", bytes("new"), false));
    EXPECT_EQ(read_text(base / "real/new.json"), "new");
    // Writing through a file link changes the file it names.
    ASSERT_TRUE(folder.write_file("file-link", bytes("through"), false));
    EXPECT_EQ(read_text(base / "real/data.json"), "through");
    // real holds data.json, up-and-back and new.json.
    EXPECT_EQ(value_of(folder.read_dir("folder-link")).size(), 3u);
}

TEST_F(DataFolderTest, RefusesLinksThatLeadOut) {
    stdfs::create_symlink("../secret.txt", base / "relative-out");
    stdfs::create_symlink(home / "secret.txt", base / "absolute-out");
    stdfs::create_directory_symlink(home.path(), base / "home-link");
    // A dangling link whose target would lie outside. A write that followed it would create
    // planted.txt in home, which the checks below rule out.
    stdfs::create_symlink("../planted.txt", base / "dangling-out");
    for (const char* path : {"relative-out", "absolute-out", "home-link/secret.txt", "dangling-out"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(folder.read_file(path).error(), refused(path));
        EXPECT_EQ(folder.write_file(path, bytes("x"), false).error(), refused(path));
        // Both overwrite and append are refused.
        EXPECT_EQ(folder.write_file(path, bytes("x"), true).error(), refused(path));
        EXPECT_EQ(folder.exists(path).error(), refused(path));
        EXPECT_EQ(folder.copy_file(path, "copy").error(), refused(path));
    }
    EXPECT_EQ(folder.read_dir("home-link").error(), refused("home-link"));
    // Even creating a folder through a link that leads out is refused.
    EXPECT_EQ(folder.mkdir("home-link/new", true).error(), refused("home-link/new"));
    EXPECT_EQ(folder.remove("home-link/secret.txt", false).error(), refused("home-link/secret.txt"));
    EXPECT_EQ(folder.rename("home-link/secret.txt", "stolen").error(), refused("home-link/secret.txt"));
    EXPECT_EQ(read_text(home / "secret.txt"), "secret");
    EXPECT_FALSE(stdfs::exists(home / "planted.txt"));
    EXPECT_FALSE(stdfs::exists(home / "new"));
    EXPECT_FALSE(stdfs::exists(base / "copy"));
}

TEST(NormalizeConfinedPath, GivesTheNameInsideOrNothing) {
    using pellavo::fs::normalize_confined_path;
    EXPECT_EQ(normalize_confined_path(""), "");
    // In "a//b/./../c/" the empty and "." parts drop out and ".." takes b away, leaving "a/c".
    EXPECT_EQ(normalize_confined_path("a//b/./../c/"), "a/c");
    // Climbing back to the top gives "", the folder itself.
    EXPECT_EQ(normalize_confined_path("a/.."), "");
    EXPECT_EQ(normalize_confined_path("%2e%2e/x"), "%2e%2e/x");
    // The second ".." would climb above the top, so there is no name inside.
    EXPECT_EQ(normalize_confined_path("a/../.."), std::nullopt);
    EXPECT_EQ(normalize_confined_path("/a"), std::nullopt);
    EXPECT_EQ(normalize_confined_path(std::string_view("a\0", 2)), std::nullopt);
}

// --- the contract --------------------------------------------------------------

TEST_F(DataFolderTest, ExistsAnswersForFilesFoldersAndMissingPaths) {
    write_text(base / "data.json", "{}");
    stdfs::create_directory(base / "backups");
    stdfs::create_symlink("nowhere", base / "dangling");
    // "" names the folder itself.
    EXPECT_TRUE(value_of(folder.exists("")));
    EXPECT_TRUE(value_of(folder.exists("data.json")));
    EXPECT_TRUE(value_of(folder.exists("backups")));
    EXPECT_FALSE(value_of(folder.exists("missing")));
    // A name below a file is answered false, not as an error.
    EXPECT_FALSE(value_of(folder.exists("data.json/inside")));
    // A link whose target is missing counts as missing.
    EXPECT_FALSE(value_of(folder.exists("dangling")));
}

TEST_F(DataFolderTest, MkdirErrorsAndRecursion) {
    write_text(base / "data.json", "{}");
    const std::string exists = "File exists (os error 17)";
    // Without recursion the parent must exist.
    EXPECT_EQ(folder.mkdir("a/b", false).error(), "Ordner „a/b“ konnte nicht angelegt werden: No such file or directory (os error 2)");
    EXPECT_TRUE(folder.mkdir("a/b/c", true));
    EXPECT_TRUE(stdfs::is_directory(base / "a/b/c"));
    // With recursion an existing folder is no error, and neither is "", the existing top. Without
    // recursion both fail with error 17.
    EXPECT_TRUE(folder.mkdir("a/b/c", true));
    EXPECT_TRUE(folder.mkdir("", true));
    EXPECT_EQ(folder.mkdir("a", false).error(), "Ordner „a“ konnte nicht angelegt werden: " + exists);
    EXPECT_EQ(folder.mkdir("", false).error(), "Ordner „“ konnte nicht angelegt werden: " + exists);
    // Recursion does not help when the name is taken by a file.
    EXPECT_EQ(folder.mkdir("data.json", true).error(), "Ordner „data.json“ konnte nicht angelegt werden: " + exists);
    EXPECT_EQ(folder.mkdir("data.json/x", true).error(),
              "Ordner „data.json/x“ konnte nicht angelegt werden: Not a directory (os error 20)");
}

TEST_F(DataFolderTest, ReadDirListsEntriesByTheirOwnType) {
    write_text(base / "b.json", "vier");
    stdfs::create_directory(base / "a");
    stdfs::create_directory_symlink("a", base / "c");
    // Entries come back sorted by name.
    const auto entries = value_of(folder.read_dir(""));
    ASSERT_EQ(entries.size(), 3u);
    const auto is = [](const DirEntry& e, const char* name, bool file, bool directory, bool link) {
        return e.name == name && e.is_file == file && e.is_directory == directory && e.is_symlink == link;
    };
    EXPECT_TRUE(is(entries[0], "a", false, true, false));
    EXPECT_TRUE(is(entries[1], "b.json", true, false, false));
    // The link to a folder is reported as a link alone, not as a folder, going by the entry
    // itself.
    EXPECT_TRUE(is(entries[2], "c", false, false, true));
    // A file with its own size; a link to a folder is no file and has none.
    EXPECT_EQ(entries[1].size, 4u);
    EXPECT_EQ(entries[2].size, 0u);
    EXPECT_EQ(folder.read_dir("b.json").error(), "Ordner „b.json“ konnte nicht gelesen werden: Not a directory (os error 20)");
    EXPECT_EQ(folder.read_dir("x").error(), "Ordner „x“ konnte nicht gelesen werden: No such file or directory (os error 2)");
}

TEST_F(DataFolderTest, ReadAndWriteKeepEveryByte) {
    // High bytes at the start, a NUL, 0xFF and CRLF must all survive the round trip.
    const std::vector<std::uint8_t> data = {0xEF, 0xBB, 0xBF, 'a', 0x00, 0xFF, '\r', '\n'};
    ASSERT_TRUE(folder.write_file("photo.bin", data, false));
    EXPECT_EQ(value_of(folder.read_file("photo.bin")), data);
    // The shorter rewrite leaves no tail of the longer file.
    ASSERT_TRUE(folder.write_file("photo.bin", bytes("short"), false));
    EXPECT_EQ(text_of(value_of(folder.read_file("photo.bin"))), "short");
    // An empty vector gives an empty file.
    ASSERT_TRUE(folder.write_file("empty", {}, false));
    EXPECT_TRUE(value_of(folder.read_file("empty")).empty());
}

TEST_F(DataFolderTest, AppendAddsAtTheEndAndCreatesAMissingFile) {
    // The first append creates the file.
    ASSERT_TRUE(folder.write_file("history.jsonl", bytes("1\n"), true));
    ASSERT_TRUE(folder.write_file("history.jsonl", bytes("2\n"), true));
    EXPECT_EQ(read_text(base / "history.jsonl"), "1\n2\n");
}

TEST_F(DataFolderTest, NewFilesGetTheUsualPermissions) {
    // 0666 & ~022 gives 0644 for the file, and 0777 & ~022 gives 0755 for the folder.
    const ScopedUmask mask(022);
    ASSERT_TRUE(folder.write_file("data.json", bytes("{}"), false));
    ASSERT_TRUE(folder.mkdir("avatars", false));
    EXPECT_EQ(permission_bits(base / "data.json"), 0644u);
    EXPECT_EQ(permission_bits(base / "avatars"), 0755u);
}

TEST_F(DataFolderTest, ReadAndWriteErrorTexts) {
    stdfs::create_directory(base / "backups");
    write_text(base / "data.json", "{}");
    EXPECT_EQ(folder.read_file("missing.json").error(), "„missing.json“ konnte nicht gelesen werden: No such file or directory (os error 2)");
    EXPECT_EQ(folder.read_file("backups").error(), "„backups“ konnte nicht gelesen werden: Is a directory (os error 21)");
    EXPECT_EQ(folder.write_file("nope/x.json", bytes("x"), false).error(),
              "„nope/x.json“ konnte nicht geschrieben werden: No such file or directory (os error 2)");
    EXPECT_EQ(folder.write_file("data.json/x", bytes("x"), false).error(),
              "„data.json/x“ konnte nicht geschrieben werden: Not a directory (os error 20)");
    EXPECT_EQ(folder.write_file("backups", bytes("x"), false).error(),
              "„backups“ konnte nicht geschrieben werden: Is a directory (os error 21)");
    // An empty path with append names the folder itself, hence error 21.
    EXPECT_EQ(folder.write_file("", bytes("x"), true).error(), "„“ konnte nicht geschrieben werden: Is a directory (os error 21)");
}

TEST_F(DataFolderTest, CopyReplacesTheTargetAndCarriesPermissions) {
    write_text(base / "data.json", "new database");
    ::chmod((base / "data.json").c_str(), 0640);
    write_text(base / "backups/auto.json", "an older and much longer database");
    // The longer old target is replaced whole and takes the source's mode 0640.
    ASSERT_TRUE(folder.copy_file("data.json", "backups/auto.json"));
    EXPECT_EQ(read_text(base / "backups/auto.json"), "new database");
    EXPECT_EQ(permission_bits(base / "backups/auto.json"), 0640u);
    EXPECT_EQ(read_text(base / "data.json"), "new database");
}

TEST_F(DataFolderTest, CopyOntoItselfKeepsTheContent) {
    write_text(base / "data.json", "keep me");
    stdfs::create_symlink("data.json", base / "alias.json");
    // Copying onto itself, by name or through a link, must not empty the file.
    EXPECT_TRUE(folder.copy_file("data.json", "data.json"));
    EXPECT_TRUE(folder.copy_file("data.json", "alias.json"));
    EXPECT_EQ(read_text(base / "data.json"), "keep me");
}

TEST_F(DataFolderTest, CopyThatFailsMidwayLeavesTheTargetByteForByte) {
    std::string previous(300 * 1024, '\0');
    // Bytes that depend on their position, so a change anywhere in the old file would show.
    for (std::size_t i = 0; i < previous.size(); ++i) previous[i] = static_cast<char>(i * 7);
    write_text(base / "data.json.bak", previous);
    write_text(base / "data.json", std::string(700 * 1024, 'n'));
    {
        // The cap of 512 KiB lies below the 700 KiB source, so the copy fails partway with error
        // 27.
        const FileSizeLimit limit(512 * 1024);
        const auto copied = folder.copy_file("data.json", "data.json.bak");
        ASSERT_FALSE(copied);
        EXPECT_EQ(copied.error(), "„data.json“ konnte nicht nach „data.json.bak“ kopiert werden: File too large (os error 27)");
    }
    // The old target keeps every byte.
    EXPECT_EQ(read_text(base / "data.json.bak"), previous);
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(base)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.json", "data.json.bak"}));  // no temporary file left

    // Once the limit's scope ends, the same copy succeeds.
    ASSERT_TRUE(folder.copy_file("data.json", "data.json.bak"));
    EXPECT_EQ(read_text(base / "data.json.bak"), std::string(700 * 1024, 'n'));
}

std::vector<std::string> names_in(const stdfs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(DataFolderTest, RemovesWhatInterruptedCopiesLeftAndNothingElse) {
    write_text(base / "data.json", std::string(700 * 1024, 'n'));
    // A copy killed halfway: the file size limit's signal ends the process.
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this fixture's folder
    EXPECT_EXIT(
        {
            ::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 512 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            (void)folder.copy_file("data.json", "data.json.bak");
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    std::vector<std::string> left = names_in(base);
    ASSERT_EQ(left.size(), 2u);
    // The killed copy left a hidden file beside the target, in the form that
    // remove_interrupted_copies looks for.
    EXPECT_TRUE(pellavo::fs::is_temporary_copy_name(left[0])) << left[0];
    EXPECT_TRUE(left[0].starts_with(".data.json.bak.copy-")) << left[0];

    // Each of these misses one part of the removed form: a leading dot, a name, ".copy-" and
    // exactly eight lowercase hex digits.
    const std::vector<std::string> kept = {
        ".notes.copy-1234567",      // seven digits
        ".notes.copy-ABCDEF12",     // not as copy_file writes them
        ".notes.copy-123456789",
        "notes.copy-12345678",      // not hidden
        ".copy-12345678",
        "data.json",
    };
    for (const auto& name : kept) write_text(base / name, "x");
    // This name has the removed form, so it goes together with the leftover, for a total of 2.
    write_text(base / ".data.json.bak.tmp.copy-0a1b2c3d", "cut");
    // A folder, a link to the outside file and a file in a subfolder share the form but are kept;
    // only regular files at the top are removed.
    stdfs::create_directory(base / ".folder.copy-12345678");
    stdfs::create_symlink(home / "secret.txt", base / ".link.copy-12345678");
    write_text(base / "backups" / ".auto-2024-05-01.json.copy-12345678", "elsewhere");

    // Answers the number of files removed.
    EXPECT_EQ(pellavo::fs::remove_interrupted_copies(folder), 2u);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".folder.copy-12345678", ".link.copy-12345678", "backups"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(base), expected);
    EXPECT_EQ(read_text(home / "secret.txt"), "secret");
}

TEST_F(DataFolderTest, CopyErrorTextsNameBothPaths) {
    stdfs::create_directory(base / "backups");
    write_text(base / "data.json", "{}");
    const auto text = [](const char* from, const char* to, const char* os) {
        return std::string("„") + from + "“ konnte nicht nach „" + to + "“ kopiert werden: " + os;
    };
    EXPECT_EQ(folder.copy_file("missing", "x").error(), text("missing", "x", "No such file or directory (os error 2)"));
    // A folder on either side of the copy gives error 21.
    EXPECT_EQ(folder.copy_file("backups", "x").error(), text("backups", "x", "Is a directory (os error 21)"));
    EXPECT_EQ(folder.copy_file("data.json", "backups").error(), text("data.json", "backups", "Is a directory (os error 21)"));
    EXPECT_EQ(folder.copy_file("data.json", "no/x").error(), text("data.json", "no/x", "No such file or directory (os error 2)"));
    // No failed copy created its target.
    EXPECT_FALSE(stdfs::exists(base / "x"));
}

TEST_F(DataFolderTest, RenameReplacesTheTargetInOneStep) {
    write_text(base / "data.json.tmp", "new");
    write_text(base / "data.json", "old");
    // The target is replaced and the source name is gone.
    ASSERT_TRUE(folder.rename("data.json.tmp", "data.json"));
    EXPECT_EQ(read_text(base / "data.json"), "new");
    EXPECT_FALSE(stdfs::exists(base / "data.json.tmp"));

    write_text(base / "old-folder/a.jpg", "a");
    ASSERT_TRUE(folder.mkdir("avatars", false));
    // Rename also moves a file between folders and renames a folder.
    ASSERT_TRUE(folder.rename("old-folder/a.jpg", "avatars/a.jpg"));
    ASSERT_TRUE(folder.rename("old-folder", "renamed-folder"));
    EXPECT_EQ(read_text(base / "avatars/a.jpg"), "a");
    EXPECT_TRUE(stdfs::is_directory(base / "renamed-folder"));

    EXPECT_EQ(folder.rename("missing", "x").error(),
              "„missing“ konnte nicht in „x“ umbenannt werden: No such file or directory (os error 2)");
    EXPECT_EQ(folder.rename("data.json", "avatars").error(),
              "„data.json“ konnte nicht in „avatars“ umbenannt werden: Is a directory (os error 21)");
    // Renaming the folder itself, "", fails with error 16.
    EXPECT_EQ(folder.rename("", "moved").error(),
              "„“ konnte nicht in „moved“ umbenannt werden: Device or resource busy (os error 16)");
}

TEST_F(DataFolderTest, RemoveFilesFoldersAndTrees) {
    write_text(base / "data.json", "{}");
    write_text(base / "avatars/a.jpg", "a");
    write_text(base / "avatars/deep/b.jpg", "b");
    // A link inside the tree that leads out to home.
    stdfs::create_directory_symlink(home.path(), base / "avatars/home-link");
    stdfs::create_directory(base / "empty");

    EXPECT_TRUE(folder.remove("data.json", false));
    EXPECT_TRUE(folder.remove("empty", false));
    // Without recursion a folder that is not empty is refused with error 39.
    EXPECT_EQ(folder.remove("avatars", false).error(), "„avatars“ konnte nicht entfernt werden: Directory not empty (os error 39)");
    EXPECT_TRUE(folder.remove("avatars", true));
    EXPECT_TRUE(stdfs::is_empty(base));
    EXPECT_EQ(read_text(home / "secret.txt"), "secret");  // the link went, not what it led to
    EXPECT_EQ(folder.remove("missing", false).error(), "„missing“ konnte nicht entfernt werden: No such file or directory (os error 2)");
    // "" is not removed even recursively: the call fails with error 2 and the folder stays.
    EXPECT_EQ(folder.remove("", true).error(), "„“ konnte nicht entfernt werden: No such file or directory (os error 2)");
    EXPECT_TRUE(stdfs::is_directory(base));
}

TEST(DataFolderMissing, ExistsIsFalseMkdirCreatesItOthersFail) {
    ScratchFolder home;
    // Both the base and the share folder above it are missing.
    const auto base = home / "share/com.pellavo.app";
    const DataFolder folder(base.string());
    // A missing folder is no error for exists; the answer is only false.
    EXPECT_FALSE(value_of(folder.exists("")));
    EXPECT_FALSE(value_of(folder.exists("data.json")));
    EXPECT_EQ(folder.read_file("data.json").error(), "„data.json“ konnte nicht gelesen werden: No such file or directory (os error 2)");
    EXPECT_EQ(folder.write_file("data.json", bytes("{}"), false).error(),
              "„data.json“ konnte nicht geschrieben werden: No such file or directory (os error 2)");
    // Without recursion even the top "" cannot be made while the folders above it are missing.
    EXPECT_EQ(folder.mkdir("", false).error(), "Ordner „“ konnte nicht angelegt werden: No such file or directory (os error 2)");
    EXPECT_FALSE(stdfs::exists(home / "share"));

    // Recursion creates the base and the folders above it.
    ASSERT_TRUE(folder.mkdir("backups", true));
    EXPECT_TRUE(stdfs::is_directory(base / "backups"));
    stdfs::remove_all(home / "share");
    // After the whole tree is gone, mkdir("", true) creates the base again.
    ASSERT_TRUE(folder.mkdir("", true));
    EXPECT_TRUE(stdfs::is_directory(base));
}

}  // namespace

// --- verified writes -----------------------------------------------------------

namespace verified {

// The exact sentence for any difference found on reading back.
const std::string mismatch =
    "Die geschriebene Datei stimmt nicht mit den Daten überein — vermutlich ist die Festplatte voll. Es wurde nichts überschrieben.";

// A disk that keeps something else than it was given: the alteration runs
// between the flush and the read-back.
DataFolder altering(const stdfs::path& base, std::function<void(int)> alter) {
    // The hook's string_view argument is ignored; only the descriptor is passed on.
    return DataFolder(base.string(), [alter = std::move(alter)](int fd, std::string_view) { alter(fd); });
}

}  // namespace verified

TEST_F(DataFolderTest, VerifiedWritesReplaceThenAddPiecesThatReadBackExactly) {
    write_text(base / "data.json.tmp", "an older and much longer text than the new one");
    // At offset 0 the write replaces the whole longer file, not just its start.
    ASSERT_TRUE(folder.write_verified("data.json.tmp", bytes("{\"a\":"), 0));
    // The piece goes at offset 5, the length of "{\"a\":" written before it.
    ASSERT_TRUE(folder.write_verified("data.json.tmp", bytes("\"Grüße\"}"), 5));
    EXPECT_EQ(read_text(base / "data.json.tmp"), "{\"a\":\"Grüße\"}");
    // The name resolves to fresh.json at the top, and no data gives an empty file.
    ASSERT_TRUE(folder.write_verified("new/../fresh.json", {}, 0));
    EXPECT_EQ(read_text(base / "fresh.json"), "");
}

TEST_F(DataFolderTest, VerifiedWritesFailWhenTheFileDoesNotHoldWhatWasWritten) {
    struct Case {
        const char* name;
        std::function<void(int)> alter;
    };
    // Each alteration leaves the file one byte off from the data: changed, shorter or longer.
    const Case cases[] = {
        {"its last byte changed", [](int fd) { ASSERT_EQ(::pwrite(fd, "X", 1, ::lseek(fd, 0, SEEK_END) - 1), 1); }},
        {"cut short", [](int fd) { ASSERT_EQ(::ftruncate(fd, ::lseek(fd, 0, SEEK_END) - 1), 0); }},
        {"a byte more", [](int fd) { ASSERT_EQ(::pwrite(fd, "!", 1, ::lseek(fd, 0, SEEK_END)), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on the same folder as the fixture, but alters every file it writes.
        const DataFolder disk = verified::altering(base, c.alter);
        EXPECT_EQ(disk.write_verified("data.json.tmp", bytes("{\"a\":1}"), 0).error(), verified::mismatch);
        // The fixture's unaltered folder rewrites the five-byte start, so the next call adds at
        // offset 5.
        ASSERT_TRUE(folder.write_verified("data.json.tmp", bytes("{\"a\":"), 0));
        // A piece added at an offset is read back and checked too.
        EXPECT_EQ(disk.write_verified("data.json.tmp", bytes("1}"), 5).error(), verified::mismatch) << "an added piece";
    }
}

TEST_F(DataFolderTest, AVerifiedPieceFailsUnlessTheFileHoldsThePiecesBefore) {
    write_text(base / "data.json.tmp", "{\"a\":");
    // The file holds 5 bytes, so a piece at offset 4 or 6 does not follow them and is refused.
    for (const std::uint64_t at : {std::uint64_t{4}, std::uint64_t{6}}) {
        EXPECT_EQ(folder.write_verified("data.json.tmp", bytes("1}"), at).error(), verified::mismatch) << at;
    }
    EXPECT_EQ(read_text(base / "data.json.tmp"), "{\"a\":") << "nothing added at the wrong place";
    // A piece needs an existing file; a missing one gives error 2 and is not created.
    EXPECT_EQ(folder.write_verified("missing.tmp", bytes("1}"), 5).error(),
              "„missing.tmp“ konnte nicht geschrieben werden: No such file or directory (os error 2)");
}

TEST_F(DataFolderTest, VerifiedWritesRefuseWhatIsNoRegularFileAndStayInside) {
    ASSERT_EQ(::mkfifo((base / "pipe").c_str(), 0600), 0);
    // A pipe is refused with error 22 instead of being written or waited on.
    EXPECT_EQ(folder.write_verified("pipe", bytes("x"), 0).error(), "„pipe“ konnte nicht geschrieben werden: Invalid argument (os error 22)");
    stdfs::create_directory(base / "backups");
    EXPECT_EQ(folder.write_verified("backups", bytes("x"), 0).error(), "„backups“ konnte nicht geschrieben werden: Is a directory (os error 21)");
    // Verified writes go through the same confinement as every other call.
    EXPECT_EQ(folder.write_verified("../secret.txt", bytes("x"), 0).error(), refused("../secret.txt"));
    EXPECT_EQ(read_text(home / "secret.txt"), "secret");
}
