#pragma once
// Blocking popups: message, question, prompt, file and directory selection, and the wait for
// the first action on a popup panel. They all go through one replaceable responder: real Qt
// dialogs in the program, a scripted queue of answers in tests. Texts are Windows-1252; paths
// (default directories, chosen files and directories) are the system's bytes, passed through
// unchanged.
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kelta::ui {

// Print: the print dialog of a print job (platform/printing.h); answer button 1 prints, 0
// cancels, and an answer text names a PDF file to print into instead.
enum class PopupKind { Message, Generic, Prompt, FileSelect, DirSelect, PanelCommit, ColorSelect, Print };

// What the program asks the user.
struct PopupRequest {
    PopupKind kind = PopupKind::Message;
    std::string title;
    std::string text;                  // message text, or the default directory (a path) of a selection
    std::vector<std::string> buttons;  // Generic: button texts, 1..3
    int enterButton = 1;               // Generic: button taken by Enter (from 1)
    int escapeButton = 0;              // Generic: button taken by Escape (0 none)
    std::string fileSpec;              // FileSelect: default file pattern ("*.dat")
    std::string typeList;              // FileSelect: "*.dat;*.mem"
    bool allowCancel = true;
    bool allowMakeDir = false;
    int maxLength = 0;                 // Prompt: longest answer
    int panel = 0;                     // PanelCommit: the popup panel
    int color = 0;                     // ColorSelect: the colour shown first, 0xRRGGBB
};

// The user's answer.
struct PopupAnswer {
    int button = 1;      // Generic: button number from 1; PanelCommit: control id
    std::string text;    // Prompt: the text; File/DirSelect: the chosen path, system bytes ("" = cancelled)
    bool existing = false;  // FileSelect: the chosen file exists
    int color = -1;         // ColorSelect: the chosen colour 0xRRGGBB, -1 = cancelled
};

class Responder {
public:
    virtual ~Responder() = default;
    virtual PopupAnswer Answer(const PopupRequest& request) = 0;
};

// Installs a responder (nullptr restores the Qt dialogs); returns the previous one.
std::shared_ptr<Responder> SetResponder(std::shared_ptr<Responder> responder);
std::shared_ptr<Responder> CurrentResponder();

// Scripted responder for tests: answers from a queue and logs every request. An unexpected
// popup (empty queue) is answered with button 1 / cancel (a print dialog: cancel) and counted
// in unexpected().
class ScriptedResponder : public Responder {
public:
    PopupAnswer Answer(const PopupRequest& request) override;
    void Push(PopupAnswer answer) { answers_.push_back(std::move(answer)); }
    void PushButton(int button) { answers_.push_back(PopupAnswer{button, {}, false}); }
    void PushText(std::string text, bool existing = false) {
        answers_.push_back(PopupAnswer{1, std::move(text), existing});
    }
    void PushColor(int color) { answers_.push_back(PopupAnswer{1, {}, false, color}); }
    const std::vector<PopupRequest>& log() const { return log_; }
    int unexpected() const { return unexpected_; }
    std::size_t pending() const { return answers_.size(); }
    void Clear() { log_.clear(); answers_.clear(); unexpected_ = 0; }

private:
    std::deque<PopupAnswer> answers_;
    std::vector<PopupRequest> log_;
    int unexpected_ = 0;
};

// Answers without a user (the headless program): every popup is written to standard error
// and answered with its default (Enter) button; selections and print dialogs are cancelled.
class UnattendedResponder : public Responder {
public:
    PopupAnswer Answer(const PopupRequest& request) override;
};

// Result codes of the selection popups.
inline constexpr int VAL_NO_FILE_SELECTED = 0;
inline constexpr int VAL_EXISTING_FILE_SELECTED = 1;
inline constexpr int VAL_NEW_FILE_SELECTED = 2;
inline constexpr int VAL_NO_DIRECTORY_SELECTED = 0;
inline constexpr int VAL_DIRECTORY_SELECTED = 1;

// A message box with one OK button.
void MessagePopup(const std::string& title, const std::string& text);
// Up to three buttons (empty texts are left out); returns the number of the button pressed.
int GenericMessagePopup(const std::string& title, const std::string& text,
                        const std::string& button1, const std::string& button2,
                        const std::string& button3, int enterButton, int escapeButton);
// Yes/No question with the platform's own button texts: 1 yes, 0 no.
int ConfirmPopup(const std::string& title, const std::string& text);
// Returns 1 and the text typed, or 0 when cancelled.
int PromptPopup(const std::string& title, const std::string& text, std::string& answer,
                int maxLength);
// The selections take and give paths as the system's bytes (the title is Windows-1252 text).
// Returns VAL_NO_FILE_SELECTED, VAL_EXISTING_FILE_SELECTED or VAL_NEW_FILE_SELECTED.
int FileSelectPopup(const std::string& defaultDirectory, const std::string& defaultSpec,
                    const std::string& typeList, const std::string& title, bool allowCancel,
                    bool allowMakeDir, std::string& path);
int DirSelectPopup(const std::string& defaultDirectory, const std::string& title,
                   bool allowCancel, bool allowMakeDir, std::string& path);
// Colour selection starting on initial (0xRRGGBB): returns 1 and the colour chosen, or 0 when
// cancelled (chosen unchanged).
int ColorSelectPopup(const std::string& title, int initial, int& chosen);

}  // namespace kelta::ui
