#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/test_hooks.h"

// The real program links the inert hooks: whatever the environment says, it
// shows its own dialogs and hands links to the system.
TEST(RealProgramHooks, NeverAnswerDialogsFromPresets) {
    const auto dir = std::filesystem::temp_directory_path() / "pellavo-hooks-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "dialog-answers.json") << R"([{"dialog": "save", "answer": "/tmp/x"}])";
    setenv("PELLAVO_TEST_HOOKS_DIR", dir.c_str(), 1);

    EXPECT_FALSE(pellavo::test_hooks::dialog_answer("save", pellavo::bridge::Json::object()).has_value());
    EXPECT_FALSE(pellavo::test_hooks::record_opened_url("mailto:a@b.example"));
    EXPECT_FALSE(std::filesystem::exists(dir / "dialogs.jsonl"));
    EXPECT_FALSE(std::filesystem::exists(dir / "opened-urls.txt"));

    unsetenv("PELLAVO_TEST_HOOKS_DIR");
    std::filesystem::remove_all(dir);
}
