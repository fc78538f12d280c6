#pragma once
// Numbered messages. A code is a message number 0..30, or 100 x channel number (1..4) +
// message number for a message about one channel, which is then named in the text.
#include <string>

namespace kelta {

struct MessageText {
    std::string title;  // "Error n° -118"
    std::string text;   // "Channel 2 : Invalid message or Time Out\n"
};

// Title and text of a message code in the current language.
MessageText FormatMessage(int code);

// Shows the message in a modal box with one OK button and returns when it is closed.
void Popup_erreur(int code);

}  // namespace kelta
