#include "app/settings.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "lang/messages.h"
#include "lang/options.h"
#include "files/file_menu.h"
#include "platform/clock.h"
#include "platform/popups.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

constexpr std::size_t kUnitField = 4;  // the unit is stored in exactly four characters

// ---- writing ----------------------------------------------------------------------------------

void PutInt(std::string& out, int v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Fixed point with six decimals, independent of the user's locale.
void PutReal(std::string& out, double v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, v);  // cannot happen: 400 > 309 + 8
    out.append(buf, r.ptr);
}

// Unit in exactly four characters: cut, or filled with blanks on the right.
std::string UnitField(const std::string& unit) {
    std::string u = unit.substr(0, kUnitField);
    u.resize(kUnitField, ' ');
    return u;
}

// ---- reading ----------------------------------------------------------------------------------

// Sequential reader with the file's rules: numbers are separated by blanks and line ends; a
// text is everything up to the line end. Once a read fails, every later read fails too.
class Reader {
public:
    explicit Reader(std::string_view t) : t_(t) {}

    bool Int(int& v) { return Number(v); }
    bool Real(double& v) { return Number(v); }

    // After a number: the rest of its line (blanks) and the line end.
    void EndLine() {
        if (failed_) return;
        const std::size_t nl = t_.find('\n', pos_);
        pos_ = nl == std::string_view::npos ? t_.size() : nl + 1;
    }

    // The unit field: one separating blank, then up to four characters of the same line, then
    // the line end. Trailing blanks are padding; an empty field is the blank unit " ".
    bool Unit(std::string& unit) {
        if (failed_) return false;
        if (pos_ < t_.size() && t_[pos_] == ' ') ++pos_;
        std::string u;
        while (u.size() < kUnitField && pos_ < t_.size() && t_[pos_] != '\n' && t_[pos_] != '\r')
            u.push_back(t_[pos_++]);
        while (!u.empty() && u.back() == ' ') u.pop_back();
        unit = u.empty() ? std::string(" ") : u;
        EndLine();
        return true;
    }

    // A whole line without its line end (CR LF accepted), cut to max characters.
    bool Line(std::string& line, std::size_t max) {
        if (failed_ || pos_ >= t_.size()) {
            line.clear();
            return false;
        }
        const std::size_t nl = t_.find('\n', pos_);
        const std::size_t end = nl == std::string_view::npos ? t_.size() : nl;
        std::string_view l = t_.substr(pos_, end - pos_);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        line.assign(l.substr(0, max));
        pos_ = nl == std::string_view::npos ? t_.size() : nl + 1;
        return true;
    }

    bool failed() const { return failed_; }

private:
    // A number after blanks and line ends; a leading '+' is allowed.
    template <typename T>
    bool Number(T& v) {
        if (!SkipBlanks()) return Fail();
        std::size_t p = pos_;
        if (p < t_.size() && t_[p] == '+') ++p;
        const auto r = std::from_chars(t_.data() + p, t_.data() + t_.size(), v);
        if (r.ec != std::errc()) return Fail();
        pos_ = static_cast<std::size_t>(r.ptr - t_.data());
        return true;
    }
    bool SkipBlanks() {
        if (failed_) return false;
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\r' || t_[pos_] == '\n'))
            ++pos_;
        return pos_ < t_.size();
    }
    bool Fail() {
        failed_ = true;
        return false;
    }
    std::string_view t_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

int MainPanel() { return FenPrinc.main; }

void SetCheck(int item, int on) {
    if (menu > 0) ui::SetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, on);
}

int GetCheck(int item) {
    int v = 0;
    if (menu > 0) ui::GetMenuBarAttribute(menu, item, ui::ATTR_CHECKED, v);
    return v;
}

void ApplyToRecords(const SettingsData& d) {
    premInstall = d.premInstall;
    Acq.interval = d.interval;
    Acq.fastInterval = d.fastInterval;
    Acq.fastChannel = d.fastChannel;
    Acq.fastThreshold = d.fastThreshold;
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& s = d.channels[static_cast<std::size_t>(ch)];
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        m.port = s.port;
        m.family = s.family;
        m.measType = s.measType;
        m.range = s.range;
        m.mode = s.mode;
        m.refOhm = s.refOhm;
        m.trigKind = s.trigKind;
        m.trigV1 = s.trigV1;
        m.trigV2 = s.trigV2;
        m.filterKind = s.filterKind;
        m.filterV1 = s.filterV1;
        m.filterV2 = s.filterV2;
        m.factorKind = s.factorKind;
        m.factorA = s.factorA;
        m.factorB = s.factorB;
        m.factorC = s.factorC;
        m.unit = s.unit;
        m.window = -1;
        m.alarmKind = s.alarmKind;
        m.alarmOn = s.alarmOn;
        m.alarmLow = s.alarmLow;
        m.alarmHigh = s.alarmHigh;
        m.scaleMode = s.scaleMode;
        m.scaleMin = s.scaleMin;
        m.scaleMax = s.scaleMax;
    }
    Acq.trigDelay = d.trigDelay;
    Acq.trigState = d.trigState;
    Acq.relativeTime = d.relativeTime;
    mem_hrel = std::isfinite(d.trigDelay) && std::fabs(d.trigDelay) < 2e9 ? static_cast<int>(d.trigDelay) : 0;
    Excel.workDir = d.excelDir;
    RepTravail = d.workDir;
    color = d.colors;
    langue = d.langue;
    nom = d.recent;
}

}  // namespace

// ---- format and parse ---------------------------------------------------------------------

std::string FormatSettings(const SettingsData& d) {
    std::string o;
    o.reserve(2048);
    PutInt(o, d.premInstall);
    o += " 1\n";  // a full write is made with saving on
    PutInt(o, d.interval), o += '\n';
    PutInt(o, d.fastInterval), o += '\n';
    PutInt(o, d.fastChannel), o += '\n';
    PutReal(o, d.fastThreshold), o += '\n';
    for (const ChannelRecord& c : d.channels) {
        for (int v : {c.port, c.family, c.measType, c.range, c.mode, c.refOhm, c.trigKind}) PutInt(o, v), o += ' ';
        PutReal(o, c.trigV1), o += ' ';
        PutReal(o, c.trigV2), o += ' ';
        PutInt(o, c.filterKind), o += ' ';
        PutReal(o, c.filterV1), o += ' ';
        PutReal(o, c.filterV2), o += ' ';
        PutInt(o, c.factorKind), o += ' ';
        PutReal(o, c.factorA), o += ' ';
        PutReal(o, c.factorB), o += ' ';
        PutReal(o, c.factorC), o += ' ';
        o += UnitField(c.unit);
        o += '\n';
    }
    for (const ChannelRecord& c : d.channels) {
        PutInt(o, c.alarmKind), o += ' ';
        PutInt(o, c.alarmOn), o += ' ';
        PutReal(o, c.alarmLow), o += ' ';
        PutReal(o, c.alarmHigh), o += ' ';
        PutInt(o, c.scaleMode), o += ' ';
        PutReal(o, c.scaleMin), o += ' ';
        PutReal(o, c.scaleMax), o += '\n';
    }
    PutReal(o, d.trigDelay), o += '\n';
    PutInt(o, d.trigState), o += '\n';
    PutInt(o, d.relativeTime), o += '\n';
    o += d.excelDir.substr(0, kPathMax), o += '\n';
    o += d.workDir.substr(0, kPathMax), o += '\n';
    for (int c : d.colors) PutInt(o, c), o += '\n';
    for (int v : {d.langue, d.top, d.left, d.height, d.width, d.zoom}) PutInt(o, v), o += '\n';
    o += "***\n";
    for (const std::string& r : d.recent) o += r.substr(0, kPathMax), o += '\n';
    return o;
}

bool ParseSettings(std::string_view text, SettingsData& d) {
    SettingsData r = d;
    Reader in(text);
    in.Int(r.premInstall), in.Int(r.saveOnExit);
    in.Int(r.interval), in.Int(r.fastInterval), in.Int(r.fastChannel), in.Real(r.fastThreshold);
    for (ChannelRecord& c : r.channels) {
        in.Int(c.port), in.Int(c.family), in.Int(c.measType), in.Int(c.range), in.Int(c.mode), in.Int(c.refOhm);
        in.Int(c.trigKind), in.Real(c.trigV1), in.Real(c.trigV2);
        in.Int(c.filterKind), in.Real(c.filterV1), in.Real(c.filterV2);
        in.Int(c.factorKind), in.Real(c.factorA), in.Real(c.factorB), in.Real(c.factorC);
        in.Unit(c.unit);
    }
    for (ChannelRecord& c : r.channels) {
        in.Int(c.alarmKind), in.Int(c.alarmOn), in.Real(c.alarmLow), in.Real(c.alarmHigh);
        in.Int(c.scaleMode), in.Real(c.scaleMin), in.Real(c.scaleMax);
    }
    in.Real(r.trigDelay), in.Int(r.trigState), in.Int(r.relativeTime);
    in.EndLine();
    in.Line(r.excelDir, kPathMax);
    in.Line(r.workDir, kPathMax);
    for (int& c : r.colors) in.Int(c);
    if (in.failed()) return false;
    // The language and placement block must yield its six values.
    int got = 0;
    for (int* v : {&r.langue, &r.top, &r.left, &r.height, &r.width, &r.zoom}) got += in.Int(*v) ? 1 : 0;
    if (got != 6) return false;
    in.EndLine();
    std::string line;
    Reader probe = in;
    if (probe.Line(line, 8) && line == "***") in = probe;  // the marker before the recent files
    for (std::string& f : r.recent)
        if (!in.Line(f, kPathMax)) f.clear();
    // A language outside the five would index past every translation item: fall back to the
    // default. The watched channel likewise indexes the four channels.
    if (r.langue < 0 || r.langue > 4) r.langue = 1;
    if (r.fastChannel < 0 || r.fastChannel >= kChannels) r.fastChannel = 0;
    d = r;
    return true;
}

std::string RewriteRecents(std::string_view old, const std::array<std::string, kRecentFiles>& recent) {
    // Split into lines, keeping each line's own end.
    std::vector<std::string_view> lines;
    for (std::size_t p = 0; p < old.size();) {
        const std::size_t nl = old.find('\n', p);
        const std::size_t end = nl == std::string_view::npos ? old.size() : nl + 1;
        lines.push_back(old.substr(p, end - p));
        p = end;
    }
    std::string out = "1 0\n";
    std::size_t i = lines.empty() ? 0 : 1;
    bool marker = false;
    for (; i < lines.size() && !marker; ++i) {
        std::string_view l = lines[i];
        out.append(l);
        if (l.empty() || l.back() != '\n') out += '\n';
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.remove_suffix(1);
        marker = l == "***";
    }
    if (!marker) out += "***\n";
    for (const std::string& r : recent) out += r.substr(0, kPathMax), out += '\n';
    return out;
}

// ---- records and window --------------------------------------------------------------------

SettingsData CollectSettings() {
    SettingsData d;
    d.premInstall = premInstall;
    d.saveOnExit = 1;
    d.interval = Acq.interval;
    d.fastInterval = Acq.fastInterval;
    d.fastChannel = Acq.fastChannel;
    d.fastThreshold = Acq.fastThreshold;
    d.channels = Mesure;
    d.trigDelay = Acq.trigDelay;
    d.trigState = Acq.trigState;
    d.relativeTime = Acq.relativeTime;
    d.excelDir = Excel.workDir;
    d.workDir = RepTravail;
    d.colors = color;
    d.langue = langue;
    d.recent = nom;
    const int main = MainPanel();
    if (main > 0) {
        ui::GetPanelAttribute(main, ui::ATTR_WINDOW_ZOOM, d.zoom);
        if (d.zoom != 0) {
            d.top = kZoomedTop, d.left = kZoomedLeft, d.height = kZoomedHeight, d.width = kZoomedWidth;
        } else {
            ui::GetPanelAttribute(main, ui::ATTR_TOP, d.top);
            ui::GetPanelAttribute(main, ui::ATTR_LEFT, d.left);
            ui::GetPanelAttribute(main, ui::ATTR_HEIGHT, d.height);
            ui::GetPanelAttribute(main, ui::ATTR_WIDTH, d.width);
        }
    }
    return d;
}

void Sauvegarde_Ini(std::FILE* f) {
    if (!f) return;
    const std::string text = FormatSettings(CollectSettings());
    std::fwrite(text.data(), 1, text.size(), f);
}

bool WriteSettingsFile() { return WriteFileAtomically(rep_ini, FormatSettings(CollectSettings())); }

void Valeur_par_defaut() {
    premInstall = 0;
    Acq.interval = 1;
    Acq.fastInterval = -1;
    Acq.fastChannel = 0;
    Acq.fastThreshold = 0.0;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        m.port = ch == 0 ? 1 : 0;
        m.family = 200;
        m.measType = 0;
        m.range = 0;
        m.mode = 0;
        m.refOhm = 600;
        m.window = -1;
        m.trigKind = 0;
        m.trigV1 = m.trigV2 = 0.0;
        m.filterKind = 0;
        m.filterV1 = m.filterV2 = 0.0;
        m.factorKind = 0;
        m.factorA = 1.0;
        m.factorB = m.factorC = 0.0;
        m.unit = " ";
        m.alarmKind = m.alarmOn = 0;
        m.alarmLow = m.alarmHigh = 0.0;
        m.scaleMode = 1;
        m.scaleMin = m.scaleMax = 0.0;
    }
    Acq.trigDelay = 0.0;
    mem_hrel = 0;
    Acq.trigState = 0;
    Acq.relativeTime = 0;
    Excel.workDir = directory;
    RepTravail = directory;
    color = kDefaultColors;
    langue = 1;
}

void Charge_config() {
    SettingsData d;
    std::string text;
    const bool exists = ReadWholeFile(rep_ini, text);
    if (exists && ParseSettings(text, d)) {
        ApplyToRecords(d);
    } else {
        Popup_erreur(0);
        // The user's damaged file is kept beside the new one rather than deleted.
        if (exists) RenameFile(rep_ini, rep_ini + ".bad");
        Valeur_par_defaut();
        d = CollectSettings();
        d.saveOnExit = 1;
        WriteSettingsFile();
    }

    // Main window placement.
    const int main = MainPanel();
    if (main > 0) {
        if (d.zoom == 0) {
            ui::SetPanelAttribute(main, ui::ATTR_TOP, d.top);
            ui::SetPanelAttribute(main, ui::ATTR_LEFT, d.left);
            ui::SetPanelAttribute(main, ui::ATTR_HEIGHT, d.height);
            ui::SetPanelAttribute(main, ui::ATTR_WIDTH, d.width);
        } else {
            ui::SetPanelAttribute(main, ui::ATTR_WINDOW_ZOOM, d.zoom);
        }
    }

    SetCheck(uir::MENU_OPTIONS_SAVE, d.saveOnExit ? 1 : 0);

    // Recent files: one File-menu item per entry, before the end of the recent-file block.
    for (int i = 0; i < kRecentFiles; ++i) {
        const std::string& entry = nom[static_cast<std::size_t>(i)];
        if (menu > 0 && !entry.empty() && entry[0] == '_') {
            const int item = ui::NewMenuItem(menu, uir::MENU_FILE, entry, uir::MENU_FILE_RECENT_END,
                                             Gestion_fichier, nullptr);
            fichierMenu[static_cast<std::size_t>(i)] = item > 0 ? item : 0;
        }
    }

    SetCheck(uir::MENU_SETUP_ABSTIME, Acq.relativeTime == 0 ? 1 : 0);
    SetCheck(uir::MENU_SETUP_RELTIME, Acq.relativeTime == 1 ? 1 : 0);

    GetSystemDate(Acq.startMonth, Acq.startDay, Acq.startYear);
    Acq.startSecond = SecondsSinceMidnight();

    // Reading timer: 0 stands for 0.5 s. In Manual mode (-1) the timer never runs; it keeps
    // a 1 s period so that enabling it by mistake cannot flood the instruments.
    if (main > 0) {
        const double period = Acq.interval == 0 ? 0.5 : Acq.interval > 0 ? Acq.interval : 1.0;
        ui::SetCtrlAttribute(main, uir::MAIN_TIMER, ui::ATTR_INTERVAL, period);
    }

    // Trigger state and filter flag follow from the channels, CH1 first.
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (Acq.trigState == 0 && m.trigKind != 0) Acq.trigState = 1;
        if (m.trigKind == 7) Acq.trigState = 2;
        if (m.trigKind == 8) Acq.trigState = 3;
        if (m.filterKind != 0) Acq.filterActive = 1;
        m.plot = -1;
        m.curveColor = color[static_cast<std::size_t>(ch)];
        m.fromFile = 0;
    }

    if (Acq.fastInterval != -1) val = Acq.fastInterval == 0 ? 15000 : 30000 * Acq.fastInterval;

    // First start: the user chooses the language.
    if (premInstall == 0) {
        const int panel = ui::LoadPanel(0, "kelta.uir", uir::LANGUE);
        if (panel > 0) {
            FenPrinc.langue = panel;
            ui::InstallPopup(panel);
            static constexpr int kButtons[5] = {uir::LANGUE_FR, uir::LANGUE_GB, uir::LANGUE_DE, uir::LANGUE_ES,
                                                uir::LANGUE_IT};
            const int chosen = ui::GetPopupCommit(panel);
            for (int k = 0; k < 5; ++k)
                if (chosen == kButtons[k]) langue = k;
            premInstall = 1;
            WriteSettingsFile();
            ui::RemovePopup(panel);
            ui::DiscardPanel(panel);
            FenPrinc.langue = 0;
        }
    }

    // Apply the language as if its entry of the Language menu had been chosen.
    Gestion_options(menu, uir::MENU_LANGUAGE_FR + langue, nullptr, main);
}

bool Sauvegarde_recents() {
    std::string old;
    if (!ReadWholeFile(rep_ini, old)) {
        Popup_erreur(0);
        return false;
    }
    if (!WriteFileAtomically(rep_ini, RewriteRecents(old, nom))) {
        Popup_erreur(0);
        return false;
    }
    return true;
}

}  // namespace kelta
