/*
 * Inserts the hashes, each preceded by a space, right after the first "script-src 'self'" in the
 * policy. A policy without that exact text comes back unchanged.
 */
#include "platform/content_policy.h"

#include <string_view>

namespace pellavo {

std::string policy_with_script_hashes(const std::string& policy, const std::vector<std::string>& hashes) {
    static constexpr std::string_view script_src = "script-src 'self'";
    std::string result = policy;
    const auto at = result.find(script_src);
    if (at == std::string::npos) return result;
    std::string added;
    for (const auto& hash : hashes) added += " " + hash;
    result.insert(at + script_src.size(), added);
    return result;
}

}  // namespace pellavo
