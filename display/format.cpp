/*
 * Converts tick positions into seconds, and seconds into elapsed-time or calendar texts for the
 * cursors' readouts and the time axis. It also writes measured values with an SI prefix letter.
 * TickSeconds reads the reading intervals from Acq, and Format_Seconde passes absolute times on to
 * Format_Date, which counts forward from Acq's start day, month, year and second.
 */
#include "display/format.h"

#include <cmath>
#include <cstdio>

#include "acquisition/records.h"
#include "lang/translations.h"

namespace kelta {
namespace {

// Days per month; February is set for the year at hand.
int DaysOf(int month, int yy) {
    static constexpr int kJmois[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Every year divisible by four counts as a leap year, so yy 24 gives February 29 days. Index 0
    // of the table is unused so that month numbers index it directly.
    if (month == 2) return yy % 4 == 0 ? 29 : 28;
    return kJmois[month];
}

}  // namespace

long long TickSeconds(double x) {
    // half rounds x and halves it, so x = 7 gives floor(7.5 / 2) = 3. times rounds interval × x,
    // so interval 10 with x = 3.4 gives 34.
    const auto half = [&] { return static_cast<long long>(std::floor((x + 0.5) / 2)); };
    const auto times = [&](int interval) { return static_cast<long long>(std::floor(interval * x + 0.5)); };
    if (Acq.fastInterval == -1) {
        if (Acq.interval == 0) return half();
        // Manual readings: one second per reading, as the axis shows reading numbers.
        return Acq.interval > 0 ? times(Acq.interval) : static_cast<long long>(std::floor(x + 0.5));
    }
    return Acq.fastInterval == 0 ? half() : times(Acq.fastInterval);
}

std::string Format_Seconde(const std::string& prefix, long long s, bool duration) {
    char buf[96];
    if (Acq.relativeTime == 1 || duration) {
        const long long days = s / 86400;
        std::snprintf(buf, sizeof buf, "%s%lld%s %02lld:%02lld:%02lld", prefix.c_str(), days, tr::T(tr::jour),
                      (s % 86400) / 3600, (s % 3600) / 60, s % 60);
        return buf;
    }
    return Format_Date(prefix, s);
}

std::string Format_Date(const std::string& prefix, long long s) {
    char buf[96];
    // sp counts from midnight of the start day, so its hour wraps at 24 and each whole 86400 adds
    // a day. Start day 31 of month 1 with sp = 90000 gives day 32, which the loop rolls over to
    // day 1 of month 2, at 01:00:00.
    const long long sp = s + Acq.startSecond;
    long long day = Acq.startDay + sp / 86400;
    int month = Acq.startMonth >= 1 && Acq.startMonth <= 12 ? Acq.startMonth : 1;
    int yy = Acq.startYear - 2000;
    while (day > DaysOf(month, yy)) {
        day -= DaysOf(month, yy);
        if (++month > 12) {
            month = 1;
            ++yy;
        }
    }
    std::snprintf(buf, sizeof buf, "%s%02lld-%02d-%02d %02lld:%02lld:%02lld", prefix.c_str(), day, month, yy,
                  (sp / 3600) % 24, (sp % 3600) / 60, sp % 60);
    return buf;
}

std::string Format_Mesure(const std::string& unit, const std::string& prefix, double v) {
    struct Range {
        double below;
        char letter;
        double factor;
    };
    static constexpr Range kRanges[] = {{5e-13, 'f', 1e15}, {5e-10, 'p', 1e12}, {5e-7, 'n', 1e9},
                                        {5e-4, '\xB5', 1e6}, {0.5, 'm', 1e3},   {500, ' ', 1},
                                        {5e5, 'k', 1e-3},    {5e8, 'M', 1e-6},  {5e11, 'G', 1e-9}};
    const double a = std::fabs(v);
    char letter = 'T';
    double factor = 1e-12;
    if (v == 0 || !std::isfinite(v)) {  // a division by zero shows "inf" or "nan" plainly
        letter = ' ';
        factor = 1;
    } else {
        // The first range whose bound exceeds |v| picks the letter and the scale; an |v| of 5e11
        // or more keeps T and 1e-12.
        for (const Range& r : kRanges)
            if (a < r.below) {
                letter = r.letter;
                factor = r.factor;
                break;
            }
    }
    const double s = v * factor;
    // Fewer decimals as the scaled number grows keep the text narrow. v = 0.0123 scales by 1e3 to
    // 12.3, takes 3 decimals and prints " 12.300 m" before the unit.
    const int decimals = std::fabs(s) < 5 ? 4 : std::fabs(s) < 50 ? 3 : 2;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s%7.*f %c%s", prefix.c_str(), decimals, s, letter, unit.c_str());
    return buf;
}

}  // namespace kelta
