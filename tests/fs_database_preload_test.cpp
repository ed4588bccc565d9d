#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/fs_database_preload.h"

namespace {

std::optional<std::string> script_of(const std::string& json) {
    const std::vector<std::uint8_t> bytes(json.begin(), json.end());
    return pellavo::fs::database_preload_script(bytes);
}

TEST(DatabasePreload, AnObjectBecomesAnAsciiAssignment) {
    EXPECT_EQ(script_of(" {\"name\":\"J\xC3\xB6rg \xE2\x80\xA8 \xF0\x9F\x98\x80\",\"n\":[1,-0.5e3,true,null],\"s\":\"a\\\"b\\u0001\"}\n"),
              "window.__pellavoPreload =  {\"name\":\"J\\u00f6rg \\u2028 \\ud83d\\ude00\",\"n\":[1,-0.5e3,true,null],"
              "\"s\":\"a\\\"b\\u0001\"}\n;");
}

TEST(DatabasePreload, BlanksAfterTheValueAreTaken) {
    EXPECT_EQ(script_of("{\"a\":1} \t\r\n"), "window.__pellavoPreload = {\"a\":1} \t\r\n;");
}

TEST(DatabasePreload, WhatIsNoPlainJsonObjectGetsNoScript) {
    using namespace std::string_literals;
    const std::string deep = "{\"a\":" + std::string(200000, '[');
    for (const std::string& refused : std::vector<std::string>{
             "", "   ", "[1]", "\"text\"", "{\"a\":1", "{\"a\":1} x", "{\"a\":1}; alert(1)", "{a:1}",
             "{\"a\":1}{}", "{\"a\":1}\n,",               // something after the value
             "{\"a\":1}\0"s, "{\"a\":1}\0{\"b\":2}"s, "{\"a\":1} \0 "s,  // NUL ends the parser's input, not JSON.parse's
             "\xEF\xBB\xBF{\"a\":1}",                        // a byte-order mark
             "{\"a\":\"\xFF\"}",                   // not UTF-8
             "{\"a\":\"\xC3\"}",                   // a cut sequence
             "{\"__proto__\":{\"x\":1}}",          // a prototype in a script, a key in JSON.parse
             "{\"\\u005f_proto__\":{\"x\":1}}",    // the same, escaped
             "{\"a\":\"line\nbreak\"}",            // a raw control character
             deep}) {
        EXPECT_EQ(script_of(refused), std::nullopt) << refused.substr(0, 40);
    }
}

}  // namespace
