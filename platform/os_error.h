#pragma once

#include <string>

namespace pellavo {

// "<C-locale description> (os error N)". The description is taken in the "C"
// locale because gtk_init switches the process to the user's locale.
std::string os_error_text(int error_number);

}  // namespace pellavo
