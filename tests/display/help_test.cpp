// The Help menu: the manual of the current language in the desktop's viewer, the support page
// in its browser (http and https only), and the About panel with its links and close button.
#include "display/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "acquisition/records.h"
#include "lang/translations.h"
#include "model/site_config.h"
#include "platform/desktop.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "tests/support/dialog_controls.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

using uir::SPLASH_CLOSE;
using uir::SPLASH_HOME;
using uir::SPLASH_SUPPORT;

class HelpTest : public test::MainWindowTest {
protected:
    // Site settings are reloaded before the base setup and after its teardown, so a kelta.conf
    // written by one test does not carry into the next.
    void SetUp() override {
        ReloadSiteSettings();
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ReloadSiteSettings();
    }
    // Choose requires the menu callback to return 0.
    void Choose(int item) { ASSERT_EQ(ui::SimulateMenuItem(menu, item), 0); }
    // Writes kelta.conf in Home() and reloads, so the next menu choice sees the new addresses.
    void WriteConf(const std::string& text) {
        test::WriteFile(Home() + "/kelta.conf", text);
        ReloadSiteSettings();
    }
    // Creates dir/help/KELTA_<country>.pdf with a minimal PDF header and returns its path.
    std::string Manual(const std::string& dir, const std::string& country) {
        std::filesystem::create_directories(dir + "/help");
        const std::string path = dir + "/help/KELTA_" + country + ".pdf";
        test::WriteFile(path, "%PDF-1.4 manual");
        return path;
    }
    const std::vector<DesktopRequest>& Opened() const { return desktop_->log(); }
};

TEST_F(HelpTest, ContentsOpensTheManualOfTheCurrentLanguage) {
    SetResourceDirs({Home(), KELTA_BUILD_DIR});
    const char* countries[] = {"fr", "gb", "de", "es", "it"};
    // langue 0..4 pairs with fr, gb, de, es, it in that order. Each choice must open exactly one
    // document, that language's manual.
    for (int k = 0; k < 5; ++k) {
        const std::string path = Manual(Home(), countries[k]);
        langue = k;
        desktop_->Clear();
        Choose(uir::MENU_HELP_CONTENTS);
        ASSERT_EQ(Opened().size(), 1u) << countries[k];
        EXPECT_EQ(Opened()[0].kind, DesktopKind::Document);
        EXPECT_EQ(Opened()[0].target, path);
    }
    EXPECT_EQ(responder_->log().size(), 0u);
}

TEST_F(HelpTest, ContentsFindsTheManualBesideTheProgramWhenTheProgramDirectoryHasNone) {
    test::TempDir installed;
    const std::string path = Manual(installed.path(), "gb");
    // The resource dirs are searched in order. Home() has no manual yet, so the copy in the second
    // directory is opened.
    SetResourceDirs({Home(), installed.path()});
    Choose(uir::MENU_HELP_CONTENTS);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].target, path);
    // A manual in the program directory comes first.
    const std::string own = Manual(Home(), "gb");
    desktop_->Clear();
    Choose(uir::MENU_HELP_CONTENTS);
    ASSERT_EQ(Opened().size(), 1u);
    EXPECT_EQ(Opened()[0].target, own);
}

TEST_F(HelpTest, AMissingManualIsSaidSo) {
    SetResourceDirs({Home()});
    // The current language here is English, and only the French manual exists.
    Manual(Home(), "fr");  // only the French one
    Choose(uir::MENU_HELP_CONTENTS);
    EXPECT_TRUE(Opened().empty());
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].title, "Help");
    // The message names the path the manual was looked for at, in the first resource directory.
    EXPECT_EQ(responder_->log()[0].text, "The user manual cannot be found:\n" + Home() + "/help/KELTA_gb.pdf");
}

TEST_F(HelpTest, AManualWithoutAViewerIsSaidSo) {
    SetResourceDirs({Home()});
    const std::string path = Manual(Home(), "gb");
    // The desktop reports that it could not open the file, and the message names the path that was
    // found.
    desktop_->SetResult(false);
    Choose(uir::MENU_HELP_CONTENTS);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].text, "No program on this system can open:\n" + path);
}

TEST_F(HelpTest, SupportPageFrenchForFrenchElseEnglish) {
    struct Case {
        int langue;
        const char* address;
    } cases[] = {{0, kDefaultSupportFr}, {1, kDefaultSupportEn}, {2, kDefaultSupportEn},
                 {3, kDefaultSupportEn}, {4, kDefaultSupportEn}};
    for (const Case& c : cases) {
        langue = c.langue;
        desktop_->Clear();
        Choose(uir::MENU_HELP_SUPPORT);
        ASSERT_EQ(Opened().size(), 1u) << c.langue;
        EXPECT_EQ(Opened()[0].kind, DesktopKind::WebPage);
        EXPECT_EQ(Opened()[0].target, c.address) << c.langue;
    }
    EXPECT_EQ(responder_->log().size(), 0u);
}

TEST_F(HelpTest, TheAddressesComeFromKeltaConf) {
    // All three addresses are read from kelta.conf. The query with & is passed through verbatim.
    WriteConf("support_url_fr = https://support.example.net/fr?q=1&x=2\n"
              "support_url_en = http://support.example.net/en\n"
              "home_url = https://www.example.net/\n");
    langue = 0;
    Choose(uir::MENU_HELP_SUPPORT);
    langue = 3;
    Choose(uir::MENU_HELP_SUPPORT);
    ASSERT_EQ(Opened().size(), 2u);
    EXPECT_EQ(Opened()[0].target, "https://support.example.net/fr?q=1&x=2");
    EXPECT_EQ(Opened()[1].target, "http://support.example.net/en");
    EXPECT_EQ(HomePageAddress(), "https://www.example.net/");
}

TEST_F(HelpTest, OnlyHttpAndHttpsAddressesAreOpened) {
    // The refused values include other schemes, no scheme, an empty host, a quoted address, a
    // single slash and a path.
    const char* refused[] = {
        "file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "mailto:someone@example.org",
        "example.org/support", "https://", "\"http://example.org/a b\"", "/usr/bin/xterm", "http:/example.org",
        "\"https://example.org/\x01\"",
    };
    for (const char* address : refused) {
        WriteConf(std::string("support_url_en = ") + address + "\n");
        responder_->Clear();
        Choose(uir::MENU_HELP_SUPPORT);
        // A refusal opens nothing and shows one Help message that starts with "Web address
        // refused" and names the offending key.
        EXPECT_TRUE(Opened().empty()) << address;
        ASSERT_EQ(responder_->log().size(), 1u) << address;
        EXPECT_EQ(responder_->log()[0].title, "Help");
        EXPECT_NE(responder_->log()[0].text.find("support_url_en"), std::string::npos) << address;
        EXPECT_EQ(responder_->log()[0].text.rfind("Web address refused", 0), 0u) << address;
    }
    // The check itself.
    EXPECT_TRUE(IsWebAddress("https://kelta.example.org/en/support"));
    // The scheme check ignores case. An empty string and a trailing newline are refused.
    EXPECT_TRUE(IsWebAddress("HTTP://EXAMPLE.ORG"));
    EXPECT_FALSE(IsWebAddress(""));
    EXPECT_FALSE(IsWebAddress("https://example.org/\n"));
}

TEST_F(HelpTest, AboutShowsTheDateAndItsCloseButtonRemovesIt) {
    ASSERT_EQ(FenPrinc.splash, 0);  // discarded after start-up: loaded again
    // titrePanel is used both as the panel title and as the title text.
    titrePanel = "KELTA version 2.4";
    Choose(uir::MENU_HELP_ABOUT);
    const int panel = AboutPanel();
    ASSERT_GT(panel, 0);
    EXPECT_EQ(panel, FenPrinc.splash);
    EXPECT_TRUE(ui::IsPanelVisible(panel));
    EXPECT_EQ(test::PanelTitle(panel), "KELTA version 2.4");
    int visible = -1;
    ui::GetCtrlAttribute(panel, uir::SPLASH_DATE, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 1);
    // In English the date reads as a two-digit day, a three-letter month and a four-digit year.
    // The French variant in the next test is dd-mm-yyyy.
    EXPECT_TRUE(std::regex_match(test::CtrlText(panel, uir::SPLASH_DATE), std::regex(R"(\d\d [A-Z][a-z][a-z] \d{4})")))
        << test::CtrlText(panel, uir::SPLASH_DATE);
    ui::GetCtrlAttribute(panel, uir::SPLASH_STARTING, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(test::CtrlText(panel, uir::SPLASH_TITLE), "KELTA version 2.4");
    EXPECT_EQ(test::CtrlLabel(panel, SPLASH_HOME), "KELTA home page");
    EXPECT_EQ(test::CtrlLabel(panel, SPLASH_SUPPORT), "Online support");

    // Close hides the panel and clears AboutPanel(). It leaves no wait cursor pushed and opens
    // nothing.
    ASSERT_EQ(ui::SimulateCommit(panel, SPLASH_CLOSE), 0);
    EXPECT_EQ(AboutPanel(), 0);
    EXPECT_FALSE(ui::IsPanelVisible(panel));
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(responder_->log().size(), 0u);
}

TEST_F(HelpTest, AboutLinksTurnPurpleAndOpenTheirPages) {
    langue = 0;
    Choose(uir::MENU_HELP_ABOUT);
    const int panel = AboutPanel();
    ASSERT_GT(panel, 0);
    EXPECT_TRUE(std::regex_match(test::CtrlText(panel, uir::SPLASH_DATE), std::regex(R"(\d\d-\d\d-\d{4})")));
    EXPECT_EQ(test::CtrlLabel(panel, SPLASH_SUPPORT), "Assistance en ligne");
    int colour = 0;
    ui::GetCtrlAttribute(panel, SPLASH_HOME, ui::ATTR_TEXT_COLOR, colour);
    EXPECT_EQ(colour, kLinkColour);

    // A link takes the visited colour only once followed. The support link stays at kLinkColour
    // until its own click.
    ui::SimulateCommit(panel, SPLASH_HOME);
    ui::GetCtrlAttribute(panel, SPLASH_HOME, ui::ATTR_TEXT_COLOR, colour);
    EXPECT_EQ(colour, kVisitedLinkColour);
    ui::GetCtrlAttribute(panel, SPLASH_SUPPORT, ui::ATTR_TEXT_COLOR, colour);
    EXPECT_EQ(colour, kLinkColour);
    ui::SimulateCommit(panel, SPLASH_SUPPORT);
    ui::GetCtrlAttribute(panel, SPLASH_SUPPORT, ui::ATTR_TEXT_COLOR, colour);
    EXPECT_EQ(colour, kVisitedLinkColour);
    ASSERT_EQ(Opened().size(), 2u);
    EXPECT_EQ(Opened()[0].kind, DesktopKind::WebPage);
    EXPECT_EQ(Opened()[0].target, kDefaultHome);
    EXPECT_EQ(Opened()[1].target, kDefaultSupportFr);
    EXPECT_EQ(AboutPanel(), panel);  // the panel stays until closed

    // The close box closes it too; shown again, the same panel keeps its followed links.
    ASSERT_EQ(ui::SimulatePanelClose(panel), 0);
    EXPECT_EQ(AboutPanel(), 0);
    Choose(uir::MENU_HELP_ABOUT);
    EXPECT_EQ(AboutPanel(), panel);
    ui::GetCtrlAttribute(panel, SPLASH_HOME, ui::ATTR_TEXT_COLOR, colour);
    EXPECT_EQ(colour, kVisitedLinkColour);
    ui::SimulateCommit(panel, SPLASH_CLOSE);
}

TEST_F(HelpTest, AboutUsesTheSplashPanelOfStartUp) {
    // Recreates the start-up panel with its date hidden and the link group SPLASH_ABOUT not
    // visible.
    FenPrinc.splash = ui::LoadPanel(0, "kelta.uir", uir::SPLASH);
    ASSERT_GT(FenPrinc.splash, 0);
    ui::SetCtrlAttribute(FenPrinc.splash, uir::SPLASH_DATE, ui::ATTR_VISIBLE, 0);  // as start-up leaves it
    int visible = -1;
    ui::GetCtrlAttribute(FenPrinc.splash, uir::SPLASH_STARTING, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 1);
    ui::GetCtrlAttribute(FenPrinc.splash, uir::SPLASH_ABOUT, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 0);  // the links are About's alone
    Choose(uir::MENU_HELP_ABOUT);
    // About reuses that panel rather than loading another, and shows both the date and the link
    // group.
    EXPECT_EQ(AboutPanel(), FenPrinc.splash);
    ui::GetCtrlAttribute(FenPrinc.splash, uir::SPLASH_DATE, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 1);
    ui::GetCtrlAttribute(FenPrinc.splash, uir::SPLASH_ABOUT, ui::ATTR_VISIBLE, visible);
    EXPECT_EQ(visible, 1);
    ui::SimulateCommit(FenPrinc.splash, SPLASH_CLOSE);
    EXPECT_EQ(AboutPanel(), 0);
}

// The texts added for these dialogs: in every language, with the same printf conversions as
// in English (they are formatted with the same arguments).
TEST(HelpTexts, EveryLanguageTakesTheSameArguments) {
    // Collects the character after each % and skips %%. It stops if a lone % ends the text. For
    // example, "%d of %s%%" gives "ds", and "%5d" gives "5".
    const auto conversions = [](const char* text) {
        std::string out;
        for (const char* p = text; *p; ++p)
            if (*p == '%') {
                ++p;
                if (*p && *p != '%') out += *p;
                if (!*p) break;
            }
        return out;
    };
    const tr::Item* items[] = {&tr::lienAccueil, &tr::lienSupport, &tr::manuelAbsent, &tr::ouvertureImpossible,
                               &tr::adresseRefusee, &tr::commentaireLong};
    for (const tr::Item* item : items) {
        // English, index 1, is the reference. Every language must give the same conversion string
        // and a non-empty text.
        const std::string english = conversions((*item)[1]);
        for (int k = 0; k < tr::kLanguages; ++k) {
            const char* text = (*item)[static_cast<std::size_t>(k)];
            ASSERT_NE(text, nullptr);
            EXPECT_GT(std::string(text).size(), 0u) << english << " language " << k;
            EXPECT_EQ(conversions(text), english) << text;
        }
    }
}

}  // namespace
}  // namespace kelta
