#pragma once

#include <string_view>

namespace pellavo::fs {

// Whether `text` is exactly one JSON text as JSON.parse takes it: one value
// with nothing but JSON blanks around it, in well-formed UTF-8. A \u escape
// may name a lone surrogate, which JSON.parse keeps as it is. Nesting costs
// a byte per level on the heap, never the stack.
bool is_json_text(std::string_view text);

}  // namespace pellavo::fs
