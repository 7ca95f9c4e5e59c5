// Only http and https addresses reach the platform's opener; anything else is refused with a
// logged line.
#include "ServicesTestSupport.h"

#include "engine/services/Services.h"
#include "engine/services/WebAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests the check that recognises web addresses, and the opener that hands only such addresses to
// the platform. The first test goes through a table of addresses; the others give openWebAddress a
// PlatformInfo with a recording openUrl or with none set, and count the warnings.
TEST(WebAddress, TellsWebAddressesFromEverythingElse) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"https://tarmac-comet.example.org/more-games", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/dev?id=1", true},
        {"", false},
        {"example.org", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=highway", false},
        {"ftp://example.org", false},
        {"httpx://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {" https://example.org", false},
        {"https://example.org/;id", true},  // no shell ever sees it: only a strange path
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::isWebAddress(c.address), c.web) << c.address;
}

TEST(WebAddress, OpensWebAddressesAndRefusesOthersWithALogLine) {
    eng::test::LogCapture log;
    eng::PlatformInfo platform;
    std::vector<std::string> asked;
    // Records instead of opening, so the test can see exactly which addresses got through.
    platform.openUrl = [&](const std::string& url) { asked.push_back(url); };

    EXPECT_TRUE(eng::openWebAddress(platform, "https://example.org/dev"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(eng::openWebAddress(platform, "file:///etc/passwd"));
    EXPECT_FALSE(eng::openWebAddress(platform, "/usr/bin/xterm"));
    EXPECT_EQ(asked, std::vector<std::string>{"https://example.org/dev"});
    // One line for each of the two refusals; the accepted address added none.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("refused"), std::string::npos) << log.lines()[0];
}

// Even a valid address returns false when openUrl is not set, with one logged line in place of a
// call to an empty function.
TEST(WebAddress, APlatformWithoutAnOpenerSaysSo) {
    eng::test::LogCapture log;
    eng::PlatformInfo platform;
    EXPECT_FALSE(eng::openWebAddress(platform, "https://example.org"));
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
