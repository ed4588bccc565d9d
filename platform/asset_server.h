#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/asset_table.h"

namespace pellavo {

struct AssetAnswer {
    int status = 200;
    std::string content_type;
    std::vector<std::uint8_t> body;
    std::string content_security_policy;  // set on HTML answers only
};

// Answers a request of the app scheme from the asset table. `raw_path` is the
// request's path still percent-encoded (nullptr counts as missing). Order: the
// path itself, + ".html", + "/index.html", then the page itself.
AssetAnswer answer_asset_request(const AssetTable& assets, const std::string& policy, const char* raw_path);

std::string content_type_for(std::string_view key);

}  // namespace pellavo
