#include "platform/result.h"

#include <gtest/gtest.h>

namespace {

using pellavo::Result;

// Asking a Result for the side it does not hold answers without throwing.
TEST(Result, TheSideItDoesNotHoldIsEmpty) {
    Result<int> failed = Result<int>::failure("Datei fehlt.");
    EXPECT_EQ(failed.value_if(), nullptr);
    EXPECT_EQ(failed.error(), "Datei fehlt.");
    Result<int> made = 7;
    ASSERT_NE(made.value_if(), nullptr);
    EXPECT_EQ(*made.value_if(), 7);
    EXPECT_EQ(made.error(), "");
}

}  // namespace
