#include "files/export.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "acquisition/dialog.h"
#include "acquisition/records.h"
#include "display/progress.h"
#include "display/windows.h"
#include "files/journal.h"
#include "lang/language.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/desktop.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/xlsx.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

// Data-list row columns of the date and the time.
constexpr std::size_t kDateAt = 6, kDateLength = 10;
constexpr std::size_t kTimeAt = 17, kTimeLength = 8;
// Sheet columns: number, date, time, then the channels.
constexpr int kFirstValueColumn = 3;
constexpr int kValueWidth = 10;

// An export under way: Fermeture_Excel gives it up.
bool g_exporting = false;
bool g_abandon = false;
// The template that cannot be read and why, as last reported since the panel's last Run: the
// same fault is not reported again at every export.
std::string g_templateReported;

std::string NoLineEnd(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

void ShowMessageLine(const char* text) {
    if (FenPrinc.excel > 0) ui::SetCtrlVal(FenPrinc.excel, EXCEL_MESSAGE, NoLineEnd(text));
}

// The template's first sheet; empty when there is none or it cannot be read (reported unless
// the same fault was since the last Run).
xlsx::TemplateSheet ReadTemplate() {
    xlsx::TemplateSheet sheet;
    const std::string path = TemplatePath();
    if (path.empty()) return sheet;
    std::string why;
    if (xlsx::ReadFirstSheet(path, sheet, why) == xlsx::kOk) return sheet;
    if (g_templateReported != path + '\n' + why) {
        g_templateReported = path + '\n' + why;
        ui::MessagePopup(tr::T(tr::titre_feuille),
                         FormatText(tr::T(tr::modeleIllisible), DisplayPath(path).c_str(), Cp1252FromUtf8(why).c_str()));
    }
    return {};
}

std::string_view Field(std::string_view row, std::size_t at, std::size_t length) {
    return at < row.size() ? row.substr(at, length) : std::string_view();
}

// What the sheet is made of, gathered before anything is written: the writing shows progress,
// and the events that processes may change the recording in memory meanwhile.
struct SheetData {
    std::vector<int> channels;        // the shown channels, in channel order
    std::vector<std::string> titles;  // their column titles
    std::vector<std::string> rows;    // the data list's row texts
    std::vector<std::vector<double>> values;  // per shown channel, one value per point
    int startDay = 0, startMonth = 0, startYear = 0;  // the recording's start
};

// ---- dates and times as the spreadsheet counts them --------------------------------------------

// Number formats of the cells: a reading shows as " 1.2345e+0" did (mantissa with four
// decimals, the exponent with its sign and as few digits as it needs), a time as the row shows it.
constexpr const char* kValueFormat = "0.0000e+0";
constexpr const char* kTimeFormat = "hh:mm:ss";

// "ab-cd-yyyy" (or with '/'): the two leading numbers, the year and the separator.
struct DateText {
    int first = 0, second = 0, year = 0;
    char separator = '-';
};

bool TwoDigits(std::string_view s, std::size_t at, int& v) {
    if (at + 2 > s.size() || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
    v = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

std::optional<DateText> ParseDate(std::string_view s) {
    DateText d;
    int hi = 0, lo = 0;
    if (s.size() != 10 || (s[2] != '-' && s[2] != '/') || s[5] != s[2] || !TwoDigits(s, 0, d.first) ||
        !TwoDigits(s, 3, d.second) || !TwoDigits(s, 6, hi) || !TwoDigits(s, 8, lo))
        return std::nullopt;
    d.year = hi * 100 + lo;
    d.separator = s[2];
    return d;
}

// Whether the rows write the month first. The recording's first row is dated its start, which
// tells day and month apart unless both are the same number; then a row whose first (second)
// number is above 12 tells; then the quiro memory's "/" (day first) and the language (English
// month first) as the data list writes them.
bool MonthFirst(const SheetData& d) {
    bool firstRow = true;
    std::optional<bool> byNumber;
    char separator = '-';
    for (const std::string& row : d.rows) {
        const auto date = ParseDate(Field(row, kDateAt, kDateLength));
        if (!date) continue;
        if (firstRow && date->first != date->second && date->year == d.startYear) {
            const bool dayMonth = date->first == d.startDay && date->second == d.startMonth;
            const bool monthDay = date->first == d.startMonth && date->second == d.startDay;
            if (dayMonth != monthDay) return monthDay;
        }
        firstRow = false;
        separator = date->separator;
        if (!byNumber && date->first > 12 && date->second <= 12) byNumber = false;
        if (!byNumber && date->second > 12 && date->first <= 12) byNumber = true;
        if (byNumber) return *byNumber;
    }
    if (separator == '/') return false;
    return langue == 1;
}

// Days from 1899-12-30 (the spreadsheet's day 0) to a valid date from 1900-03-01 on.
std::optional<double> DaySerial(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    if (month < 1 || month > 12 || day < 1 || day > 31 || !ymd.ok() || year < 1900 || year > 9999) return std::nullopt;
    const auto days = sys_days(ymd) - sys_days(std::chrono::year{1899} / December / 30);
    if (days.count() < 61) return std::nullopt;  // before 1900-03-01 the spreadsheet counts a day that never was
    return static_cast<double>(days.count());
}

// "hh:mm:ss" as a fraction of a day.
std::optional<double> DayFraction(std::string_view s) {
    int h = 0, m = 0, sec = 0;
    if (s.size() != 8 || s[2] != ':' || s[5] != ':' || !TwoDigits(s, 0, h) || !TwoDigits(s, 3, m) ||
        !TwoDigits(s, 6, sec) || h > 23 || m > 59 || sec > 59)
        return std::nullopt;
    return (h * 3600 + m * 60 + sec) / 86400.0;
}

bool Gather(SheetData& d) {
    const int n = Acq.nbPoints;
    if (n < 0 || n > kPointCapacity) return false;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (!ChannelInUse(ch)) continue;
        d.channels.push_back(ch);
        d.titles.push_back(ChannelColumnTitle(ch));
    }
    d.startDay = Acq.startDay, d.startMonth = Acq.startMonth, d.startYear = Acq.startYear;
    if (n == 0) return true;
    if (Info[0].panel <= 0 || ui::GetListLabels(Info[0].panel, DATA_LIST, n, d.rows) != 0) return false;
    for (int ch : d.channels) {
        const auto& buffer = point[static_cast<std::size_t>(ch)];
        if (!buffer) return false;
        d.values.emplace_back(buffer.get(), buffer.get() + n);
    }
    return true;
}

// Writes the sheet; false (why set) when it could not be written whole or was given up.
bool WriteSheet(const std::string& path, const SheetData& d, const xlsx::TemplateSheet& kept, std::string& why) {
    xlsx::SheetWriter w;
    const int begun = w.Begin(path, kept.name, why);
    if (begun != xlsx::kOk) return false;
    const int k = static_cast<int>(d.channels.size());
    const int columns = kFirstValueColumn + k;
    w.ColumnWidth(0, 0, 7);
    w.ColumnWidth(1, 1, 11);
    w.ColumnWidth(2, 2, 9);
    if (k > 0) w.ColumnWidth(kFirstValueColumn, columns - 1, 12);

    // The template's cells of a row go where the export leaves a column empty (a row text too
    // short for its date, say), and beyond its columns.
    std::size_t next = 0;
    std::vector<bool> written(static_cast<std::size_t>(columns));
    const auto keepRow = [&](int row) {
        for (; next < kept.cells.size() && kept.cells[next].row <= row; ++next) {
            const xlsx::KeptCell& cell = kept.cells[next];
            if (cell.row == row && cell.col < columns && written[static_cast<std::size_t>(cell.col)]) continue;
            w.Keep(cell);
        }
    };
    const auto text = [&](int row, int col, std::string_view s) {
        written[static_cast<std::size_t>(col)] = !s.empty();
        w.Text(row, col, s);
    };
    const auto number = [&](int row, int col, double v, const std::string& format) {
        written[static_cast<std::size_t>(col)] = true;
        w.Number(row, col, v, format);
    };
    // Dates and times as the data list writes them; one that is no date or time stays a text.
    const bool monthFirst = MonthFirst(d);
    const std::string dateFormat[2] = {monthFirst ? "mm-dd-yyyy" : "dd-mm-yyyy",
                                       monthFirst ? "mm\\/dd\\/yyyy" : "dd\\/mm\\/yyyy"};  // '-', '/'
    const auto date = [&](int row, int col, std::string_view s) {
        const auto t = ParseDate(s);
        const auto serial = t ? DaySerial(t->year, monthFirst ? t->first : t->second, monthFirst ? t->second : t->first)
                              : std::nullopt;
        if (serial) number(row, col, *serial, dateFormat[t->separator == '/' ? 1 : 0]);
        else text(row, col, s);
    };
    const auto time = [&](int row, int col, std::string_view s) {
        if (const auto f = DayFraction(s)) number(row, col, *f, kTimeFormat);
        else text(row, col, s);
    };
    // A reading is a number; an infinity or a NaN, which a spreadsheet cannot hold as one,
    // stays the text it was.
    const auto reading = [&](int row, int col, double v) {
        if (std::isfinite(v)) number(row, col, v, kValueFormat);
        else text(row, col, SheetValueText(v));
    };

    text(0, 0, "N\xB0");
    text(0, 1, tr::T(tr::date));
    text(0, 2, tr::T(tr::heure));
    for (int j = 0; j < k; ++j) text(0, kFirstValueColumn + j, d.titles[static_cast<std::size_t>(j)]);
    keepRow(0);

    const int n = static_cast<int>(d.rows.size());
    for (int i = 0; i < n; ++i) {
        ProgressUpdate((100 * i + 100) / n);
        if (g_abandon) {
            why = "abandoned";
            return false;  // the writer removes its file
        }
        const std::string_view row = d.rows[static_cast<std::size_t>(i)];
        const int r = i + 1;
        w.Number(r, 0, i + 1);
        written[0] = true;
        date(r, 1, Field(row, kDateAt, kDateLength));
        time(r, 2, Field(row, kTimeAt, kTimeLength));
        for (int j = 0; j < k; ++j)
            reading(r, kFirstValueColumn + j, d.values[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]);
        keepRow(r);
    }
    std::fill(written.begin(), written.end(), false);
    keepRow(1 << 30);
    return w.Finish(why) == xlsx::kOk;
}

// ---- the panel ----------------------------------------------------------------------------------

int Panel() { return FenPrinc.excel; }

void Dim(int control, bool dimmed) { ui::SetCtrlAttribute(Panel(), control, ui::ATTR_DIMMED, dimmed ? 1 : 0); }

// Before Run: the working directory may be changed and Export waits; after it the other way.
void ShowLaunched(bool launched) {
    Dim(EXCEL_RUN, launched);
    Dim(EXCEL_WORKDIR, launched);
    Dim(EXCEL_BROWSE, launched);
    Dim(EXCEL_EXPORT, !launched);
}

int Checked(int control) {
    int v = 0;
    ui::GetCtrlVal(Panel(), control, v);
    return v;
}

void ShowProposedName() {
    Excel.sheetName = DefaultSheetName(Excel.sheetCounter);
    ui::SetCtrlPath(Panel(), EXCEL_SHEET, Excel.sheetName);
}

// A directory that takes new files: one is made there and removed at once.
bool DirectoryWritable(const std::string& dir) {
    const std::string probe = FreeFileName(dir, ".kelta-probe", ".tmp");
    std::FILE* f = OpenFile(probe, "wbx");
    if (!f) return false;
    std::fclose(f);
    DeleteFile(probe);
    return true;
}

void Run() {
    std::string dir;
    ui::GetCtrlPath(Panel(), EXCEL_WORKDIR, dir);
    Excel.workDir = Truncated(dir, kPathMax);
    if (Excel.workDir.empty() || !DirectoryExists(Excel.workDir)) {
        Popup_erreur(5);
        return;
    }
    std::string why;
    if (!xlsx::WriterAvailable(why)) {
        Popup_erreur(9);
        return;
    }
    if (!DirectoryWritable(Excel.workDir)) {
        ui::MessagePopup(tr::T(tr::titre_feuille), FormatText(tr::T(tr::repertoireProtege), DisplayPath(Excel.workDir).c_str()));
        return;
    }
    g_templateReported.clear();
    ReadTemplate();
    ShowMessageLine(tr::T(tr::messag_pret));
    Excel.running = 1;
    ShowLaunched(true);
    ui::SetActiveCtrl(Panel(), EXCEL_EXPORT);
}

void Browse() {
    std::string dir;
    if (ui::DirSelectPopup(Excel.workDir, "", true, true, dir) != ui::VAL_DIRECTORY_SELECTED) return;
    Excel.workDir = Truncated(dir, kPathMax);
    ui::SetCtrlPath(Panel(), EXCEL_WORKDIR, Excel.workDir);
}

void Export() {
    std::string name;
    ui::GetCtrlPath(Panel(), EXCEL_SHEET, name);
    if (!ValidSheetName(name)) {
        ui::MessagePopup(tr::T(tr::titre_feuille), FormatText(tr::T(tr::nomFeuilleInvalide), DisplayPath(name).c_str()));
        return;
    }
    Excel.sheetName = name;
    if (!DirectoryExists(Excel.workDir)) {
        Popup_erreur(5);
        return;
    }
    const std::string path = JoinPath(Excel.workDir, SheetFileName(name));
    if (FileExists(path) && ui::GenericMessagePopup(tr::T(tr::titre_feuille), tr::T(tr::messag_ecras), tr::CmdOui(),
                                                    tr::CmdNon(), "", 1, 2) != 1)
        return;
    Dim(EXCEL_EXPORT, true);
    Dim(EXCEL_QUIT, true);
    ShowMessageLine("");
    const bool written = ExportWorkbook(path);
    if (Panel() <= 0) return;  // the program ended meanwhile
    Dim(EXCEL_EXPORT, false);
    Dim(EXCEL_QUIT, false);
    ui::SetActiveCtrl(Panel(), EXCEL_QUIT);
    if (!written) return;
    ShowMessageLine(tr::T(tr::messag_fin));
    if (Checked(EXCEL_OPEN) && OpenDocument(path) != kDesktopOpened)
        ui::MessagePopup(tr::T(tr::titre_feuille), FormatText(tr::T(tr::ouvertureImpossible), DisplayPath(path).c_str()));
    if (!Checked(EXCEL_KEEP)) {
        ++Excel.sheetCounter;
        ShowProposedName();
    }
}

void Quit() {
    ui::HidePanel(Panel());
    if (grafic >= 0 && grafic < kWindows && Info[static_cast<std::size_t>(grafic)].panel > 0)
        ui::SetActivePanel(Info[static_cast<std::size_t>(grafic)].panel);
}

}  // namespace

std::string ChannelColumnTitle(int ch) {
    const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
    std::string unit;
    if (m.factorKind != 0) unit = m.unit;
    else if (m.measType == 0 || m.measType == 1) unit = std::string(tr::At(tr::typ, m.measType)) + tr::At(tr::mod, m.mode);
    else if (m.measType == 8) unit = std::string("\xB0") + tr::At(tr::mod, 3L + m.mode);
    else if (m.measType >= 0 && static_cast<std::size_t>(m.measType) < tr::typ.size()) unit = tr::typ[static_cast<std::size_t>(m.measType)];
    else unit = ChannelUnitText(ch);
    return "CH" + std::to_string(ch + 1) + "(" + unit + ")";
}

std::string SheetValueText(double value) {
    // printf's "%.4e" (the same digits, rounded the same way), in the C locale whatever the
    // user's, without printf's cost: a sheet holds 120000 of them.
    char buf[48];
    const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 4);
    std::string_view s(buf, error == std::errc() ? static_cast<std::size_t>(end - buf) : 0);
    std::string out;
    out.reserve(16);
    const auto e = s.find('e');
    if (e != std::string_view::npos && e + 2 < s.size()) {
        // "1.2345e-03" -> "1.2345e-3": the exponent's leading zeros go, one digit stays.
        std::size_t d = e + 2;
        while (d + 1 < s.size() && s[d] == '0') ++d;
        const std::size_t length = e + 2 + s.size() - d;
        if (length < static_cast<std::size_t>(kValueWidth)) out.assign(static_cast<std::size_t>(kValueWidth) - length, ' ');
        out.append(s.substr(0, e + 2));
        out.append(s.substr(d));
        return out;
    }
    // inf, -inf, nan
    if (s.size() < static_cast<std::size_t>(kValueWidth)) out.assign(static_cast<std::size_t>(kValueWidth) - s.size(), ' ');
    out.append(s);
    return out;
}

std::string DefaultSheetName(int count) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "kelta%02d.xlsx", count + 1);
    return buf;
}

std::string SheetFileName(const std::string& name) {
    const auto endsWith = [&](std::string_view suffix) {
        if (name.size() < suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            const char c = name[name.size() - suffix.size() + i];
            if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i]) return false;
        }
        return true;
    };
    if (endsWith(".xlsx")) return name;
    if (endsWith(".xls")) return name + (name.back() == 'S' ? "X" : "x");
    return name + ".xlsx";
}

bool ValidSheetName(const std::string& name) {
    if (name.empty() || name.size() > kSheetNameMax || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return true;
}

std::string TemplatePath() {
    for (const char* name : {"kelta.xl", "kelta.xlsx"})
        for (const std::string& path : {JoinPath(GetProjectDir(), name), FindResource(name)})
            if (FileExists(path)) return path;
    return {};
}

bool ExportWorkbook(const std::string& path) {
    SheetData d;
    if (!Gather(d)) {
        ui::MessagePopup(tr::T(tr::titre_feuille),
                         FormatText(tr::T(tr::feuilleNonEcrite), DisplayPath(path).c_str(), "the recording in memory is incomplete"));
        return false;
    }
    const xlsx::TemplateSheet kept = ReadTemplate();
    // Under way from here: the progress popup lets events through from its first showing.
    g_exporting = true;
    g_abandon = false;
    ui::SetWaitCursor(1);
    ProgressOpen(tr::T(tr::exporter));
    std::string why;
    const bool written = WriteSheet(path, d, kept, why);
    const bool abandoned = g_abandon;
    g_exporting = false;
    g_abandon = false;
    ProgressClose();
    ui::SetWaitCursor(0);
    if (abandoned) return false;
    if (!written) {
        ui::MessagePopup(tr::T(tr::titre_feuille),
                         FormatText(tr::T(tr::feuilleNonEcrite), DisplayPath(path).c_str(), Cp1252FromUtf8(why).c_str()));
        return false;
    }
    // The points are in the sheet now; while a recording runs, the points still to come are not.
    if (Acq.running == 0) MarkPointsSaved();
    return true;
}

void LoadExcelPanel() {
    if (FenPrinc.excel > 0) return;
    const int panel = ui::LoadPanel(0, "kelta.uir", EXCEL);
    FenPrinc.excel = panel > 0 ? panel : 0;
    if (FenPrinc.excel > 0) ShowLaunched(Excel.running == 1);
}

void Traduc_excel() {
    const int p = Panel();
    if (p <= 0) return;
    ui::SetPanelAttribute(p, ui::ATTR_TITLE, tr::T(tr::exporter));
    ui::SetCtrlAttribute(p, EXCEL_BROWSE, ui::ATTR_LABEL_TEXT, tr::T(tr::parcour));
    ui::SetCtrlAttribute(p, EXCEL_WORKDIR, ui::ATTR_LABEL_TEXT, tr::T(tr::travail));
    ui::SetCtrlAttribute(p, EXCEL_MESSAGE, ui::ATTR_LABEL_TEXT, tr::T(tr::message));
    ui::SetCtrlAttribute(p, EXCEL_RUN, ui::ATTR_LABEL_TEXT, tr::T(tr::lancer));
    ui::SetCtrlAttribute(p, EXCEL_EXPORT, ui::ATTR_LABEL_TEXT, tr::T(tr::exporte));
    ui::SetCtrlAttribute(p, EXCEL_QUIT, ui::ATTR_LABEL_TEXT, tr::T(tr::quitter));
    ui::SetCtrlAttribute(p, EXCEL_SHEET, ui::ATTR_LABEL_TEXT, tr::T(tr::nom_feuil));
    ui::SetCtrlAttribute(p, EXCEL_KEEP, ui::ATTR_LABEL_TEXT, tr::T(tr::garderNom));
    ui::SetCtrlAttribute(p, EXCEL_OPEN, ui::ATTR_LABEL_TEXT, tr::T(tr::ouvrirFeuille));
}

void Ouvrir_excel() {
    LoadExcelPanel();
    if (Panel() <= 0) return;
    Traduc_excel();
    ui::SetCtrlPath(Panel(), EXCEL_WORKDIR, Excel.workDir);
    if (!Checked(EXCEL_KEEP)) ShowProposedName();
    ui::DisplayPanel(Panel());
}

int Lancer_excel(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != Panel() || panel <= 0) return 0;
    switch (control) {
        case EXCEL_RUN: Run(); break;
        case EXCEL_QUIT: Quit(); break;
        case EXCEL_BROWSE: Browse(); break;
        default: break;
    }
    return 0;
}

int Exporter_excel(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT || panel != Panel() || panel <= 0 || control != EXCEL_EXPORT) return 0;
    if (Excel.running == 1 && !g_exporting) Export();
    return 0;
}

int Fermeture_excel(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_CLOSE && panel == Panel() && panel > 0 && !g_exporting) Quit();
    return 0;
}

void Fermeture_Excel() {
    if (!g_exporting) return;
    Popup_erreur(17);
    g_abandon = true;
}

void InstallExportScreen() {
    ui::RegisterCallback("Lancer_excel", Lancer_excel);
    ui::RegisterCallback("Exporter_excel", Exporter_excel);
    ui::RegisterCallback("Fermeture_excel", Fermeture_excel);
    SetLanguageListener("excel", Traduc_excel);
}

}  // namespace kelta
