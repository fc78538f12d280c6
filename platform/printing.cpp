#include "platform/printing.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "platform/popups.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/ui_internal.h"

namespace kelta {
namespace {

// Stays System until SetPrinters is called.
PrinterSetting g_setting = PrinterSetting::System;
// Read only when g_setting is StandIn.
std::string g_standIn;
PrintJobInfo g_last;
// Points at a QPrinter on PrintPanelPicture's stack, so it must be null outside that call.
QPrinter* g_dialogPrinter = nullptr;

constexpr double kMarginMm = 12.0;
constexpr int kTextPoints = 9;

// A PDF file written under a temporary name beside its path, renamed over it once whole.
class PdfFile {
public:
    explicit PdfFile(const std::string& path) : path_(path) {
        // The temporary file sits beside the target, or in "." when the path has no directory
        // part, so the rename stays within one directory.
        temp_ = FreeFileName(DirectoryPart(path).empty() ? "." : DirectoryPart(path), ".kelta-print", ".pdf.tmp");
    }
    ~PdfFile() {
        // Any early return before a successful Commit leaves done_ false, so the partial file is
        // removed.
        if (!done_) DeleteFile(temp_);
    }
    const std::string& temp() const { return temp_; }
    bool Commit() {
        // done_ is true only if the rename worked; after a failed rename the temporary file is
        // still deleted.
        done_ = RenameFile(temp_, path_);
        return done_;
    }

private:
    std::string path_, temp_;
    bool done_ = false;
};

// At 300 dpi on A4 with the margins set, width() and height() give the printable area in device
// pixels.
std::unique_ptr<QPdfWriter> NewPdfWriter(const std::string& path, QPageLayout::Orientation orientation) {
    auto pdf = std::make_unique<QPdfWriter>(QFromPath(path));
    pdf->setCreator(QStringLiteral("KELTA"));
    pdf->setResolution(300);
    pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                   QPageLayout::Millimeter));
    return pdf;
}

void SetUpPrinter(QPrinter& printer, QPageLayout::Orientation orientation) {
    printer.setPageOrientation(orientation);
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    printer.setColorMode(QPrinter::Color);
    // Not full page, so the device's size and origin are the area inside the margins that both
    // painting helpers fill.
    printer.setFullPage(false);
}

// The picture scaled into the page's printable area, proportions kept, centred.
void PaintPicture(QPainter& painter, const QPixmap& picture, const QRect& area) {
    // An 800x400 picture in a 3000x2000 area scales to 3000x1500, with y offset (2000 - 1500) / 2
    // = 250.
    const QSize size = picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                       size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture);
}

// Lines of text from the top of each page down, a new page whenever one is full. Returns the
// number of pages.
int PaintText(QPainter& painter, QPagedPaintDevice& device, const std::string& text) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(kTextPoints);
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = device.height();
    // The first baseline sits one ascent down, so the top of the first line touches the page top.
    int y = metrics.ascent();
    int pages = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The page is turned only before drawing a line whose descent would pass the bottom, so a
        // page always holds at least one line.
        if (y + metrics.descent() > pageHeight) {
            device.newPage();
            ++pages;
            y = metrics.ascent();
        }
        // Empty lines are not drawn but still take up their height.
        if (end > start) painter.drawText(0, y, QFromCp(text.substr(start, end - start)));
        y += lineHeight;
        // After the last line start passes the size and ends the loop, so "a\n" prints one line;
        // empty text gives one blank page.
        start = end + 1;
    }
    return pages;
}

QPixmap PanelPicture(int panel, bool& ok) {
    // ok is set only once the panel and its widget are known to exist.
    ok = false;
    ui::detail::PanelRec* p = ui::detail::Panel(panel);
    if (!p || !p->widget) return {};
    // Laid out for its present size, with its graphs drawn as they are now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ui::detail::ReplotGraphsIn(p->widget);
    ok = true;
    return p->widget->grab();
}

std::string PrinterTarget(const QPrinter& printer) {
    // Printing to a file records its path as system bytes; otherwise the printer's name is
    // recorded.
    if (!printer.outputFileName().isEmpty()) return PathFromQ(printer.outputFileName());
    return CpFromQ(printer.printerName());
}

}  // namespace

namespace ui::detail {
// The printer the print dialog sets up (popups.cpp shows the dialog on it).
QPrinter* DialogPrinter() { return g_dialogPrinter; }
}  // namespace ui::detail

bool PrinterInstalled() {
    switch (g_setting) {
        case PrinterSetting::None: return false;
        case PrinterSetting::StandIn: return true;
        case PrinterSetting::System: break;
    }
    // The system setting reports no printer when there is no Qt application.
    if (!ui::HaveApplication()) return false;
    return !QPrinterInfo::defaultPrinterName().isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

int PrintPanelPicture(int panel, const std::string& dialogTitle) {
    // Only the panel's record is checked here; a panel without a widget fails later in
    // PanelPicture.
    if (!ui::detail::Panel(panel)) return kPrintBadPanel;
    if (!PrinterInstalled()) return kPrintNoPrinter;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, QPageLayout::Landscape);
    ui::PopupRequest request;
    request.kind = ui::PopupKind::Print;
    request.title = dialogTitle;
    // Cleared straight after the answer, so the pointer never outlives this printer.
    g_dialogPrinter = &printer;
    const ui::PopupAnswer answer = ui::CurrentResponder()->Answer(request);
    g_dialogPrinter = nullptr;
    if (answer.button != 1) return kPrintCancelled;
    if (!answer.text.empty()) return PrintPanelPictureToPdf(panel, answer.text);
    if (g_setting == PrinterSetting::StandIn) return PrintPanelPictureToPdf(panel, g_standIn);
    // The dialog may have turned the page: a picture is printed across.
    printer.setPageOrientation(QPageLayout::Landscape);
    bool ok = false;
    const QPixmap picture = PanelPicture(panel, ok);
    if (!ok) return kPrintBadPanel;
    QPainter painter;
    if (!painter.begin(&printer)) return kPrintFailed;
    PaintPicture(painter, picture, QRect(0, 0, printer.width(), printer.height()));
    if (!painter.end()) return kPrintFailed;
    // The job is recorded only after painting has ended successfully.
    g_last = {PrinterTarget(printer), true, 1, picture.width(), picture.height()};
    return kPrintDone;
}

int PrintPanelPictureToPdf(int panel, const std::string& pdfPath) {
    bool ok = false;
    const QPixmap picture = PanelPicture(panel, ok);
    if (!ok) return kPrintBadPanel;
    PdfFile file(pdfPath);
    {
        // The inner scope closes the writer and painter before Commit renames the temporary file.
        auto pdf = NewPdfWriter(file.temp(), QPageLayout::Landscape);
        QPainter painter;
        // Returning here leaves the PdfFile uncommitted, so its destructor deletes the temporary
        // file.
        if (!painter.begin(pdf.get())) return kPrintFailed;
        PaintPicture(painter, picture, QRect(0, 0, pdf->width(), pdf->height()));
        if (!painter.end()) return kPrintFailed;
    }
    if (!file.Commit()) return kPrintFailed;
    g_last = {pdfPath, true, 1, picture.width(), picture.height()};
    return kPrintDone;
}

int PrintText(const std::string& text) {
    if (!PrinterInstalled()) return kPrintNoPrinter;
    if (g_setting == PrinterSetting::StandIn) return PrintTextToPdf(text, g_standIn);
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return kPrintFailed;
    const int pages = PaintText(painter, printer, text);
    if (!painter.end()) return kPrintFailed;
    g_last = {PrinterTarget(printer), false, pages, 0, 0};
    return kPrintDone;
}

int PrintTextToPdf(const std::string& text, const std::string& pdfPath) {
    PdfFile file(pdfPath);
    int pages = 0;
    {
        auto pdf = NewPdfWriter(file.temp(), QPageLayout::Portrait);
        QPainter painter;
        if (!painter.begin(pdf.get())) return kPrintFailed;
        pages = PaintText(painter, *pdf, text);
        if (!painter.end()) return kPrintFailed;
    }
    if (!file.Commit()) return kPrintFailed;
    g_last = {pdfPath, false, pages, 0, 0};
    return kPrintDone;
}

// Returns a copy; before any finished job it holds default values.
PrintJobInfo LastPrintJob() { return g_last; }

// The path is stored whatever the setting, but it is used only with StandIn.
void SetPrinters(PrinterSetting setting, const std::string& pdfPath) {
    g_setting = setting;
    g_standIn = pdfPath;
}

}  // namespace kelta
