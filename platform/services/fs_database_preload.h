#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace pellavo::fs {

// A page script that hands the database file's value to the page's first
// document: "window.<page_globals::database_preload> = <the file's JSON>;". The engine reads
// a script of that shape as JSON, about as fast as JSON.parse and without
// the file's way through the bridge and its decoding.
//
// Only a file that JSON.parse would take byte for byte as one JSON object
// passes (nothing but JSON blanks after it, no NUL byte anywhere), and none
// whose text holds
// "__proto__" (a script reads that key as the object's prototype, JSON.parse
// as a key), so that what runs is a value and never code, and means what
// JSON.parse would make of it. Characters beyond ASCII are written as \u
// escapes: an ASCII script reaches the engine without a conversion.
std::optional<std::string> database_preload_script(std::span<const std::uint8_t> json);

}  // namespace pellavo::fs
