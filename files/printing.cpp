#include "files/printing.h"

#include <vector>

#include "acquisition/dialog.h"
#include "acquisition/records.h"
#include "display/windows.h"
#include "files/export.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/popups.h"
#include "platform/printing.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

int g_print = 0;

// A window printed as a picture is laid out at this size for the print.
constexpr int kPictureHeight = 600;
constexpr int kPictureWidth = 800;
constexpr std::size_t kHeaderColumn = 11;

bool EndsWithPdf(const std::string& path) {
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".pdf";
}

// No printer: the user is told so and may choose a PDF file to print into instead (an existing
// one is replaced only when the user says so). False when nothing is to be printed.
bool ChoosePdfFile(std::string& path) {
    if (ui::GenericMessagePopup(tr::T(tr::imprimer), tr::T(tr::aucuneImprimante), tr::T(tr::imprimerPdf),
                                tr::T(tr::annuler), "", 1, 2) != 1)
        return false;
    for (;;) {
        std::string chosen;
        if (ui::FileSelectPopup(RepTravail, "*.pdf", "*.pdf", tr::T(tr::imprimer), true, true, chosen) ==
            ui::VAL_NO_FILE_SELECTED)
            return false;
        if (!EndsWithPdf(chosen)) chosen += ".pdf";
        if (FileExists(chosen) &&
            ui::GenericMessagePopup(tr::T(tr::imprimer), tr::T(tr::confir2), tr::CmdOui(), tr::CmdNon(), "", 2, 2) != 1)
            continue;
        path = chosen;
        return true;
    }
}

void ReportFailure(int result, const std::string& target) {
    if (result == kPrintDone || result == kPrintCancelled) return;
    ui::MessagePopup(tr::T(tr::imprimer), FormatText(tr::T(tr::impressionEchec), DisplayPath(target).c_str()));
}

void ActivateCurrentWindow() {
    if (grafic >= 0 && grafic < nbPanel && grafic < kWindows && Info[static_cast<std::size_t>(grafic)].panel > 0)
        ui::SetActivePanel(Info[static_cast<std::size_t>(grafic)].panel);
}

// A graph window or the LCD window: its panel laid out at 800 x 600 for the print, then given
// its size and layout back whatever the print's outcome.
void PrintWindowPicture(int w) {
    const int panel = Info[static_cast<std::size_t>(w)].panel;
    std::string pdf;
    if (!PrinterInstalled() && !ChoosePdfFile(pdf)) return;
    int height = 0, width = 0;
    ui::GetPanelAttribute(panel, ui::ATTR_HEIGHT, height);
    ui::GetPanelAttribute(panel, ui::ATTR_WIDTH, width);
    ui::SetPanelAttribute(panel, ui::ATTR_HEIGHT, kPictureHeight);
    ui::SetPanelAttribute(panel, ui::ATTR_WIDTH, kPictureWidth);
    Repere_fenetre(panel, ui::EVENT_PANEL_SIZE, nullptr, 0, 0);
    const int result = pdf.empty() ? PrintPanelPicture(panel, tr::T(tr::imprimer)) : PrintPanelPictureToPdf(panel, pdf);
    ui::SetPanelAttribute(panel, ui::ATTR_HEIGHT, height);
    ui::SetPanelAttribute(panel, ui::ATTR_WIDTH, width);
    Repere_fenetre(panel, ui::EVENT_PANEL_SIZE, nullptr, 0, 0);
    ReportFailure(result, pdf.empty() ? LastPrintJob().target : pdf);
}

// The confirm button: the text printout to the default printer, or into a PDF file when
// there is no printer.
void PrintDataText() {
    std::string pdf;
    if (!PrinterInstalled() && !ChoosePdfFile(pdf)) return;
    int result = kPrintFailed;
    {
        const std::string text = PrintTextOfRecording();
        result = pdf.empty() ? PrintText(text) : PrintTextToPdf(text, pdf);
    }
    ReportFailure(result, pdf);
}

void QuitPrint() {
    CloseDialog(g_print);
    ActivateCurrentWindow();
}

}  // namespace

std::string PrintHeader() {
    std::string header = FormatText("   N\xB0    %s    %s  ", tr::T(tr::date), tr::T(tr::heure));
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelInUse(ch)) continue;
        std::string title = ChannelColumnTitle(ch);
        title.resize(kHeaderColumn, ' ');  // the columns of the rows below
        header += title;
    }
    return header;
}

std::string PrintTextOfRecording() {
    std::string text = PrintHeader() + "\n\n";
    const int n = Acq.nbPoints;
    std::vector<std::string> rows;
    if (n > 0 && Info[0].panel > 0 && ui::GetListLabels(Info[0].panel, DATA_LIST, n, rows) == 0) {
        std::size_t size = text.size();
        for (const std::string& row : rows) size += row.size() + 1;
        text.reserve(size);
        for (const std::string& row : rows) {
            text += row;
            text += '\n';
        }
    }
    return text;
}

void PrintCommand() {
    if (grafic < 0 || grafic >= nbPanel || grafic >= kWindows || Info[static_cast<std::size_t>(grafic)].panel <= 0) {
        Popup_erreur(4);
        return;
    }
    if (grafic == 0) {
        if (Acq.nbPoints == 0) return;
        if (LoadDialog(PRINT, g_print, Traduc_print, nullptr) <= 0) return;
        ShowDialog(g_print);
        return;
    }
    PrintWindowPicture(grafic);
}

void Traduc_print() {
    if (g_print <= 0) return;
    ui::SetPanelAttribute(g_print, ui::ATTR_TITLE, tr::T(tr::imprimer));
    ui::SetCtrlVal(g_print, PRINT_TEXT, tr::T(tr::printdef));
    ui::SetCtrlAttribute(g_print, PRINT_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
}

int Print(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != g_print || g_print <= 0) return 0;
    if (control == PRINT_OK) {
        PrintDataText();
        QuitPrint();
    } else if (control == PRINT_QUIT) {
        QuitPrint();
    }
    return 0;
}

int PrintPanel() { return g_print; }

void InstallPrintScreen() { ui::RegisterCallback("Print", Print); }

}  // namespace kelta
