#pragma once

#include <string>
#include <vector>

namespace pellavo {

// The policy with the page's script hashes appended to its script-src.
std::string policy_with_script_hashes(const std::string& policy, const std::vector<std::string>& hashes);

}  // namespace pellavo
