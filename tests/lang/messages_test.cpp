/*
 * Tests FormatMessage, which builds a title and a text for an error code in the current language,
 * and Popup_erreur, which shows that message as a popup. As the cases show, the code packs a
 * channel into its hundreds digit and a message number into the rest. The title shows minus (100 +
 * message), and "Channel n : " is put in front of the text when the channel is not 0. The popup
 * test runs in a test program whose responder logs each popup request, so the test can read back
 * what would have been shown.
 */
#include "lang/messages.h"

#include <gtest/gtest.h>

#include "acquisition/records.h"
#include "platform/text.h"
#include "tests/support/program.h"

namespace kelta {
namespace {

TEST(Messages, TitleAndTextByLanguageAndCode) {
    struct Case {
        int lang;
        int code;
        const char* title;
        const char* text;
    } cases[] = {
        {1, 18, "Error n° -118", "No file found\n"},
        {1, 220, "Error n° -120", "Channel 2 : Invalid message or Time Out\n"},
        {1, 119, "Error n° -119", "Channel 1 : Serial port occupied\n"},
        {1, 19, "Error n° -119", "Serial port occupied\n"},
        {2, 4, "Fehler n° -104", "Wählen Sie einen Diagramm\n"},
        {0, 0, "Erreur n° -100", "Fichier KELTA.INI introuvable\n"},
        {3, 421, "Error n° -121", "Canal 4 : Número de puerto serie inválido\n"},
        {4, 302, "Errore n° -102", "Canale 3 : Impossibile trovare l’icona della barra strumenti\n"},
        {1, 10, "Error n° -110", "TCP/IP protocol error.\nCheck that this protocol is handled correctly.\n"},
        {1, 130, "Error n° -130", "Channel 1 : Acquisition speed to fast\n"},
    };
    for (const auto& c : cases) {
        langue = c.lang;
        // Example: 220 splits into channel 2 and message 20, giving "Error n° -120" and "Channel 2
        // : " before message 20's English text. Code 19 has no channel, so it shares the title
        // -119 with 119 but has no prefix.
        const MessageText m = FormatMessage(c.code);
        EXPECT_EQ(Utf8FromCp1252(m.title), c.title) << c.code;
        // Every text ends in a line feed, while the erreur table texts have none except inside
        // message 10, so FormatMessage adds it.
        EXPECT_EQ(Utf8FromCp1252(m.text), c.text) << c.code;
    }
    // Restores the shared global, because this plain TEST has no fixture to reset it.
    langue = 0;
}

class PopupTest : public test::ProgramTest {};

TEST_F(PopupTest, PopupErreurShowsOneModalMessage) {
    langue = 1;
    // The same code as the second case of the first test, so the popup must carry exactly what
    // FormatMessage produced.
    Popup_erreur(220);
    ASSERT_EQ(responder_->log().size(), 1u);
    EXPECT_EQ(responder_->log()[0].kind, ui::PopupKind::Message);
    // The popup receives the raw table bytes, so the degree sign is the single Windows-1252 byte
    // \xB0 and not its UTF-8 form.
    EXPECT_EQ(responder_->log()[0].title, "Error n\xB0 -120");
    EXPECT_EQ(responder_->log()[0].text, "Channel 2 : Invalid message or Time Out\n");
}

}  // namespace
}  // namespace kelta
