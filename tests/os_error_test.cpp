#include "platform/os_error.h"

#include <cerrno>
#include <clocale>

#include <gtest/gtest.h>

TEST(OsErrorText, UsesTheCLocaleWhateverTheProcessLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may not exist; the text must not depend on it
    EXPECT_EQ(pellavo::os_error_text(ENOENT), "No such file or directory (os error 2)");
    EXPECT_EQ(pellavo::os_error_text(EISDIR), "Is a directory (os error 21)");
    std::setlocale(LC_ALL, "C");
}
