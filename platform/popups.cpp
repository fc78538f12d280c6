/*
 * Each popup function fills a PopupRequest, hands it to whichever Responder is installed, and
 * turns the PopupAnswer into its own result, checking buttons, lengths and colours again so any
 * answer from a responder gives a valid result. QtResponder, the default, shows one modal Qt
 * dialog per request kind over the window DialogParent picks. ScriptedResponder answers from a
 * queue, and UnattendedResponder writes each request to standard error. The installed responder
 * lives in one function-local static shared_ptr reached through Slot: SetResponder replaces it and
 * CurrentResponder reads it.
 */
#include "platform/popups.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <cstdio>

#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace kelta::ui {
namespace {

// Dialogs sit over the program's main window when it is shown, else over the active window.
QWidget* DialogParent() {
    // Without a Qt application there is no window to sit over, and the dialogs get no parent.
    if (!HaveApplication()) return nullptr;
    // A main window that is hidden is passed over, so the result falls back to the active window,
    // which may itself be null.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return QApplication::activeWindow();
}

// "*.dat;*.mem" -> "Files (*.dat *.mem);;All files (*)"
QString Filter(const std::string& typeList, const std::string& spec) {
    // A non-empty type list wins over the single spec; "*.dat;*.mem" becomes "*.dat *.mem;;All
    // files (*)".
    QString list = QFromCp(typeList.empty() ? spec : typeList);
    list.replace(QLatin1Char(';'), QLatin1Char(' '));
    // A list of blanks would give an empty filter, so only the catch-all entry is offered.
    if (list.trimmed().isEmpty()) return QStringLiteral("All files (*)");
    return QStringLiteral("%1;;All files (*)").arg(list);
}

// Shows the real Qt dialog for each request kind; each case returns its own answer.
class QtResponder : public Responder {
public:
    PopupAnswer Answer(const PopupRequest& r) override {
        PopupAnswer a;
        // The answer text stays empty and the colour stays -1, so selections come back cancelled;
        // PanelCommit and Print get 0.
        if (!HaveApplication()) {  // no user interface: the first button, cancel otherwise
            a.button = r.kind == PopupKind::PanelCommit || r.kind == PopupKind::Print ? 0 : 1;
            return a;
        }
        // The guard is declared before the switch, so it stays alive until the dialog has closed
        // and Answer returns.
        detail::ProgramChange guard;  // activation changes around dialogs are not user focus
        switch (r.kind) {
            case PopupKind::Message: {
                QMessageBox box(QMessageBox::NoIcon, QFromCp(r.title), QFromCp(r.text), QMessageBox::Ok, DialogParent());
                box.exec();
                return a;
            }
            case PopupKind::Generic: {
                QMessageBox box(QMessageBox::NoIcon, QFromCp(r.title), QFromCp(r.text), QMessageBox::NoButton,
                                DialogParent());
                // The button pointers are kept in request order, so index i here is button number
                // i + 1 in the request.
                std::vector<QPushButton*> buttons;
                for (const auto& b : r.buttons)
                    buttons.push_back(box.addButton(QFromCp(MnemonicToQt(b)), QMessageBox::AcceptRole));
                // Enter and Escape numbers outside 1..count are ignored, and Qt keeps its own
                // choice.
                if (r.enterButton >= 1 && r.enterButton <= static_cast<int>(buttons.size()))
                    box.setDefaultButton(buttons[static_cast<size_t>(r.enterButton - 1)]);
                if (r.escapeButton >= 1 && r.escapeButton <= static_cast<int>(buttons.size()))
                    box.setEscapeButton(buttons[static_cast<size_t>(r.escapeButton - 1)]);
                box.exec();
                // If the clicked button is none of the added ones, the answer is escapeButton,
                // which may be 0; GenericMessagePopup maps that to a valid number.
                a.button = r.escapeButton;
                for (size_t i = 0; i < buttons.size(); ++i)
                    if (box.clickedButton() == buttons[i]) a.button = static_cast<int>(i) + 1;
                return a;
            }
            case PopupKind::Prompt: {
                bool ok = false;
                const QString t = QInputDialog::getText(DialogParent(), QFromCp(r.title), QFromCp(r.text),
                                                        QLineEdit::Normal, QString(), &ok);
                // When cancelled the typed text is still returned, but PromptPopup discards it
                // once button is 0.
                a.button = ok ? 1 : 0;
                // Truncated in UTF-16 units before conversion; PromptPopup cuts the converted
                // bytes again.
                a.text = CpFromQ(r.maxLength > 0 ? t.left(r.maxLength) : t);
                return a;
            }
            case PopupKind::FileSelect: {
                QFileDialog dlg(DialogParent(), QFromCp(r.title), QFromPath(r.text),
                                Filter(r.typeList, r.fileSpec));
                dlg.setAcceptMode(QFileDialog::AcceptOpen);
                dlg.setFileMode(QFileDialog::AnyFile);
                // The dialog is in open mode but AnyFile accepts new names, so no overwrite
                // question is asked.
                dlg.setOption(QFileDialog::DontConfirmOverwrite);
                // ReadOnly removes the dialog's new-folder action when the caller forbids making
                // directories.
                if (!r.allowMakeDir) dlg.setOption(QFileDialog::ReadOnly);
                if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
                    a.text = PathFromQ(dlg.selectedFiles().front());
                    // FileSelectPopup checks existence again itself, so this flag only matters to
                    // a caller reading the raw answer.
                    a.existing = FileExists(a.text);
                }
                return a;
            }
            case PopupKind::DirSelect: {
                QFileDialog::Options opts = QFileDialog::ShowDirsOnly;
                if (!r.allowMakeDir) opts |= QFileDialog::ReadOnly;
                const QString d = QFileDialog::getExistingDirectory(DialogParent(), QFromCp(r.title),
                                                                    QFromPath(r.text), opts);
                // Cancelling gives an empty string, which DirSelectPopup reads as no directory
                // selected.
                a.text = PathFromQ(d);
                return a;
            }
            case PopupKind::PanelCommit:
                // The wait's result is a control id and goes back through the button field.
                a.button = detail::WaitPanelCommit(r.panel);
                return a;
            case PopupKind::Print: {
                // Non-null only while PrintPanelPicture waits for this answer; without it the
                // print is answered as cancelled.
                QPrinter* printer = detail::DialogPrinter();
                if (!printer) {
                    a.button = 0;
                    return a;
                }
                QPrintDialog dlg(printer, DialogParent());
                dlg.setWindowTitle(QFromCp(r.title));
                a.button = dlg.exec() == QDialog::Accepted ? 1 : 0;
                return a;
            }
            case PopupKind::ColorSelect: {
                // Over the dialog that asks for it.
                QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : DialogParent();
                const QColor c = QColorDialog::getColor(detail::ColorOf(r.color), parent, QFromCp(r.title));
                // Cancelling yields an invalid QColor, reported as -1.
                a.color = c.isValid() ? detail::RgbOf(c) : -1;
                return a;
            }
        }
        // Reached only for a kind the switch does not handle, returning the default answer.
        return a;
    }
};

// Created on the first call, so the Qt dialogs are in place before any SetResponder.
std::shared_ptr<Responder>& Slot() {
    static std::shared_ptr<Responder> current = std::make_shared<QtResponder>();
    return current;
}

}  // namespace

std::shared_ptr<Responder> SetResponder(std::shared_ptr<Responder> responder) {
    // Copied before the slot is overwritten, so the caller gets the old responder back alive.
    auto previous = Slot();
    // A null argument puts in a fresh QtResponder, not the first one.
    Slot() = responder ? std::move(responder) : std::make_shared<QtResponder>();
    return previous;
}

std::shared_ptr<Responder> CurrentResponder() { return Slot(); }

PopupAnswer ScriptedResponder::Answer(const PopupRequest& request) {
    // Every request is logged, including the ones answered without a queued answer.
    log_.push_back(request);
    if (answers_.empty()) {
        ++unexpected_;
        PopupAnswer a;
        // An unexpected Generic popup with an escape button is answered with that button instead.
        a.button = request.kind == PopupKind::PanelCommit || request.kind == PopupKind::Print ? 0 : 1;
        if (request.kind == PopupKind::Generic && request.escapeButton > 0) a.button = request.escapeButton;
        return a;
    }
    // Queued answers are used in order, whatever the request kind; the callers validate them.
    PopupAnswer a = answers_.front();
    answers_.pop_front();
    return a;
}

PopupAnswer UnattendedResponder::Answer(const PopupRequest& request) {
    // Messages are Windows-1252; the default directory of a selection is a path, bytes as they are.
    const bool path = request.kind == PopupKind::FileSelect || request.kind == PopupKind::DirSelect;
    // Paths pass through as bytes; the title is always converted from Windows-1252.
    std::string text = path ? request.text : Utf8FromCp1252(request.text);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::fprintf(stderr, "kelta: %s%s%s\n", Utf8FromCp1252(request.title).c_str(), request.title.empty() ? "" : ": ",
                 text.c_str());
    PopupAnswer a;
    // The text stays empty and the colour -1, so prompts give empty text, and selections and
    // colour choices count as cancelled.
    a.button = request.kind == PopupKind::PanelCommit || request.kind == PopupKind::Print ? 0
               : request.kind == PopupKind::Generic                                      ? request.enterButton
                                                                                          : 1;
    return a;
}

void MessagePopup(const std::string& title, const std::string& text) {
    PopupRequest r;
    r.kind = PopupKind::Message;
    r.title = title;
    r.text = text;
    // The Qt message case does not read buttons; the list is still recorded by ScriptedResponder's
    // log.
    r.buttons = {"OK"};
    CurrentResponder()->Answer(r);
}

int GenericMessagePopup(const std::string& title, const std::string& text, const std::string& button1,
                        const std::string& button2, const std::string& button3, int enterButton,
                        int escapeButton) {
    PopupRequest r;
    r.kind = PopupKind::Generic;
    r.title = title;
    r.text = text;
    // Empty texts close the gap, so with "A", "" and "C" the button "C" is number 2.
    for (const auto* b : {&button1, &button2, &button3})
        if (!b->empty()) r.buttons.push_back(*b);
    r.enterButton = enterButton;
    r.escapeButton = escapeButton;
    const int n = static_cast<int>(r.buttons.size());
    const int button = CurrentResponder()->Answer(r).button;
    // An out-of-range answer falls back to escapeButton, or to 1 when there is none; with 2
    // buttons, answer 0 and escape 0 the result is 1.
    return button >= 1 && button <= n ? button : (escapeButton >= 1 ? escapeButton : 1);
}

int ConfirmPopup(const std::string& title, const std::string& text) {
    // Yes is button 1 for Enter and No is button 2 for Escape; any result but 1 is no.
    return GenericMessagePopup(title, text, "__Yes", "__No", "", 1, 2) == 1 ? 1 : 0;
}

int PromptPopup(const std::string& title, const std::string& text, std::string& answer, int maxLength) {
    PopupRequest r;
    r.kind = PopupKind::Prompt;
    r.title = title;
    r.text = text;
    r.maxLength = maxLength;
    const PopupAnswer a = CurrentResponder()->Answer(r);
    // On cancel the caller's answer string is left untouched.
    if (a.button != 1) return 0;
    // The length is applied again in bytes, because a responder may return text longer than
    // maxLength.
    answer = maxLength > 0 ? a.text.substr(0, static_cast<size_t>(maxLength)) : a.text;
    return 1;
}

int FileSelectPopup(const std::string& defaultDirectory, const std::string& defaultSpec,
                    const std::string& typeList, const std::string& title, bool allowCancel,
                    bool allowMakeDir, std::string& path) {
    PopupRequest r;
    r.kind = PopupKind::FileSelect;
    r.title = title;
    r.text = defaultDirectory;
    r.fileSpec = defaultSpec;
    r.typeList = typeList;
    r.allowCancel = allowCancel;
    r.allowMakeDir = allowMakeDir;
    const PopupAnswer a = CurrentResponder()->Answer(r);
    // An empty path means cancelled, and path keeps its old value.
    if (a.text.empty()) return VAL_NO_FILE_SELECTED;
    path = a.text;
    // Existence is checked here rather than taken from a.existing, so a scripted existing flag has
    // no effect.
    return FileExists(path) ? VAL_EXISTING_FILE_SELECTED : VAL_NEW_FILE_SELECTED;
}

int DirSelectPopup(const std::string& defaultDirectory, const std::string& title, bool allowCancel,
                   bool allowMakeDir, std::string& path) {
    PopupRequest r;
    r.kind = PopupKind::DirSelect;
    r.title = title;
    r.text = defaultDirectory;
    r.allowCancel = allowCancel;
    r.allowMakeDir = allowMakeDir;
    const PopupAnswer a = CurrentResponder()->Answer(r);
    if (a.text.empty()) return VAL_NO_DIRECTORY_SELECTED;
    path = a.text;
    return VAL_DIRECTORY_SELECTED;
}

int ColorSelectPopup(const std::string& title, int initial, int& chosen) {
    PopupRequest r;
    r.kind = PopupKind::ColorSelect;
    r.title = title;
    // Bits above 24 are dropped: 0x12345678 starts the dialog on 0x345678.
    r.color = initial & 0xFFFFFF;
    const PopupAnswer a = CurrentResponder()->Answer(r);
    // -1 and any value past 24 bits count as cancelled, and chosen is left unchanged.
    if (a.color < 0 || a.color > 0xFFFFFF) return 0;
    chosen = a.color;
    return 1;
}

}  // namespace kelta::ui
