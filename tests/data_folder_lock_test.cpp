#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "tests/scratch_folder.h"

extern char** environ;

namespace {

using pellavo::DataFolderLock;
using State = DataFolderLock::State;

constexpr const char* lock_name = ".lock";

TEST(DataFolderLock, OneHolderAtATimeAndFreeAgainOnceItsHolderIsGone) {
    ScratchFolder home;
    const auto folder = home / "a" / "com.pellavo.app";  // made with its parents
    std::optional<DataFolderLock> first(DataFolderLock::take(folder, lock_name));
    ASSERT_EQ(first->state(), State::Held) << first->error();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / lock_name));
    EXPECT_EQ(DataFolderLock::take(folder, lock_name).state(), State::HeldElsewhere);
    EXPECT_EQ(DataFolderLock::take(home / "other", lock_name).state(), State::Held);  // another folder
    first.reset();
    EXPECT_EQ(DataFolderLock::take(folder, lock_name).state(), State::Held);
}

// An earlier version locks only the lock file: a start beside it, or one
// that waits for it to end after an update, is kept out until it lets go.
TEST(DataFolderLock, AProgramHoldingOnlyTheLockFileKeepsAStartOut) {
    ScratchFolder home;
    write_text(home / lock_name, "");
    std::optional<pellavo::fs::UniqueFd> earlier(pellavo::fs::UniqueFd(::open((home / lock_name).c_str(), O_RDONLY | O_CLOEXEC)));
    ASSERT_EQ(::flock(earlier->get(), LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(DataFolderLock::take(home.path(), lock_name).state(), State::HeldElsewhere);
    std::optional<State> waited;
    std::thread restarted([&] { waited = DataFolderLock::take(home.path(), lock_name, std::chrono::minutes(2)).state(); });
    earlier.reset();
    restarted.join();
    EXPECT_EQ(waited, State::Held);
}

TEST(DataFolderLock, AWaitingStartGetsTheLockOnceTheEndingProgramLetsGo) {
    ScratchFolder home;
    std::optional<DataFolderLock> ending(DataFolderLock::take(home.path(), lock_name));
    ASSERT_EQ(ending->state(), State::Held);
    std::optional<State> waited;
    std::thread restarted([&] { waited = DataFolderLock::take(home.path(), lock_name, std::chrono::minutes(2)).state(); });
    ending.reset();
    restarted.join();
    EXPECT_EQ(waited, State::Held);
}

TEST(DataFolderLock, ProgramsItStartsDoNotHoldIt) {
    ScratchFolder home;
    std::optional<DataFolderLock> lock(DataFolderLock::take(home.path(), lock_name));
    ASSERT_EQ(lock->state(), State::Held);
    // A child that keeps every descriptor it may inherit, and lives until
    // its standard input closes.
    int input[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    char cat[] = "cat";
    char* argv[] = {cat, nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawnp(&child, "cat", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);

    // The kernel lets the spawning parent go on before the child's
    // close-on-exec has run, so the child may hold the descriptors for a
    // moment: wait for the lock within a bound. A child that inherited them
    // for good keeps them until its input closes, past that bound.
    lock.reset();
    EXPECT_EQ(DataFolderLock::take(home.path(), lock_name, std::chrono::seconds(30)).state(), State::Held);
    ::close(input[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(DataFolderLock, IsUnavailableWhereTheFolderItselfCannotBeHad) {
    ScratchFolder home;
    write_text(home / "plain", "x");
    struct Case {
        std::filesystem::path folder;
        std::string reason;
    };
    const Case cases[] = {
        {home / "plain", "File exists (os error 17)"},
        {home / "plain" / "sub", "Not a directory (os error 20)"},
    };
    for (const Case& c : cases) {
        const DataFolderLock lock = DataFolderLock::take(c.folder, lock_name);
        EXPECT_EQ(lock.state(), State::Unavailable) << c.folder;
        EXPECT_EQ(lock.error(), "Der Datenordner „" + c.folder.string() + "“ kann nicht gesperrt werden: " + c.reason);
    }
    EXPECT_EQ(read_text(home / "plain"), "x");
}

// A lock file that cannot be opened or locked does not leave the folder
// unguarded: the first start holds it, a second finds it held, and the stray
// entry stays as it was.
void expect_guarded_despite(const std::filesystem::path& folder) {
    std::optional<DataFolderLock> first(DataFolderLock::take(folder, lock_name));
    ASSERT_EQ(first->state(), State::Held) << first->error();
    EXPECT_EQ(DataFolderLock::take(folder, lock_name).state(), State::HeldElsewhere);
    first.reset();
    EXPECT_EQ(DataFolderLock::take(folder, lock_name).state(), State::Held);
}

TEST(DataFolderLock, AStrayLockEntryLeavesTheFolderGuarded) {
    ScratchFolder home;
    write_text(home / "plain", "x");
    const auto folder = [&home](const char* name) {
        std::filesystem::create_directories(home / name);
        return home / name;
    };
    std::filesystem::create_directory(folder("as-folder") / lock_name);
    std::filesystem::create_symlink(home / "gone", folder("dangling") / lock_name);
    std::filesystem::create_symlink(home / "plain", folder("linked") / lock_name);
    ASSERT_EQ(::mkfifo((folder("fifo") / lock_name).c_str(), 0600), 0);
    for (const char* name : {"as-folder", "dangling", "linked", "fifo"}) {
        SCOPED_TRACE(name);
        const auto before = std::filesystem::symlink_status(home / name / lock_name).type();
        expect_guarded_despite(home / name);
        EXPECT_EQ(std::filesystem::symlink_status(home / name / lock_name).type(), before);
    }
    EXPECT_FALSE(std::filesystem::exists(home / "gone"));
    EXPECT_EQ(read_text(home / "plain"), "x");
}

// The lock file of an earlier start with higher rights: the tests run as
// root, so the check runs in a child as the unprivileged user "nobody".
TEST(DataFolderLock, ALockFileThisUserMayNotOpenLeavesTheFolderGuarded) {
    ScratchFolder home;
    const auto folder = home / "data";
    write_text(folder / lock_name, "");
    std::filesystem::permissions(folder / lock_name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const bool root = ::geteuid() == 0;
    if (root) {
        std::filesystem::permissions(home.path(), std::filesystem::perms::all);
        std::filesystem::permissions(folder, std::filesystem::perms::all);
    } else {
        std::filesystem::permissions(folder / lock_name, std::filesystem::perms::none);
    }
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            constexpr uid_t nobody = 65534;
            if (root && (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                         ::setresuid(nobody, nobody, nobody) != 0)) {
                std::_Exit(2);
            }
            if (::open((folder / lock_name).c_str(), O_RDONLY) >= 0) std::_Exit(3);  // the case is not made
            std::optional<DataFolderLock> first(DataFolderLock::take(folder, lock_name));
            const State second = DataFolderLock::take(folder, lock_name).state();
            std::_Exit(first->state() == State::Held && second == State::HeldElsewhere ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
