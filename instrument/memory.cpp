#include "instrument/memory.h"

#include <algorithm>
#include <cstdio>

#include "acquisition/records.h"
#include "display/display_menu.h"
#include "display/progress.h"
#include "files/file_menu.h"
#include "instrument/instrument.h"
#include "instrument/quiro/quiro.h"
#include "instrument/varel/varel.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/graph.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

constexpr int kTransferModeRegister = 0x9176;

// "dd-mm-yyyy hh:mm:ss nnnn" of a catalogue entry.
std::string DateTimeCount(const StoreRecord& s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d %4d", s.day, s.month, s.year, s.hour, s.minute,
                  s.second, s.points);
    return buf;
}

// Fields of one varel catalogue line: after 5 characters "d.m.yy h:m:s  (n" within the first
// 30 characters, then from column 30 the interval and the type word. False when a field is
// missing.
bool ParseVarelLine(const std::string& line, StoreRecord& s) {
    if (line.size() < 6) return false;
    const std::string head = line.substr(5, std::min<std::size_t>(25, line.size() - 5));
    StoreRecord r;
    if (std::sscanf(head.c_str(), "%d.%d.%d %d:%d:%d (%d", &r.day, &r.month, &r.year, &r.hour, &r.minute, &r.second,
                    &r.points) != 7)
        return false;
    if (line.size() <= 30) return false;
    double interval = 0;
    if (std::sscanf(line.c_str() + 30, "%lf %d", &interval, &r.type) != 2) return false;
    r.interval = interval > -2e9 && interval < 2e9 ? static_cast<int>(interval) : 0;
    r.year += 2000;
    s = r;
    return true;
}

// The transfer writes channel 0 and, for recordings of several values, the next channels.
void EnsureImportBuffers() {
    for (int ch = 0; ch < kChannels; ++ch)
        if (!point[static_cast<std::size_t>(ch)]) AllocChannelBuffer(ch);
    if (!ptx) AllocPositionBuffer();
}

// Draws the imported curves and widens channel 0's window until it spans the recording.
void ShowImported(int index) {
    const bool varel = Mesure[0].family == kFamilyVarel;
    const bool three = varel && Store[static_cast<std::size_t>(index)].type % 10 != 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        const bool shown = ch == 0 || (varel ? three && ch <= 2 : m.fromFile == 1);
        if (!shown || m.window < 2 || m.window >= nbPanel || !point[static_cast<std::size_t>(ch)]) continue;
        const int panel = Info[static_cast<std::size_t>(m.window)].panel;
        if (m.plot > 0) ui::DeleteGraphPlot(panel, uir::GRAPH_GRAPH, m.plot);
        m.plot = ui::PlotXY(panel, uir::GRAPH_GRAPH, ptx.get(), point[static_cast<std::size_t>(ch)].get(), Acq.nbPoints,
                            m.curveColor);
    }
    const int w = Mesure[0].window;
    if (w < 2 || w >= nbPanel) return;
    grafic = w;
    for (int guard = 0; guard < 11; ++guard) {  // at most the ten zoom steps
        int mode = 0;
        double a = 0, b = 0;
        ui::GetAxisScaling(Info[static_cast<std::size_t>(w)].panel, uir::GRAPH_GRAPH, ui::XAXIS, mode, a, b);
        if (b - a >= Acq.nbPoints || Info[static_cast<std::size_t>(w)].zoomLevel == 0) break;
        Gestion_affichage(menu, uir::MENU_DISPLAY_ZOOMOUT, nullptr, FenPrinc.main);
    }
}

}  // namespace

std::vector<CatalogueLine> QuiroCatalogueLines() {
    std::vector<CatalogueLine> lines;
    int k = 0;
    for (int e = 0; e < kStoreEntries; ++e) {
        const StoreRecord& s = Store[static_cast<std::size_t>(e)];
        if (s.type == -1) continue;
        char head[16];
        std::snprintf(head, sizeof head, "MEM%d ", k++);
        std::string text = head + DateTimeCount(s) + "  " + tr::At(tr::typStore, (s.type >> 24) & 0xFF);
        for (int shift = 16; shift >= 0; shift -= 8) text += std::string("  ") + tr::At(tr::typStor3, (s.type >> shift) & 0xFF);
        lines.push_back({text, e});
    }
    return lines;
}

int ParseVarelCatalogue(const std::string& text, std::vector<CatalogueLine>& lines) {
    lines.clear();
    if (text.size() < 16) return -1;
    int e = 0;
    std::size_t p = 0;
    // Store holds ten recordings; further lines are not listed.
    while (p < text.size() && e < kStoreEntries) {
        std::size_t nl = text.find('\n', p);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(p, nl - p);
        p = nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        StoreRecord s;
        const int entry = e++;  // the entry index is the recording's number on the instrument
        if (!ParseVarelLine(line, s)) continue;
        Store[static_cast<std::size_t>(entry)] = s;
        std::string t = line.substr(0, 5) + DateTimeCount(s) + "  " + tr::At(tr::typStore, s.type / 10);
        const int k = s.type % 10;
        if (k != 0) t += std::string(" & ") + tr::At(tr::typStor2, 2 * k) + " & " + tr::At(tr::typStor2, 2 * k + 1);
        lines.push_back({t, entry});
    }
    return 0;
}

int Store_DMM(int port, std::vector<CatalogueLine>& lines) {
    lines.clear();
    const int family = Mesure[0].family;
    if (family == kFamilyQuiro) {
        if (quiro_catalog_store(port % 1000) != 0) return -1;
        lines = QuiroCatalogueLines();
        return 0;
    }
    if (family == kFamilyVarel) {
        std::string text;
        if (varel_catalog_store(port, text) != 0) return -1;
        return ParseVarelCatalogue(text, lines);
    }
    return -1;  // the coded-message family keeps no recordings
}

int ImportStore_DMM(int port, int index) {
    if (index < 0 || index >= kStoreEntries) return -1;
    const StoreRecord& s = Store[static_cast<std::size_t>(index)];
    Acq.nbPoints = std::clamp(s.points, 0, kPointCapacity);
    Acq.interval = s.interval;
    EnsureImportBuffers();

    ui::SetWaitCursor(1);
    ProgressOpen(tr::T(tr::importer));
    int r = -1;
    if (Mesure[0].family == kFamilyVarel) {
        r = varel_mem_store(port, index, Acq.nbPoints);
    } else if (Mesure[0].family == kFamilyQuiro) {
        const int p = port % 1000;
        std::string reply;
        DialogModbus(p, 16, kTransferModeRegister, 1, "0001", reply);
        r = quiro_mem_store(p, index, Acq.nbPoints);
        DialogModbus(p, 16, kTransferModeRegister, 1, "0000", reply);
    }
    ui::SetWaitCursor(0);
    if (r < 0) {
        Gestion_fichier(menu, uir::MENU_FILE_NEW, nullptr, FenPrinc.main);
        Popup_erreur(20);
        return r;
    }
    ShowImported(index);
    if (Info[0].panel > 0 && Acq.nbPoints > 0) ui::SetCtrlIndex(Info[0].panel, uir::DATA_LIST, 0);
    ProgressClose();
    ui::SetWaitCursor(0);
    return 0;
}

}  // namespace kelta
