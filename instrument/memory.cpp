/*
 * Reads the catalogue of channel 0's instrument and transfers one stored recording through its
 * family's catalogue and transfer operations. ImportStore_DMM takes the sample count and interval
 * from the Store entry, makes sure the buffers exist, then gives the driver a sink whose callbacks
 * write values into point, sample positions into ptx, and pass progress and rows to the installed
 * import screen, whose unset parts are skipped.
 */
#include "instrument/memory.h"

#include <algorithm>
#include <cstdio>

#include "lang/messages.h"
#include "platform/ui.h"

namespace kelta {
namespace {

ImportScreen g_screen;

// The transfer writes channel 0 and, for recordings of several values, the next channels.
void EnsureImportBuffers() {
    for (int ch = 0; ch < kChannels; ++ch)
        if (!point[static_cast<std::size_t>(ch)]) AllocChannelBuffer(ch);
    if (!ptx) AllocPositionBuffer();
}

}  // namespace

void SetImportScreen(ImportScreen screen) { g_screen = std::move(screen); }

std::string CatalogueDate(const StoreRecord& s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d %4d", s.day, s.month, s.year, s.hour, s.minute,
                  s.second, s.points);
    return buf;
}

int Store_DMM(int port, std::vector<CatalogueLine>& lines) {
    lines.clear();
    const FamilyOps& family = FamilyOf(Mesure[0].family);
    return family.catalogue ? family.catalogue(port, lines) : -1;
}

int ImportStore_DMM(int port, int index) {
    if (index < 0 || index >= kStoreEntries) return -1;
    const StoreRecord& s = Store[static_cast<std::size_t>(index)];
    // A catalogue count above kPointCapacity is cut to it, and a negative one becomes 0.
    Acq.nbPoints = std::clamp(s.points, 0, kPointCapacity);
    Acq.interval = s.interval;
    EnsureImportBuffers();

    ui::SetWaitCursor(1);
    if (g_screen.begin) g_screen.begin();
    // Bit ch is set for each channel the driver wrote a value to; shown receives this mask.
    unsigned filled = 1;  // channel 0 always
    ImportSink sink;
    sink.progress = [](int percent) {
        if (g_screen.progress) g_screen.progress(percent);
    };
    sink.value = [&filled](int sample, int ch, double v) {
        // Values for a channel or sample outside the buffers are dropped without error.
        if (ch < 0 || ch >= kChannels || sample < 0 || sample >= kPointCapacity) return;
        if (point[static_cast<std::size_t>(ch)]) point[static_cast<std::size_t>(ch)][sample] = v;
        filled |= 1u << ch;
    };
    sink.row = [](int sample, const std::string& row) {
        if (sample < 0 || sample >= kPointCapacity) return;
        ptx[sample] = sample;
        if (g_screen.row) g_screen.row(sample, row);
    };
    const FamilyOps& family = FamilyOf(Mesure[0].family);
    const int r = family.transfer ? family.transfer(port, index, Acq.nbPoints, sink) : kResultNoReply;
    ui::SetWaitCursor(0);
    // Only a negative driver result counts as failure; zero or positive ones reach shown.
    if (r < 0) {
        if (g_screen.failed) g_screen.failed();
        Popup_erreur(20);
        return r;
    }
    if (g_screen.shown) g_screen.shown(filled);
    ui::SetWaitCursor(0);
    return 0;
}

}  // namespace kelta
