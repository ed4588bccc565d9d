/*
 * Tests migrate_legacy_data_dir, which fills the current data folder from the sibling legacy
 * folder, and copy_tree, which it builds on. Each test lays out files under a scratch home and
 * runs the migration, capturing the single line it prints on stderr. It then compares snapshots of
 * the folders. The cases cover when the migration is skipped silently: when a current database
 * already exists, or when the legacy folder has no database. They also cover what is copied or
 * overwritten, which entries stop it with an error, and that the legacy database is copied after
 * everything else.
 */
#include "host/migrate.h"

#include <sys/stat.h>

#include <map>

#include <gtest/gtest.h>

#include "tests/scratch_folder.h"

namespace {

namespace stdfs = std::filesystem;

const std::string kSuccessLine = "[migration] Datenordner aus com.tessaron.app übernommen\n";
// The error text for a source entry that is neither a regular file nor a link to one.
const std::string kNotRegular = "the source path is neither a regular file nor a symlink to a regular file";

std::string failure_line(const std::string& error) {
    return "[migration] Übernahme aus com.tessaron.app fehlgeschlagen: " + error + "\n";
}

// Every entry below `root` by relative path: "dir/", "link -> target" or the
// file's content.
std::map<std::string, std::string> snapshot(const stdfs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
        const std::string name = stdfs::relative(entry.path(), root).string();
        // Links are checked first and recorded by their target, so a link is never followed into
        // another tree.
        if (entry.is_symlink()) entries[name] = "-> " + stdfs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) entries[name + "/"] = "";
        else if (entry.is_regular_file()) entries[name] = read_text(entry.path());
        else entries[name] = "(special)";
    }
    return entries;
}

class Migration : public ::testing::Test {
protected:
    // Declared before current and legacy, so home exists when their initializers use it.
    ScratchFolder home;
    const stdfs::path current = home / "com.pellavo.app";
    const stdfs::path legacy = home / "com.tessaron.app";

    // Runs the migration; returns what it wrote on stderr.
    std::string migrate() {
        ::testing::internal::CaptureStderr();
        // Only the current folder is passed in. The legacy folder is found as its sibling under
        // the same home.
        pellavo::migrate_legacy_data_dir(current);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(Migration, DoesNothingWhenTheCurrentFolderHoldsADatabase) {
    write_text(current / "data.json", "current");
    write_text(legacy / "data.json", "legacy");
    write_text(legacy / "history.jsonl", "legacy history");
    EXPECT_EQ(migrate(), "");
    // The legacy database and history were not copied, and nothing besides the existing database
    // is in the current folder.
    EXPECT_EQ(snapshot(current), (std::map<std::string, std::string>{{"data.json", "current"}}));
}

TEST_F(Migration, ACurrentDatabaseThatIsAFolderStillCounts) {
    // The path exists only as a folder, yet the migration still counts it as a current database
    // and stays silent.
    stdfs::create_directories(current / "data.json");
    write_text(legacy / "data.json", "legacy");
    EXPECT_EQ(migrate(), "");
}

TEST_F(Migration, DoesNothingWithoutALegacyDatabase) {
    write_text(legacy / "history.jsonl", "h");
    write_text(legacy / "avatars/a.jpg", "jpg");
    EXPECT_EQ(migrate(), "");
    // Without a legacy database, not even the current folder is created.
    EXPECT_FALSE(stdfs::exists(current));
}

TEST_F(Migration, CreatesAMissingCurrentFolderAndFillsIt) {
    write_text(legacy / "data.json", "{\"contacts\":[]}");
    write_text(legacy / "data.json.bak", "bak");
    write_text(legacy / ".DS_Store", "hidden");
    write_text(legacy / "backups/auto-2024-05-01.json", "backup");
    // A nested file named data.json, an empty folder and a hidden file are all copied like any
    // other entry.
    write_text(legacy / "backups/data.json", "nested copy");
    stdfs::create_directories(legacy / "avatars/empty");
    const auto before = snapshot(legacy);

    EXPECT_EQ(migrate(), kSuccessLine);
    EXPECT_EQ(snapshot(current), before);
    EXPECT_EQ(snapshot(legacy), before);  // only read
}

TEST_F(Migration, OverwritesSameNamedFilesAndKeepsTheOthers) {
    write_text(current / "avatars/kept.jpg", "kept");
    write_text(current / "avatars/same.jpg", "old");
    // The old history is longer than the new one. The expected "new" shows that the file is fully
    // replaced, with none of the old tail left.
    write_text(current / "history.jsonl", "a much longer old history than the new one");
    write_text(legacy / "data.json", "db");
    write_text(legacy / "avatars/same.jpg", "new");
    write_text(legacy / "history.jsonl", "new");

    EXPECT_EQ(migrate(), kSuccessLine);
    EXPECT_EQ(snapshot(current), (std::map<std::string, std::string>{
                                     {"avatars/", ""},
                                     {"avatars/kept.jpg", "kept"},
                                     {"avatars/same.jpg", "new"},
                                     {"data.json", "db"},
                                     {"history.jsonl", "new"},
                                 }));
}

TEST_F(Migration, CarriesPermissionBits) {
    write_text(legacy / "data.json", "db");
    write_text(legacy / "onboarding.json", "{}");
    ::chmod((legacy / "onboarding.json").c_str(), 0640);
    write_text(current / "onboarding.json", "old");
    ::chmod((current / "onboarding.json").c_str(), 0666);
    EXPECT_EQ(migrate(), kSuccessLine);
    // The source's 0640 replaces the destination's 0666 on an existing file.
    EXPECT_EQ(permission_bits(current / "onboarding.json"), 0640u);
}

TEST_F(Migration, CopiesALinkToAFileAsARegularFile) {
    write_text(home / "elsewhere.json", "linked content");
    write_text(legacy / "data.json", "db");
    stdfs::create_symlink(home / "elsewhere.json", legacy / "onboarding.json");
    EXPECT_EQ(migrate(), kSuccessLine);
    EXPECT_FALSE(stdfs::is_symlink(current / "onboarding.json"));
    EXPECT_EQ(read_text(current / "onboarding.json"), "linked content");
}

TEST_F(Migration, StopsAtAnEntryThatIsNoRegularFileWithoutCopyingTheDatabase) {
    struct Case {
        const char* what;
        void (*make)(const stdfs::path& entry, const stdfs::path& home);
    };
    const Case cases[] = {
        {"link to a folder", [](const stdfs::path& entry, const stdfs::path& home) {
             stdfs::create_directories(home / "folder");
             stdfs::create_directory_symlink(home / "folder", entry);
         }},
        // A pipe must never be opened for reading: that would hang the start.
        {"named pipe", [](const stdfs::path& entry, const stdfs::path&) { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        const auto legacy_dir = scratch / "com.tessaron.app";
        const auto current_dir = scratch / "com.pellavo.app";
        write_text(legacy_dir / "data.json", "db");
        // The bad entry is placed at "backups" inside the legacy folder. The database beside it
        // must not be copied.
        c.make(legacy_dir / "backups", scratch.path());
        ::testing::internal::CaptureStderr();
        pellavo::migrate_legacy_data_dir(current_dir);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), failure_line(kNotRegular));
        EXPECT_FALSE(stdfs::exists(current_dir / "data.json"));
    }
}

TEST_F(Migration, AnUnreadableDatabaseComesLastAndFails) {
    // A folder at the database path passes the existence check but cannot be copied as a file. The
    // other entries are still copied first.
    stdfs::create_directories(legacy / "data.json");  // exists, but is no file to copy
    write_text(legacy / "history.jsonl", "h");
    write_text(legacy / "avatars/a.jpg", "jpg");
    EXPECT_EQ(migrate(), failure_line(kNotRegular));
    EXPECT_EQ(read_text(current / "history.jsonl"), "h");
    EXPECT_EQ(read_text(current / "avatars/a.jpg"), "jpg");
    EXPECT_FALSE(stdfs::exists(current / "data.json"));
}

TEST_F(Migration, NeverWritesThroughADanglingDatabaseLink) {
    write_text(legacy / "data.json", "db");
    stdfs::create_directories(current);
    // A dangling link does not count as an existing current database, so the migration runs. It
    // must fail at this entry without creating the link's target.
    stdfs::create_symlink(home / "planted.json", current / "data.json");
    EXPECT_EQ(migrate(), failure_line("Too many levels of symbolic links (os error 40)"));
    EXPECT_FALSE(stdfs::exists(home / "planted.json"));
}

TEST(CopyTree, ReturnsTheFirstErrorAndCopiesNothingAfterIt) {
    ScratchFolder dir;
    write_text(dir / "source/a.txt", "a");
    stdfs::create_symlink(dir / "nowhere", dir / "source/dangling");
    // The dangling link has no target, so the copy returns ENOENT (2) as its first error.
    EXPECT_EQ(pellavo::copy_tree(dir / "source", dir / "target/deeper"),
              std::optional<std::string>("No such file or directory (os error 2)"));
    // The target's parent folders are created before the error.
    EXPECT_TRUE(stdfs::is_directory(dir / "target/deeper"));
}

}  // namespace
