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
// The same message with a line under it that says what exactly is wrong (a typing mistake and
// the form expected); the numbered text itself stays as it is.
void Popup_erreur(int code, const std::string& detail);

}  // namespace kelta
