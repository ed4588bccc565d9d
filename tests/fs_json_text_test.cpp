/*
 * Tests is_json_text, which must take a text exactly when JSON.parse would. Fixed lists cover
 * accepted and refused texts, including nesting 100000 levels deep, and then 200000 random texts
 * must get the verdict that nlohmann::json::accept gives.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/fs_json_text.h"

namespace {

using pellavo::fs::is_json_text;
using namespace std::string_literals;

TEST(JsonText, TakesWhatJsonParseTakes) {
    // 100000 open and 100000 close brackets, so the check must take nesting that deep.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& text : std::vector<std::string>{
             "{}", " \t\r\n{ } \n", "[]", "0", "-0", "\"\"", "null", "true", "false",
             R"({"a":[1,-0,0.5,10,1e5,1E-5,-1.25e+3,123456789012345678901234567890,1e999],"b":{"c":{}},"a":2})",
             R"("\"\\\/\b\f\n\r\t\u00e9\uD83D\uDE00")",
             R"(["\ud800", "\udc00x"])",  // lone surrogates: JSON.parse keeps them
             "\"J\xC3\xB6rg \xE2\x80\xA8 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xEF\xBF\xBF\"",
             deep}) {
        EXPECT_TRUE(is_json_text(text)) << text.substr(0, 60);
    }
}

TEST(JsonText, RefusesEverythingElse) {
    // Among the refused texts are numbers with leading zeros or missing digits, bad escapes, raw
    // control characters, a NUL inside or after the value, a byte-order mark, byte sequences that
    // are not well-formed UTF-8, and the deep text with one close bracket short.
    for (const std::string& text : std::vector<std::string>{
             "", " ", "{", "}", "[", "]", "[1,]", "[,1]", "[1 2]", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{,}", "{a:1}",
             "{\"a\" 1}", "{1:2}", "[1] [2]", "1 2", "01", "-01", "1.", ".5", "-", "+1", "1e", "1e+", "0x1", "NaN",
             "Infinity", "tru", "nul", "falsey", "True", "\"abc", "'a'", "\"\\x\"", "\"\\u12G4\"", "\"\\u12\"",
             "\"\\\"", "\"tab\there\"", "\"a\nb\"", "[\"\0\"]"s, "{}\0"s, "\xEF\xBB\xBF{}",
             "\"\xC0\x80\"", "\"\xC1\xBF\"", "\"\xE0\x9F\xBF\"", "\"\xED\xA0\x80\"", "\"\xF0\x8F\xBF\xBF\"",
             "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xFF\"", "\"\x80\"", "\"\xC3\"", "\"\xE2\x80\"",
             "\"\xC3(\"", std::string(100000, '[') + std::string(99999, ']')}) {
        EXPECT_FALSE(is_json_text(text)) << text.substr(0, 60);
    }
}

// Texts made of JSON's pieces in random order: the verdict is the one of a
// full parser. Exponents and \u escapes stay out, where that parser differs
// from JSON.parse (it refuses overflowing numbers and lone surrogates).
TEST(JsonText, AgreesWithAFullParserOnRandomTexts) {
    // The pieces include cut literals, a lone quote, a lone high byte and escapes, so random joins
    // give both valid and invalid texts.
    const std::array<std::string, 24> pieces{"{", "}", "[", "]", ",", ":", "\"a\"", "\"", "1", "0", "-", ".",
                                             "true", "fals", "null", " ", "\n", "\\n", "\\\"", "\xC3\xA9", "\xC3",
                                             "\xED\xA0\x80", "\t", "{\"k\":"};
    // A fixed seed makes each run draw the same texts, so a failure repeats.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    int accepted = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string text;
        // Each text joins 1 to 12 pieces.
        for (int i = length(random); i > 0; --i) text += pieces[piece(random)];
        const bool expected = nlohmann::json::accept(text);
        accepted += expected ? 1 : 0;
        // ASSERT stops at the first disagreement and prints the text.
        ASSERT_EQ(is_json_text(text), expected) << text;
    }
    // The pieces make valid texts often enough to test both sides.
    EXPECT_GT(accepted, 1000);
}

}  // namespace
