#pragma once

#include <string>

#include "platform/app_context.h"
#include "platform/result.h"

namespace pellavo::config {

Result<SemanticVersion> parse_semantic_version(const std::string& text);

// Fails only when a built-in value is invalid (the version, the maker's site).
Result<AppContext> build_app_context(const AssetTable& assets);

}  // namespace pellavo::config
