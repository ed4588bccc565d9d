#pragma once

#include <string>
#include <utility>
#include <variant>

namespace pellavo {

struct Unit {};

// The value of an operation that can fail with one German error text.
template <typename T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    static Result failure(std::string text) { return Result(std::in_place_index<1>, std::move(text)); }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    // Only once ok() said so; value_if() is the checked form.
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    // The value, or nullptr for a failure.
    T* value_if() { return std::get_if<0>(&state_); }
    const T* value_if() const { return std::get_if<0>(&state_); }
    // The error text; empty for a success.
    const std::string& error() const {
        static const std::string none;
        const std::string* text = std::get_if<1>(&state_);
        return text ? *text : none;
    }

private:
    template <std::size_t I, typename V>
    Result(std::in_place_index_t<I> tag, V&& v) : state_(tag, std::forward<V>(v)) {}
    std::variant<T, std::string> state_;
};

inline Result<Unit> success() { return Unit{}; }

}  // namespace pellavo
