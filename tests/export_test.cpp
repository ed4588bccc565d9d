/*
 * Tests write_export, which writes an export to a path the user chose and answers nullopt or a
 * German sentence naming the failure. The bytes go to a hidden file beside the target, either in
 * one call or in pieces marked first, middle and last. Only a whole write or the last piece puts
 * them in the target's place, so a failure or a killed process leaves the old file as it was.
 * Links are followed to the file they name and are kept. Whatever is no regular file, the kernel's
 * /proc and /sys files included, is refused before anything is written, and the hidden file of a
 * killed writer is cleared by the next export into that folder.
 */
#include "host/export.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fd_io.h"
#include "tests/scratch_folder.h"

namespace {

using pellavo::ExportPiece;
using pellavo::write_export;

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    // Sorted so the checks do not depend on directory order. Names starting with a dot sort before
    // letters, which the index checks further down rely on.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WriteExport, AnswersEachFailureWithItsSentence) {
    ScratchFolder dir;
    write_text(dir / "plain.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    // 300 characters is longer than one name may be on the usual Linux filesystems, hence os error
    // 36.
    const std::string long_name = (dir / std::string(300, 'n')).string();
    struct Case {
        std::string path;
        std::string answer;
    };
    // A bare name, the root and the empty string get the same sentence as a missing parent or a
    // parent that is a file. Only a folder as target and a name that is too long reach the OS
    // error.
    const Case cases[] = {
        {"liste.csv", "Der Ordner für „liste.csv“ existiert nicht."},
        {"/", "Der Ordner für „/“ existiert nicht."},
        {"", "Der Ordner für „“ existiert nicht."},
        {(dir / "missing/liste.csv").string(), "Der Ordner für „" + (dir / "missing/liste.csv").string() + "“ existiert nicht."},
        {(dir / "plain.txt/liste.csv").string(), "Der Ordner für „" + (dir / "plain.txt/liste.csv").string() + "“ existiert nicht."},
        {(dir / "folder").string(), "Datei konnte nicht angelegt werden: Is a directory (os error 21)"},
        {long_name, "Datei konnte nicht angelegt werden: File name too long (os error 36)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(write_export(c.path, "Name;E-Mail\n"), c.answer) << c.path;
    }
    // None of the failures created the missing folder or wrote into the existing folder and file.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    EXPECT_EQ(read_text(dir / "plain.txt"), "x");
}

TEST(WriteExport, RefusesWhatIsNoRegularFileWithoutBlockingOrWriting) {
    ScratchFolder dir;
    const auto lonely_pipe = dir / "pipe-without-reader";
    const auto read_pipe = dir / "pipe-with-reader";
    ASSERT_EQ(::mkfifo(lonely_pipe.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(read_pipe.c_str(), 0600), 0);
    // Opened non-blocking so this open does not wait for a writer. With a reader present, a
    // writer's open would succeed, so the refusal must come from the type check.
    const pellavo::fs::UniqueFd reader(::open(read_pipe.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink(lonely_pipe, dir / "link-to-pipe");
    const auto refused = [](const std::filesystem::path& path) {
        return "Datei konnte nicht angelegt werden: „" + path.string() + "“ ist keine gewöhnliche Datei.";
    };
    const std::pair<std::string, std::string> cases[] = {
        {lonely_pipe.string(), refused(lonely_pipe)},  // a blocking open would wait here for ever
        {read_pipe.string(), refused(read_pipe)},
        {(dir / "link-to-pipe").string(), refused(dir / "link-to-pipe")},
        {"/dev/null", refused("/dev/null")},
        {(dir / "folder").string(), "Datei konnte nicht angelegt werden: Is a directory (os error 21)"},
    };
    // Only the folder gets the OS error. The pipes, the link to a pipe and the character device
    // /dev/null all get the not-a-regular-file sentence.
    for (const auto& [path, answer] : cases) EXPECT_EQ(write_export(path, "abc"), answer) << path;
    char buffer[8];
    EXPECT_EQ(::read(reader.get(), buffer, sizeof buffer), 0);  // nothing came, and no writer is left
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

// The kernel's files pass for regular ones: a write to /proc/self/comm
// renames this process, one to sysfs changes a setting.
TEST(WriteExport, RefusesAFileOfTheKernelsBeforeWritingAnything) {
    ScratchFolder dir;
    std::filesystem::create_symlink("/proc/self/comm", dir / "link-to-comm");
    // Read before any write, to show afterwards that the process name stayed.
    const std::string name_before = read_text("/proc/self/comm");
    const auto refused = [](const std::string& path) {
        return "Datei konnte nicht angelegt werden: „" + path + "“ ist keine gewöhnliche Datei.";
    };
    for (const std::string& path : {std::string("/proc/self/comm"), (dir / "link-to-comm").string(),
                                   std::string("/sys/kernel/uevent_seqnum")}) {
        // Skips a path the running system does not have.
        if (!std::filesystem::exists(path)) continue;
        EXPECT_EQ(write_export(path, "eingeschleust"), refused(path)) << path;
    }
    EXPECT_EQ(read_text("/proc/self/comm"), name_before);
    // A new name under /proc is not refused by type; it fails at creation with the kernel's error
    // 2.
    EXPECT_EQ(write_export("/proc/self/neu.csv", "x"), "Datei konnte nicht angelegt werden: No such file or directory (os error 2)");
}

// A failure at any point leaves the file it was to replace as it was, and
// nothing beside it.
TEST(WriteExport, AFailedWriteLeavesTheOldFileAndNothingBesideIt) {
    ScratchFolder dir;
    const auto target = dir / "backup.pellavo";
    const std::string old_bytes = "last month's backup";
    write_text(target, old_bytes);
    const std::string path = target.string();
    const FileSizeLimit limit(1024);
    // Writes are capped at 1024 bytes here, so 4096 bytes fail with error 27 and the target keeps
    // its bytes.
    EXPECT_EQ(write_export(path, std::string(4096, 'x')), "Schreiben fehlgeschlagen: File too large (os error 27)");
    EXPECT_EQ(read_text(target), old_bytes);
    // 600 bytes fit under the cap. The middle piece would take the file to 1200 and fails.
    EXPECT_EQ(write_export(path, std::string(600, 'x'), ExportPiece::first), std::nullopt);
    EXPECT_EQ(names_in(dir.path()).size(), 2u);  // the target and the new file beside it
    EXPECT_EQ(write_export(path, std::string(600, 'y'), ExportPiece::middle), "Schreiben fehlgeschlagen: File too large (os error 27)");
    EXPECT_EQ(read_text(target), old_bytes);
    // The failed middle piece took the first piece's file away, so the last piece finds no
    // beginning, and the target still holds the old bytes.
    EXPECT_EQ(write_export(path, "z", ExportPiece::last), "Schreiben fehlgeschlagen: Der Anfang der Datei „" + path + "“ fehlt.");
    EXPECT_EQ(read_text(target), old_bytes);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"backup.pellavo"});
    // A new target that fails leaves no file either.
    EXPECT_EQ(write_export((dir / "new.csv").string(), std::string(4096, 'x')), "Schreiben fehlgeschlagen: File too large (os error 27)");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"backup.pellavo"});
}

TEST(WriteExport, PiecesReplaceTheFileOnlyWithTheLast) {
    ScratchFolder dir;
    const auto target = dir / "liste.csv";
    write_text(target, "alt");
    ::chmod(target.c_str(), 0640);
    const std::string path = target.string();
    EXPECT_EQ(write_export(path, "Vor", ExportPiece::first), std::nullopt);
    EXPECT_EQ(write_export(path, "name;", ExportPiece::middle), std::nullopt);
    // First and middle pieces leave the target alone.
    EXPECT_EQ(read_text(target), "alt");
    EXPECT_EQ(write_export(path, "E-Mail\n", ExportPiece::last), std::nullopt);
    EXPECT_EQ(read_text(target), "Vorname;E-Mail\n");
    // The replacement keeps the mode 0640 of the file it replaced.
    EXPECT_EQ(permission_bits(target), 0640u);
    // A new start drops the pieces of one that never ended.
    EXPECT_EQ(write_export(path, "cut off", ExportPiece::first), std::nullopt);
    // A second first piece drops "cut off", so only "neu" and "!" make up the file.
    EXPECT_EQ(write_export(path, "neu", ExportPiece::first), std::nullopt);
    EXPECT_EQ(write_export(path, "!", ExportPiece::last), std::nullopt);
    EXPECT_EQ(read_text(target), "neu!");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"liste.csv"});
}

// As an editor saves: the link stays and the file it names is replaced,
// through a chain of links and for a link whose file is not there yet.
TEST(WriteExport, ReplacesTheFileALinkNamesAndKeepsTheLink) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "real");
    write_text(dir / "real/kontakte.csv", "alt");
    ::chmod((dir / "real/kontakte.csv").c_str(), 0600);
    // The relative target is resolved from the link's own folder, dir.
    std::filesystem::create_symlink("real/kontakte.csv", dir / "inner");
    std::filesystem::create_symlink(dir / "inner", dir / "outer");
    std::filesystem::create_symlink("real/noch-nicht.csv", dir / "dangling");
    EXPECT_EQ(write_export((dir / "outer").string(), "neu"), std::nullopt);
    // The dangling link's file is created in real/, where the link points.
    EXPECT_EQ(write_export((dir / "dangling").string(), "frisch"), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "outer"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "inner"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
    EXPECT_EQ(read_text(dir / "real/kontakte.csv"), "neu");
    EXPECT_EQ(permission_bits(dir / "real/kontakte.csv"), 0600u);
    EXPECT_EQ(read_text(dir / "real/noch-nicht.csv"), "frisch");
    // No hidden file is left beside either replaced file.
    EXPECT_EQ(names_in(dir / "real"), (std::vector<std::string>{"kontakte.csv", "noch-nicht.csv"}));
    std::filesystem::create_symlink("loop-b", dir / "loop-a");
    std::filesystem::create_symlink("loop-a", dir / "loop-b");
    // Two links naming each other give os error 40 instead of an endless loop.
    EXPECT_EQ(write_export((dir / "loop-a").string(), "x"),
              "Datei konnte nicht angelegt werden: Too many levels of symbolic links (os error 40)");
}

// A program killed between two pieces leaves the old file whole and its
// unfinished file beside it, which the next export into the folder removes;
// one that is still being written stays.
TEST(WriteExport, AKilledWriterLeavesTheOldFileWhole) {
    ScratchFolder dir;
    const auto target = dir / "backup.pellavo";
    write_text(target, "old backup");
    int ready[2];
    // The child reports through this pipe once both pieces are written, so the kill lands between
    // two pieces. O_CLOEXEC keeps the ends out of any program started by exec.
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // True only when both calls answer nullopt, that is, without an error.
        const bool written = !write_export(target.string(), std::string(100000, 'n'), ExportPiece::first) &&
                             !write_export(target.string(), std::string(100000, 'n'), ExportPiece::middle);
        const char said = written ? '1' : '0';
        // Exits with 1 if the parent cannot be told; pause then waits for the kill.
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    // With its own write end closed, the parent's read gets end of file instead of waiting for
    // ever if the child dies without a word.
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(said, '1');
    // SIGKILL cannot be caught, so write_export gets no chance to clean up.
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_EQ(read_text(target), "old backup");
    const auto left = names_in(dir.path());
    ASSERT_EQ(left.size(), 2u);
    // The unfinished file is hidden: its first 16 characters are a dot, the target's name and
    // another dot.
    EXPECT_EQ(left[0].substr(0, 16), ".backup.pellavo.");

    const auto other = dir / "other.csv";
    // The first piece of another export already removed the killed writer's file. The folder again
    // holds two names, and the hidden one is new.
    EXPECT_EQ(write_export(other.string(), "a", ExportPiece::first), std::nullopt);
    const auto during = names_in(dir.path());
    ASSERT_EQ(during.size(), 2u);
    EXPECT_NE(during[0], left[0]);
    EXPECT_EQ(write_export((dir / "third.csv").string(), "b"), std::nullopt);
    // A whole write into the folder leaves the unfinished file of other.csv in place.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{during[0], "backup.pellavo", "third.csv"}));
    EXPECT_EQ(write_export(other.string(), "c", ExportPiece::last), std::nullopt);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"backup.pellavo", "other.csv", "third.csv"}));
    EXPECT_EQ(read_text(target), "old backup");
    // The pieces "a" and "c" are joined; the third.csv write between them did not disturb them.
    EXPECT_EQ(read_text(other), "ac");
}

TEST(WriteExport, ReplacesALongerFileWithTheExactBytes) {
    ScratchFolder dir;
    const auto target = dir / "kontakte.csv";
    // The old file is 10000 bytes, longer than the new contents, and no tail of it may remain.
    write_text(target, std::string(10000, 'a'));
    const std::string contents = "Vorname;Nachname\r\nJürgen;Groß\n";
    EXPECT_EQ(write_export(target.string(), contents), std::nullopt);
    EXPECT_EQ(read_text(target), contents);
}

TEST(WriteExport, EmptyContentsCreateOrTruncateToZeroBytes) {
    ScratchFolder dir;
    write_text(dir / "old.csv", "old content");
    // Covers both creating a new file and truncating an existing one.
    for (const char* name : {"new.csv", "old.csv"}) {
        EXPECT_EQ(write_export((dir / name).string(), ""), std::nullopt) << name;
        EXPECT_EQ(std::filesystem::file_size(dir / name), 0u) << name;
    }
}

TEST(WriteExport, NewFilesFollowTheUmaskExistingOnesKeepTheirBits) {
    ScratchFolder dir;
    write_text(dir / "existing.csv", "x");
    ::chmod((dir / "existing.csv").c_str(), 0600);
    {
        // With umask 027 a new file gets 0666 & ~027 = 0640, while the existing file keeps its
        // 0600.
        const ScopedUmask mask(027);
        EXPECT_EQ(write_export((dir / "new.csv").string(), "y"), std::nullopt);
        EXPECT_EQ(write_export((dir / "existing.csv").string(), "y"), std::nullopt);
    }
    EXPECT_EQ(permission_bits(dir / "new.csv"), 0640u);
    EXPECT_EQ(permission_bits(dir / "existing.csv"), 0600u);
}

TEST(WriteExport, AcceptsAFolderPartThatIsALinkToAFolder) {
    ScratchFolder dir;
    std::filesystem::create_directory(dir / "real");
    // Only the folder part is a link here; it is accepted and leads into real/.
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    EXPECT_EQ(write_export((dir / "link/export.csv").string(), "a;b\n"), std::nullopt);
    EXPECT_EQ(read_text(dir / "real/export.csv"), "a;b\n");
}

}  // namespace
