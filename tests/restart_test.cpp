#include <sys/stat.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/process_service.h"
#include "platform/updater/install.h"
#include "tests/scratch_folder.h"

namespace {

using pellavo::start_restarted;
using pellavo::updater::DownloadFile;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Waits for `path` to hold a whole line, as long as a loaded machine needs.
std::string line_written_to(const std::filesystem::path& path) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const std::string text = read_text(path);
        if (text.ends_with('\n') || std::chrono::steady_clock::now() >= end) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// The program as it was started, then replaced by an update the way the
// updater installs one (renamed over it): the restart starts the new one,
// with the same arguments and marked as a restart.
TEST(Restart, AfterAnInstallStartsTheInstalledFile) {
    ScratchFolder dir;
    const auto program = dir / "pellavo";
    write_text(program, "#!/bin/sh\necho old > \"$1\"\n");
    ::chmod(program.c_str(), 0755);
    auto update = DownloadFile::create_beside(program.string());
    ASSERT_TRUE(update) << update.error();
    ASSERT_EQ(update.value().append(bytes("#!/bin/sh\necho \"new $PELLAVO_RESTARTED $2\" > \"$1\"\n")), std::nullopt);
    ASSERT_EQ(update.value().place(), std::nullopt);

    const auto said = dir / "said";
    EXPECT_EQ(start_restarted(program.string(), {"/proc/self/exe", said.string(), "--automation"}), std::nullopt);
    EXPECT_EQ(line_written_to(said), "new 1 --automation\n");
}

TEST(Restart, SaysWhyWhenTheProgramIsGone) {
    ScratchFolder dir;
    const auto error = start_restarted((dir / "pellavo").string(), {"pellavo"});
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("No such file or directory"), std::string::npos) << *error;
}

}  // namespace
