#include "host/export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fd_io.h"
#include "tests/scratch_folder.h"

namespace {

using pellavo::write_export;

TEST(WriteExport, AnswersEachFailureWithItsSentence) {
    ScratchFolder dir;
    write_text(dir / "plain.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    const std::string long_name = (dir / std::string(300, 'n')).string();
    struct Case {
        std::string path;
        std::string answer;
    };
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
    const std::string name_before = read_text("/proc/self/comm");
    const auto refused = [](const std::string& path) {
        return "Datei konnte nicht angelegt werden: „" + path + "“ ist keine gewöhnliche Datei.";
    };
    for (const std::string& path : {std::string("/proc/self/comm"), (dir / "link-to-comm").string(),
                                   std::string("/sys/kernel/uevent_seqnum")}) {
        if (!std::filesystem::exists(path)) continue;
        EXPECT_EQ(write_export(path, "eingeschleust"), refused(path)) << path;
    }
    EXPECT_EQ(read_text("/proc/self/comm"), name_before);
    EXPECT_EQ(write_export("/proc/self/neu.csv", "x"), "Datei konnte nicht angelegt werden: No such file or directory (os error 2)");
}

TEST(WriteExport, ReportsAFailedWrite) {
    ScratchFolder dir;
    const FileSizeLimit limit(1024);
    EXPECT_EQ(write_export((dir / "big.csv").string(), std::string(4096, 'x')),
              "Schreiben fehlgeschlagen: File too large (os error 27)");
}

TEST(WriteExport, ReplacesALongerFileWithTheExactBytes) {
    ScratchFolder dir;
    const auto target = dir / "kontakte.csv";
    write_text(target, std::string(10000, 'a'));
    const std::string contents = "Vorname;Nachname\r\nJürgen;Groß\n";
    EXPECT_EQ(write_export(target.string(), contents), std::nullopt);
    EXPECT_EQ(read_text(target), contents);
}

TEST(WriteExport, EmptyContentsCreateOrTruncateToZeroBytes) {
    ScratchFolder dir;
    write_text(dir / "old.csv", "old content");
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
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    EXPECT_EQ(write_export((dir / "link/export.csv").string(), "a;b\n"), std::nullopt);
    EXPECT_EQ(read_text(dir / "real/export.csv"), "a;b\n");
}

}  // namespace
