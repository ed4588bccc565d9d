#pragma once

#include <string>

namespace pellavo::config {

// The page's content security policy: eleven directives, "; "-separated.
std::string content_security_policy();

}  // namespace pellavo::config
