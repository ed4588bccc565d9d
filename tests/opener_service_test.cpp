/*
 * Tests open_url_refusal, which decides whether a link is handed to the system, and the opener
 * service that uses it. A nullopt result means the link may be opened. Otherwise the result is the
 * refusal text shown to the user. Links with a control character, raw or percent-encoded, are
 * refused, as are links longer than 1800 characters counted in UTF-16 units.
 */
#include "platform/services/opener_service.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/main_loop.h"

namespace {

using pellavo::open_url_refusal;

constexpr const char* control = "Der Link enthält ein Steuerzeichen und wird nicht geöffnet.";
constexpr const char* too_long = "Der Link ist länger als 1.800 Zeichen und wird nicht geöffnet.";

// A mail link of exactly `length` characters.
std::string mail_link_of(std::size_t length) {
    const std::string start = "mailto:?bcc=";
    // "mailto:?bcc=" is 12 characters, so length must be at least 12. A length of 1800 adds 1788
    // 'a's.
    return start + std::string(length - start.size(), 'a');
}

TEST(OpenUrlRefusal, RefusesControlCharactersInEveryFormAndLinksPastThePagesBound) {
    struct Case {
        std::string url;
        const char* refusal;  // nullptr: handed to the system
    };
    const Case cases[] = {
        {"mailto:anna@example.org", nullptr},
        {"mailto:?bcc=a%40b.de%2Cc%40d.de&subject=Chor%20Probe", nullptr},
        {"mailto:j%C3%BCrgen@example.org", nullptr},
        {"mailto:a@b.de%250A", nullptr},  // a "%0A" as text, no line break
        {"mailto:a@b.de\r\nBcc: x@evil.example", control},
        {"mailto:a@b.de\nBcc: x@evil.example", control},
        {"mailto:a@b.de?subject=x%0D%0ABcc:%20x@evil.example", control},
        {"mailto:a@b.de?subject=x%0aBcc:x@evil.example", control},
        {"mailto:a@b.de?subject=x%0dBcc:x@evil.example", control},
        {"mailto:a@b.de?subject=%00", control},
        {"mailto:a@b.de?subject=%1f", control},
        {"mailto:a@b.de?subject=%7F", control},
        {"mailto:a@b.de?subject=x\x7f", control},
        {"mailto:a@b.de?subject=x\ty", control},
        {"mailto:a@b.de%0", "Der Link ist ungültig und wird nicht geöffnet."},
        {mail_link_of(1800), nullptr},
        {mail_link_of(1801), too_long},
        {mail_link_of(10000), too_long},
    };
    for (const Case& c : cases) {
        const auto refusal = open_url_refusal(c.url);
        if (c.refusal) {
            EXPECT_EQ(refusal.value_or("handed over"), c.refusal) << c.url.substr(0, 80);
        } else {
            EXPECT_EQ(refusal, std::nullopt) << c.url.substr(0, 80);
        }
    }
}

TEST(OpenUrlRefusal, CountsCharactersAsThePageDoes) {
    // "ü" is two bytes and one character, "😀" four bytes and two UTF-16 units.
    const std::string start = "mailto:?subject=";
    std::string umlauts = start;
    while (umlauts.size() < start.size() + 2 * (1800 - start.size())) umlauts += "ü";
    EXPECT_EQ(open_url_refusal(umlauts), std::nullopt);
    EXPECT_EQ(open_url_refusal(umlauts + "ü").value_or(""), too_long);
    std::string faces = start;
    // 892 faces of two UTF-16 units each, plus the 16-character prefix, gives 1800 units. One more
    // face reaches 1802.
    for (std::size_t i = 0; i < (1800 - start.size()) / 2; ++i) faces += "😀";
    EXPECT_EQ(open_url_refusal(faces), std::nullopt);
    EXPECT_EQ(open_url_refusal(faces + "😀").value_or(""), too_long);
}

TEST(OpenerService, AnswersARefusalWithoutHandingTheLinkOn) {
    pellavo::OpenerService opener;
    const pellavo::bridge::Call call{"plugin:opener|open_url", {{"url", "mailto:a@b.de\r\nBcc: x@evil.example"}}, {}, "main",
                                     "app://localhost"};
    // The refusal comes back through the reply as a 400 error carrying the same text
    // open_url_refusal gives.
    const auto answer = answer_of([&](pellavo::bridge::Reply reply) { opener.handle("open_url", call, std::move(reply)); });
    EXPECT_EQ(answer.kind, pellavo::bridge::Answer::Kind::Error);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.error, control);
}

}  // namespace
