/*
 * Builds the title and text of a numbered message in the current language and shows them in a
 * modal box; both Popup_erreur forms go through FormatMessage.
 */
#include "lang/messages.h"

#include <cstdio>

#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/text.h"

namespace kelta {

MessageText FormatMessage(int code) {
    // Above 100 the hundreds name the channel; the rest is the message number.
    const int channel = code > 100 ? code / 100 : 0;
    const int m = code > 100 ? code % 100 : code;
    MessageText out;
    char buf[64];
    // Code 218 gives channel 2 and message 18, so the title number is -118 and the text starts
    // with the channel word and 2.
    std::snprintf(buf, sizeof buf, "%s n\xB0 %i", tr::T(tr::titre_erreur), -(m + 100));
    out.title = buf;
    if (channel > 0) {
        std::snprintf(buf, sizeof buf, "%s %i : ", tr::T(tr::canal), channel);
        out.text = buf;
    }
    out.text += tr::Erreur(m);
    out.text += '\n';
    return out;
}

void Popup_erreur(int code) {
    const MessageText m = FormatMessage(code);
    ui::MessagePopup(m.title, m.text);
}

void Popup_erreur(int code, const std::string& detail) {
    const MessageText m = FormatMessage(code);
    ui::MessagePopup(m.title, detail.empty() ? m.text : m.text + detail + '\n');
}

}  // namespace kelta
