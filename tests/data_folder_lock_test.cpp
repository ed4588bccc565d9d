#include "platform/data_folder_lock.h"

#include <fcntl.h>
#include <spawn.h>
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

    lock.reset();
    EXPECT_EQ(DataFolderLock::take(home.path(), lock_name).state(), State::Held);
    ::close(input[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(DataFolderLock, IsUnavailableWhereNoLockFileCanBeMade) {
    ScratchFolder home;
    write_text(home / "plain", "x");
    std::filesystem::create_directory(home / "linked");
    std::filesystem::create_symlink(home / "plain", home / "linked" / lock_name);
    struct Case {
        std::filesystem::path folder;
        std::string error;
    };
    const Case cases[] = {
        {home / "plain", "Der Datenordner „" + (home / "plain").string() + "“ kann nicht gesperrt werden: File exists (os error 17)"},
        {home / "linked", "Der Datenordner „" + (home / "linked").string() +
                              "“ kann nicht gesperrt werden: Too many levels of symbolic links (os error 40)"},
    };
    for (const Case& c : cases) {
        const DataFolderLock lock = DataFolderLock::take(c.folder, lock_name);
        EXPECT_EQ(lock.state(), State::Unavailable) << c.folder;
        EXPECT_EQ(lock.error(), c.error);
    }
    EXPECT_EQ(read_text(home / "plain"), "x");
}

}  // namespace
