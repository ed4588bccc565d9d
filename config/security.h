#pragma once

#include <string>
#include <vector>

namespace pellavo::config {

// The page's content security policy: eleven directives, "; "-separated.
std::string content_security_policy();

// The policy with the page's script hashes appended to its script-src.
std::string policy_with_script_hashes(const std::string& policy, const std::vector<std::string>& hashes);

}  // namespace pellavo::config
