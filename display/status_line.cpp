#include "display/status_line.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "acquisition/records.h"
#include "lang/translations.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

constexpr int kRelativeKind = 7;
constexpr int kAbsoluteKind = 8;

// One translated text with its arguments.
template <typename... Args>
std::string Text(const tr::Item& item, Args... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, tr::T(item), args...);
    return buf;
}

// A wait of s seconds as HH:MM:SS, with the days in front from a day on ("2d 03:04:05").
std::string WaitText(long long s) {
    if (s < 0) s = 0;
    char buf[64];
    const long long days = s / 86400, rest = s % 86400;
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%lld%s %02lld:%02lld:%02lld", days, tr::T(tr::jour), rest / 3600, rest % 3600 / 60,
                      rest % 60);
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", rest / 3600, rest % 3600 / 60, rest % 60);
    return buf;
}

// The unit of a slope condition, as the trigger dialog labels its slope field.
const char* SlopeUnit() { return Acq.interval < 60 ? "/s" : Acq.interval < 3600 ? "/min" : "/h"; }

// The channel conditions that can start the recording: "CH1 Higher threshold 2.5, CH2 Outside
// window 1 .. 5".
std::string ChannelConditions() {
    std::string out;
    for (int ch = 0; ch < kChannels; ++ch) {
        const ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        if (!ChannelConnected(ch) || m.trigKind < 1 || m.trigKind > 6) continue;
        char buf[160];
        if (m.trigKind == 5 || m.trigKind == 6)
            std::snprintf(buf, sizeof buf, "CH%i %s %g .. %g", ch + 1, tr::NivDec(m.trigKind), m.trigV2, m.trigV1);
        else
            std::snprintf(buf, sizeof buf, "CH%i %s %g%s", ch + 1, tr::NivDec(m.trigKind), m.trigV1,
                          m.trigKind == 3 || m.trigKind == 4 ? SlopeUnit() : "");
        if (!out.empty()) out += ", ";
        out += buf;
    }
    return out;
}

// The absolute trigger: its date and time (day first unless the language is English) and the
// time still to wait.
std::string AbsoluteWait() {
    const long date = std::lround(Acq.trigDate), time = std::lround(Acq.trigTime);
    if (date <= 0) return tr::NivDec(kAbsoluteKind);  // a state from the settings, with no date
    const int year = static_cast<int>(date / 10000), month = static_cast<int>(date / 100 % 100),
              day = static_cast<int>(date % 100);
    const int hh = static_cast<int>(time / 10000), mm = static_cast<int>(time / 100 % 100), ss = static_cast<int>(time % 100);
    const DateTime now = ClockNow();
    const long long left = (DayNumber(year, month, day) - DayNumber(now.year, now.month, now.day)) * 86400LL +
                           (hh * 3600 + mm * 60 + ss) - (now.hour * 3600 + now.minute * 60 + now.second);
    int first = month, second = day;
    if (langue != 1) std::swap(first, second);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %02d-%02d-%04d %02d:%02d:%02d, ", tr::NivDec(kAbsoluteKind), first, second, year, hh,
                  mm, ss);
    return buf + Text(tr::etatReste, WaitText(left).c_str());
}

// What the recording does now.
std::string StateText() {
    if (Acq.running != 1) return tr::T(tr::etatArret);
    // Waiting: the trigger timer runs until the first point is stored.
    if (Acq.trigState == 0 || Acq.nbPoints > 0) return tr::T(tr::etatEnregistrement);
    std::string awaited;
    if (Acq.trigState == 2)
        awaited = std::string(tr::NivDec(kRelativeKind)) + ", " +
                  Text(tr::etatReste, WaitText(static_cast<long long>(std::ceil(Acq.trigDelay))).c_str());
    else if (Acq.trigState == 3)
        awaited = AbsoluteWait();
    else
        awaited = ChannelConditions();
    return Text(tr::etatAttente, awaited.c_str());
}

}  // namespace

void ShowRecordingStatus() {
    if (FenPrinc.main <= 0) return;
    const std::string text = StateText() + " \x97 " + Text(tr::etatPoints, Acq.nbPoints, Acq.capacity);
    ui::SetCtrlVal(FenPrinc.main, uir::MAIN_STATUS, text);
}

void ShowStatusLine(bool shown) {
    if (FenPrinc.main > 0) ui::SetCtrlAttribute(FenPrinc.main, uir::MAIN_STATUS, ui::ATTR_VISIBLE, shown ? 1 : 0);
}

}  // namespace kelta
