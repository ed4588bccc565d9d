#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellavo {

// How deep JSON from the page or the network may nest arrays and objects.
// Our own messages need a handful of levels; copying, comparing or writing
// out a value recurses once per level, so a deeper text is refused before
// it is parsed.
inline constexpr std::size_t json_nesting_limit = 64;

// Whether `text` nests arrays and objects deeper than `limit` ("[]" and "{}"
// are one level). Strings are skipped with their escapes. A text that is no
// JSON may be judged either way; the parser refuses it then.
bool nests_deeper_than(std::string_view text, std::size_t limit = json_nesting_limit);

}  // namespace pellavo
