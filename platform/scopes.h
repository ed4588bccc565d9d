#pragma once

#include <string>
#include <string_view>

namespace pellavo {

// The opener's URL scope: any mailto URL, or https on exactly the maker's host
// with no user part and the default port. `maker_host` empty: mailto only.
// The URL is parsed, never matched as text.
bool url_in_scope(std::string_view url, std::string_view maker_host);

// The file scope "$APPDATA" and "$APPDATA/**", checked on the path as given
// by the data folder's own rule (fs::normalize_confined_path): relative, no
// NUL byte, and no ".." that climbs above the data folder. The text is taken
// literally ("%2e%2e" is a name). Links are the data folder's own check when
// the path is opened.
bool path_in_file_scope(std::string_view path);

}  // namespace pellavo
