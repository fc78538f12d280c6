#include "files/recording_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "acquisition/records.h"
#include "acquisition/setup_menu.h"
#include "display/cursors.h"
#include "display/display_menu.h"
#include "display/progress.h"
#include "display/screen.h"
#include "display/status_line.h"
#include "display/windows.h"
#include "files/file_menu.h"
#include "files/journal.h"
#include "files/recording_format.h"
#include "lang/messages.h"
#include "lang/translations.h"
#include "platform/graph.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

constexpr int kTextColor = 0x000000;  // annotations: black on the graph's background

ChannelRecord& M(std::size_t ch) { return Mesure[ch]; }

// ---- saving -----------------------------------------------------------------------------------

// The recording as the file keeps it: the records, the data-list rows, the annotations of each
// channel's window and the values (the text export's columns; the over-range points' values
// for the values file). False when the data list or the buffers do not hold the Acq.nbPoints
// points they should.
bool Collect(RecordingKind kind, RecordingData& d) {
    const int n = Acq.nbPoints;
    if (n < 0 || n > kPointCapacity) return false;
    d = RecordingSetUp();
    d.nbPoints = n;
    if (n == 0) return true;
    const int list = Info[0].panel;
    if (list <= 0 || !ptx) return false;
    if (ui::GetListLabels(list, uir::DATA_LIST, n, d.rows) != 0) return false;
    d.ptx.assign(ptx.get(), ptx.get() + n);
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        if (!d.shown[ch]) continue;
        if (!point[ch]) {
            if (kind == RecordingKind::Text) return false;
            continue;  // the rows alone make the file
        }
        d.values[ch].assign(point[ch].get(), point[ch].get() + n);
    }
    return true;
}

// ---- opening ----------------------------------------------------------------------------------

// Reading timer period: Acq.interval seconds, 0.5 s for 0; Manual leaves it as it is.
void SetReadingTimer(int interval) {
    if (interval < 0 || FenPrinc.main <= 0) return;
    ui::SetCtrlAttribute(FenPrinc.main, uir::MAIN_TIMER, ui::ATTR_INTERVAL, interval == 0 ? 0.5 : static_cast<double>(interval));
}

// A recording file: its acquisition set-up and time base; the trigger state and the filter
// switch follow from the channels' conditions.
void ApplyRecordingFile(const RecordingData& d) {
    Acq.interval = d.interval;
    Acq.fastInterval = d.fastInterval;
    Acq.fastChannel = d.fastChannel;
    Acq.fastThreshold = d.fastThreshold;
    Acq.startDay = d.startDay, Acq.startMonth = d.startMonth, Acq.startYear = d.startYear;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        std::apply([&](auto... member) { ((M(ch).*member = d.channels[ch].*member), ...); }, kRecordingChannelFields);
        M(ch).unit = Truncated(M(ch).unit, kUnitMax);
    }
    Acq.trigDelay = d.trigDelay;
    Acq.trigState = d.trigState;
    Acq.relativeTime = d.relativeTime;
    Acq.startSecond = d.startSecond;
    mem_hrel = std::isfinite(d.trigDelay) && std::fabs(d.trigDelay) < 2e9 ? static_cast<int>(d.trigDelay) : 0;
    // A later channel's condition overrides an earlier one's.
    for (const ChannelRecord& m : Mesure) {
        if (Acq.trigState == 0 && m.trigKind != 0) Acq.trigState = 1;
        if (m.trigKind == 7) Acq.trigState = 2;
        if (m.trigKind == 8) Acq.trigState = 3;
    }
    Acq.filterActive = 0;
    for (const ChannelRecord& m : Mesure)
        if (m.filterKind != 0) Acq.filterActive = 1;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        M(ch).plot = -1;
        M(ch).curveColor = color[ch];
        M(ch).fromFile = 0;
    }
    SetReadingTimer(Acq.interval);
}

// A memory recording file: channel 0's instrument, the record's description, its start as the
// recording's start in absolute time, and the channels that hold its readings. A channel 1 to 3
// without readings in the record loses its port too: the rows hold columns for the record's
// channels only, so a connected channel outside it would take another channel's column.
void ApplyMemoryFile(const RecordingData& d) {
    M(0).port = d.port0;
    M(0).family = d.family0;
    Acq.interval = d.interval;
    Acq.memType = d.memType;
    Acq.fileDay = d.fileDay, Acq.fileMonth = d.fileMonth, Acq.fileYear = d.fileYear;
    Acq.fileHour = d.fileHour, Acq.fileMinute = d.fileMinute, Acq.fileSecond = d.fileSecond;
    // Computed wide: a foreign file may hold any hour.
    Acq.startSecond = static_cast<int>(3600LL * d.fileHour + 60LL * d.fileMinute + d.fileSecond);
    Acq.relativeTime = 0;
    Acq.startDay = d.fileDay, Acq.startMonth = d.fileMonth, Acq.startYear = d.fileYear;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        M(ch).fromFile = d.fromFile[ch];
        if (ch > 0 && d.fromFile[ch] == 0) M(ch).port = 0;
    }
}

// Zooms the window out until its time axis spans count ticks (the widest zoom spans 30000).
void ZoomOutToShow(int w, int count) {
    if (!IsGraphWindow(w)) return;
    grafic = w;
    WindowRecord& r = Info[static_cast<std::size_t>(w)];
    for (int guard = 0; guard <= static_cast<int>(zoomTable.size()); ++guard) {
        int mode = 0;
        double a = 0, b = 0;
        ui::GetAxisScaling(r.panel, uir::GRAPH_GRAPH, ui::XAXIS, mode, a, b);
        if (b - a >= count || r.zoomLevel <= 0) break;
        Gestion_affichage(menu, uir::MENU_DISPLAY_ZOOMOUT, nullptr, FenPrinc.main);
    }
}

// The annotations of channel ch's window, those marked as drawn drawn again.
void RestoreAnnotations(std::size_t ch, const std::array<Annotation, 5>& texts) {
    const int w = M(ch).window;
    if (!IsGraphWindow(w)) return;
    WindowRecord& r = Info[static_cast<std::size_t>(w)];
    r.texts = texts;
    for (Annotation& a : r.texts) {
        if (a.plot == 0) continue;
        const int handle = ui::PlotText(r.panel, uir::GRAPH_GRAPH, a.x, a.y, a.text, kTextColor);
        a.plot = handle > 0 ? handle : 0;
    }
}

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Rebuilds the whole display from a file read whole and checked.
void Show(const std::string& path, RecordingData& d, bool memory) {
    CloseGraphWindows();
    if (memory) ApplyMemoryFile(d);
    else ApplyRecordingFile(d);
    Gestion_parametre(menu, Acq.relativeTime == 1 ? uir::MENU_SETUP_RELTIME : uir::MENU_SETUP_ABSTIME, nullptr,
                      FenPrinc.main);

    // The windows of the shown channels, the data-list header; Maj_connexion empties the
    // recording, whose point count and comment come back after it.
    RebuildChannelWindows();
    ui::ProcessDrawEvents();
    const int n = d.nbPoints;
    Acq.nbPoints = n;
    Acq.comment = d.comment;

    // Point by point: the position and each shown channel's value. The rows then go into the
    // data list in one step: a list laid out again at every percentage takes several times as
    // long as the whole opening. The last row ends selected, as when each was selected in turn.
    ProgressOpen(tr::T(tr::ouvrir));
    for (int i = 0; i < n; ++i) {
        ProgressUpdate((100 * i + 100) / n);
        const auto k = static_cast<std::size_t>(i);
        if (ptx) ptx[i] = d.ptx[k];
        for (std::size_t ch = 0; ch < kChannels; ++ch)
            if (d.shown[ch] && point[ch]) point[ch][i] = d.values[ch][k];
    }
    AppendDataRows(0, std::move(d.rows));
    if (n > 0 && Info[0].panel > 0) ui::SetCtrlIndex(Info[0].panel, uir::DATA_LIST, n - 1);
    ProgressClose();

    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        if (!ChannelInUse(static_cast<int>(ch))) continue;
        RedrawChannelCurve(static_cast<int>(ch), n);
        ZoomOutToShow(M(ch).window, n);
    }
    for (std::size_t ch = 0; ch < kChannels; ++ch)
        if (ChannelInUse(static_cast<int>(ch))) RestoreAnnotations(ch, d.texts[ch]);
    // The cursors and the LCD follow the selected row, as after a choice of the user.
    if (Info[0].panel > 0) IndexTableau(Info[0].panel, uir::DATA_LIST, ui::EVENT_VAL_CHANGED, nullptr, 0, 0);

    Memo_fichier(path);
    if (FenPrinc.main > 0)
        ui::SetPanelAttribute(FenPrinc.main, ui::ATTR_TITLE, titrePanel + " - " + DisplayPath(FileName(path)));
    ShowRecordingStatus();
}

}  // namespace

RecordingData RecordingSetUp() {
    RecordingData d;
    d.interval = Acq.interval;
    d.fastInterval = Acq.fastInterval;
    d.fastChannel = Acq.fastChannel;
    d.fastThreshold = Acq.fastThreshold;
    d.startDay = Acq.startDay, d.startMonth = Acq.startMonth, d.startYear = Acq.startYear;
    d.channels = Mesure;
    d.trigDelay = Acq.trigDelay;
    d.trigState = Acq.trigState;
    d.relativeTime = Acq.relativeTime;
    d.startSecond = Acq.startSecond;
    d.port0 = Mesure[0].port;
    d.family0 = Mesure[0].family;
    d.memType = Acq.memType;
    d.fileDay = Acq.fileDay, d.fileMonth = Acq.fileMonth, d.fileYear = Acq.fileYear;
    d.fileHour = Acq.fileHour, d.fileMinute = Acq.fileMinute, d.fileSecond = Acq.fileSecond;
    d.comment = Acq.comment;
    for (std::size_t ch = 0; ch < kChannels; ++ch) {
        const int w = M(ch).window;
        if (IsGraphWindow(w)) d.texts[ch] = Info[static_cast<std::size_t>(w)].texts;
        d.shown[ch] = ChannelInUse(static_cast<int>(ch));
    }
    return d;
}

void ShowRecording(const std::string& path, RecordingData& d) {
    ui::SetWaitCursor(1);
    Show(path, d, false);
    ui::SetWaitCursor(0);
    if (grafic >= 0 && grafic < nbPanel && grafic < kWindows && Info[static_cast<std::size_t>(grafic)].panel > 0)
        ui::SetActivePanel(Info[static_cast<std::size_t>(grafic)].panel);
}

bool WriteRecordingFile(const std::string& path, RecordingKind kind, const RecordingData& d,
                        const std::function<void(int)>& progress) {
    const std::string bytes =
        FormatRecording(kind, d, kind == RecordingKind::Text ? DataListHeader() : std::string(), progress);
    if (!ReplaceFileContents(path, bytes)) return false;
    if (kind == RecordingKind::Text) return true;
    // The values of the over-range points beside it; an earlier values file no longer belongs.
    const std::string values = FormatValuesFile(bytes, d);
    const std::string valuesPath = ValuesFilePath(path);
    if (!values.empty()) return ReplaceFileContents(valuesPath, values);
    if (FileExists(valuesPath)) DeleteFile(valuesPath);
    return true;
}

bool Sauvegarde_fichier(const std::string& path) {
    const RecordingKind kind = KindOfPath(path);
    ui::SetWaitCursor(1);
    ProgressOpen(tr::T(tr::enregist));
    RecordingData d;
    bool ok = Collect(kind, d);
    if (ok) ok = WriteRecordingFile(path, kind, d, ProgressUpdate);
    ProgressClose();
    ui::SetWaitCursor(0);
    if (!ok) Popup_erreur(24);
    else MarkPointsSaved();
    return ok;
}

bool Ouverture_fichier(const std::string& path, int isMem) {
    const bool memory = isMem != 0;
    ui::SetWaitCursor(1);
    // Read and checked whole before anything is torn down.
    std::string text;
    int message = 0;
    switch (ReadFileLimited(path, kRecordingFileMax, text)) {
        case FileRead::Ok: break;
        case FileRead::Missing: message = 18; break;
        case FileRead::Unreadable: message = 23; break;
        case FileRead::TooLarge: message = 7; break;
    }
    RecordingData d;
    if (message == 0 && !ParseRecording(text, memory, d)) message = 7;
    // The exact values of its over-range points, when the values file beside it belongs to it;
    // without one they keep what their rows show.
    std::string values;
    if (message == 0 && !OverRangePoints(d).empty() &&
        ReadFileLimited(ValuesFilePath(path), kValuesFileMax, values) == FileRead::Ok)
        ApplyValuesFile(values, text, d);
    text = std::string();
    if (message != 0) {
        ui::SetWaitCursor(0);
        Popup_erreur(message);
        return false;
    }
    Show(path, d, memory);
    MarkPointsDiscarded();  // the points before it were given up
    ui::SetWaitCursor(0);
    if (grafic >= 0 && grafic < nbPanel && grafic < kWindows && Info[static_cast<std::size_t>(grafic)].panel > 0)
        ui::SetActivePanel(Info[static_cast<std::size_t>(grafic)].panel);
    return true;
}

}  // namespace kelta
