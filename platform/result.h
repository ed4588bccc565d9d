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
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const std::string& error() const { return std::get<1>(state_); }

private:
    template <std::size_t I, typename V>
    Result(std::in_place_index_t<I> tag, V&& v) : state_(tag, std::forward<V>(v)) {}
    std::variant<T, std::string> state_;
};

inline Result<Unit> success() { return Unit{}; }

}  // namespace pellavo
