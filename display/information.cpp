/*
 * Keeps at most one Information dialog, whose handle sits in g_panel; every callback checks that
 * handle against the panel it receives and against the form the panel came from.
 * Ouvrir_informations loads and fills the dialog. Informations handles the text box, OK and Quit.
 * Confirm stores the text in Acq.comment, and CloseDialog removes the popup. The length readout is
 * written on opening and after every edit, and its colour is compared with the form's own colour,
 * read at load time.
 */
#include "display/information.h"

#include <cstdio>
#include <string>

#include "acquisition/records.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using uir::INFORMATION_COUNT;
using uir::INFORMATION_OK;
using uir::INFORMATION_QUIT;
using uir::INFORMATION_TEXT;

constexpr int kTooLongColour = 0xB00000;

int g_panel = 0;            // the open dialog, 0 when none
// Read from the form when the dialog loads, so the readout goes back to its designed colour once
// the text is short enough again.
int g_countColour = 0;      // the length's colour as the form has it

// A positive handle is not enough: the panel must also be an INFORMATION form, so a handle that
// now names another panel is not taken for the dialog.
bool DialogOpen() { return g_panel > 0 && ui::GetPanelFormId(g_panel) == uir::INFORMATION; }

std::string Text() {
    std::string text;
    ui::GetCtrlVal(g_panel, INFORMATION_TEXT, text);
    return text;
}

// The length of the text against what a recording keeps; red beyond it.
void ShowLength(const std::string& text) {
    char shown[48];
    std::snprintf(shown, sizeof shown, "%zu / %zu", text.size(), kCommentMax);
    ui::SetCtrlVal(g_panel, INFORMATION_COUNT, std::string(shown));
    ui::SetCtrlAttribute(g_panel, INFORMATION_COUNT, ui::ATTR_TEXT_COLOR,
                         text.size() > kCommentMax ? kTooLongColour : g_countColour);
}

void CloseDialog() {
    // g_panel is cleared before the popup goes, so any callback still arriving for this panel
    // fails its g_panel check.
    const int panel = g_panel;
    g_panel = 0;
    ui::RemovePopup(panel);
    ui::DiscardPanel(panel);
}

void Confirm() {
    std::string text = Text();
    // The question is filled with the current length and the limit, which is passed twice.
    if (text.size() > kCommentMax) {
        char question[400];
        std::snprintf(question, sizeof question, tr::T(tr::commentaireLong), static_cast<int>(text.size()),
                      static_cast<int>(kCommentMax), static_cast<int>(kCommentMax));
        // Enter and Escape keep the text for editing: nothing is cut unless asked for.
        if (ui::GenericMessagePopup(tr::T(tr::info), question, tr::CmdOui(), tr::CmdNon(), "", 2, 2) != 1) {
            // Refusing puts the focus back in the text box and leaves the dialog open with its
            // text untouched.
            ui::SetActiveCtrl(g_panel, INFORMATION_TEXT);
            return;
        }
        // Only a cut the user agreed to reaches Truncated; a text within the limit is stored as
        // typed.
        text = Truncated(text, kCommentMax);
    }
    Acq.comment = text;
    CloseDialog();
}

}  // namespace

void Ouvrir_informations() {
    if (DialogOpen()) {
        ui::SetActivePanel(g_panel);
        return;
    }
    // A handle left from an earlier or different panel is forgotten before a new load.
    g_panel = 0;
    // Without the main window there is no parent to load the dialog into.
    if (FenPrinc.main <= 0) return;
    const int panel = ui::LoadPanel(FenPrinc.main, "kelta.uir", uir::INFORMATION);
    if (panel <= 0) return;
    g_panel = panel;
    // The designed colour is captured before ShowLength can turn it red.
    ui::GetCtrlAttribute(panel, INFORMATION_COUNT, ui::ATTR_TEXT_COLOR, g_countColour);
    ui::SetCtrlVal(panel, INFORMATION_TEXT, Acq.comment);
    ShowLength(Acq.comment);
    ui::SetPanelAttribute(panel, ui::ATTR_TITLE, tr::T(tr::info));
    ui::SetCtrlAttribute(panel, INFORMATION_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::InstallPopup(panel);
    ui::SetActiveCtrl(panel, INFORMATION_TEXT);
}

int InformationPanel() { return DialogOpen() ? g_panel : 0; }

int Informations(int panel, int control, int event, void*, int, int) {
    // Events from any other panel, or arriving after the dialog closed, are ignored.
    if (panel != g_panel || !DialogOpen()) return 0;
    switch (control) {
        case INFORMATION_TEXT:
            if (event == ui::EVENT_VAL_CHANGED) {
                int lines = 0;
                ui::GetNumTextBoxLines(panel, INFORMATION_TEXT, lines);
                // Lines are deleted from index kCommentLines to the end (-1), so with ten lines
                // allowed an eleventh line disappears as soon as it is typed; the length is then
                // measured on what remains.
                if (lines > kCommentLines) ui::DeleteTextBoxLines(panel, INFORMATION_TEXT, kCommentLines, -1);
                ShowLength(Text());
            }
            break;
        case INFORMATION_OK:
            if (event == ui::EVENT_COMMIT) Confirm();
            break;
        case INFORMATION_QUIT:
            if (event == ui::EVENT_COMMIT) CloseDialog();
            break;
        default:
            break;
    }
    return 0;
}

int Fermeture_informations(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE && panel == g_panel && DialogOpen()) CloseDialog();
    return 0;
}

}  // namespace kelta
