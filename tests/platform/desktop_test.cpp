// Documents and web pages handed to the desktop: which addresses may go, what reaches the
// opener, and what comes back when nothing can be opened.
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/fixtures.h"

namespace kelta {
namespace {

// Only http and https addresses with a non-empty host pass. Upper-case schemes and hosts are fine,
// but a space, tab, newline or DEL anywhere refuses the address.
TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
    struct Case {
        const char* address;
        bool accepted;
    } cases[] = {
        {"https://kelta.example.org/en/support", true},
        {"http://kelta.example.org", true},
        {"HTTPS://KELTA.EXAMPLE.ORG/a?b=c&d=e#f", true},
        {"https://192.0.2.7:8080/x", true},
        {"https://xn--bcher-kva.example/", true},
        {"", false},
        {"kelta.example.org", false},
        {"//kelta.example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://kelta.example.org/", false},
        {"mailto:a@example.org", false},
        {"https://", false},
        {"http:/kelta.example.org", false},
        {"https://kelta.example.org/a b", false},
        {"https://kelta.example.org/\n", false},
        {"https://kelta.example.org/\t", false},
        {"https://kelta.example.org/\x7F", false},
        {"https://exa mple.org/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.accepted) << c.address;
    // A 3000-character path is refused, so the check also bounds the length of an address.
    EXPECT_FALSE(IsWebAddress("https://example.org/" + std::string(3000, 'a')));
}

// The fixture provides Home() and desktop_. desktop_ records each hand-over in its log with a kind
// and target, and can be told what result to report.
class DesktopTest : public test::PlatformTest {};

TEST_F(DesktopTest, ADocumentGoesToTheOpenerByItsAbsolutePath) {
    test::WriteFile(Home() + "/manual.pdf", "%PDF");
    const auto cwd = std::filesystem::current_path();
    // The working directory is switched so the relative name resolves against Home(). It is
    // restored before any assertion could end the test early.
    std::filesystem::current_path(Home());
    const int result = OpenDocument("manual.pdf");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(result, kDesktopOpened);
    ASSERT_EQ(desktop_->log().size(), 1u);
    EXPECT_EQ(desktop_->log()[0].kind, DesktopKind::Document);
    // The opener receives the canonical absolute path, not the relative name that was passed in.
    EXPECT_EQ(desktop_->log()[0].target, std::filesystem::canonical(Home() + "/manual.pdf").string());
}

TEST_F(DesktopTest, NothingIsHandedOverForAMissingFileOrARefusedAddress) {
    EXPECT_EQ(OpenDocument(Home() + "/none.pdf"), kDesktopMissing);
    // A directory is reported as missing, just like an absent file.
    EXPECT_EQ(OpenDocument(Home()), kDesktopMissing);  // a directory
    EXPECT_EQ(OpenDocument(""), kDesktopMissing);
    EXPECT_EQ(OpenWebPage("file:///etc/passwd"), kDesktopRefused);
    EXPECT_EQ(OpenWebPage("xterm -e sh"), kDesktopRefused);
    // Refused addresses and missing files never reach the opener, so its log stays empty.
    EXPECT_TRUE(desktop_->log().empty());
}

TEST_F(DesktopTest, AWebPageGoesToTheOpenerAsItIs) {
    // The query, including the $(id) text, arrives at the opener byte for byte; an accepted
    // address is neither quoted nor rewritten.
    EXPECT_EQ(OpenWebPage("https://kelta.example.org/a?b=1&c=$(id)"), kDesktopOpened);
    ASSERT_EQ(desktop_->log().size(), 1u);
    EXPECT_EQ(desktop_->log()[0].kind, DesktopKind::WebPage);
    EXPECT_EQ(desktop_->log()[0].target, "https://kelta.example.org/a?b=1&c=$(id)");
}

TEST_F(DesktopTest, NoProgramToOpenWithIsReported) {
    // SetResult(false) makes the recorder report that nothing could open the target, and both
    // calls turn that into kDesktopNoHandler.
    desktop_->SetResult(false);
    test::WriteFile(Home() + "/manual.pdf", "%PDF");
    EXPECT_EQ(OpenDocument(Home() + "/manual.pdf"), kDesktopNoHandler);
    EXPECT_EQ(OpenWebPage("https://kelta.example.org/"), kDesktopNoHandler);
}

}  // namespace
}  // namespace kelta
