/*
 * Formats an errno value as C-locale text plus its number, with the C locale made once and plain
 * strerror used if newlocale fails.
 */
#include "platform/os_error.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace pellavo {

std::string os_error_text(int error_number) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const char* description = c_locale ? strerror_l(error_number, c_locale) : std::strerror(error_number);
    return std::string(description) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace pellavo
