#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pellavo {

// The file chooser's pattern for one filter extension, matching it in any
// letter case: "csv" gives "*.[cC][sS][vV]", so "GROSS.CSV" is listed too.
// "*" stands for every file.
std::string any_case_pattern(std::string_view extension);

// The save dialog's answer as the desktop's save dialogs give it: a file
// name without an extension ("export", "export.") gets the first extension
// of the chosen filter; any other name stays as it is.
std::string with_filter_extension(const std::string& path, const std::vector<std::string>& extensions);

}  // namespace pellavo
