/*
 * Sets or unsets one environment variable for its lifetime and afterwards puts back the earlier
 * value, or unsets it if there was none; copying is deleted so the restore happens once.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets an environment variable for one scope (nullptr: unset).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous_) ::setenv(name_, previous_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the caller's name string must outlive this object.
    const char* name_;
    std::optional<std::string> previous_;
};
