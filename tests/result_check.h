#pragma once

#include <source_location>

#include <gtest/gtest.h>

#include "platform/result.h"

// For checks on a Result: a failure is reported with its error text and the
// test's later checks still run.

// ASSERT_TRUE(succeeded(result)) or EXPECT_TRUE(...).
template <typename T>
::testing::AssertionResult succeeded(const pellavo::Result<T>& result) {
    if (result.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed with: " << result.error();
}

// The value of a success; for a failure the test fails with its error text
// here and gets a value made anew.
template <typename T>
T value_of(pellavo::Result<T> result, const std::source_location where = std::source_location::current()) {
    if (T* value = result.value_if()) return std::move(*value);
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "failed with: " << result.error();
    return T{};
}
