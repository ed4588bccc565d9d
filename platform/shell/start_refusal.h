#pragma once

#include <string>

namespace pellavo {

// Tells the user why the program does not start: in a message box when a
// display can be opened (returns once it is closed), else on standard error.
void show_start_refusal(const std::string& title, const std::string& text);

}  // namespace pellavo
