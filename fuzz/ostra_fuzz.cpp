// libFuzzer target over the ostra driver's pure decoding: status texts, readings and the
// set-up rules applied to whatever status decodes. Any crash, sanitizer report or broken
// invariant (abort) is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "instrument/ostra/ostra_protocol.h"

namespace {

using namespace kelta;
using namespace kelta::ostra;

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckPlan(const Plan& p) {
    Check(p.result == kResultOk || p.result == kResultNotAvailable || p.result == kResultSwitchMoved);
    if (p.result != kResultOk) Check(p.messages.empty() && !p.changeRange);
    for (const auto& m : p.messages) Check(m.size() == 4 && m[0] == '2' && m[3] == kCr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // First byte: the version and unit left by earlier replies; the rest is the reply.
    const int previous = size > 0 ? data[0] : 0;
    const std::string_view reply(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

    if (const auto s = DecodeStatus(reply, previous & 1, previous)) {
        Check(reply.size() >= static_cast<std::size_t>(kStatusMinChars) &&
              reply.size() < static_cast<std::size_t>(kStatusMax));
        Check(s->version == 0 || s->version == 1);
        Check(s->sbat == previous || (s->sbat >= 0 && s->sbat <= 9999));
        const int mode = previous % 4;  // 3: a mode the family does not have
        const int range = previous % 8;
        CheckPlan(PlanVoltage(*s, mode, range));
        CheckPlan(PlanCurrent(*s, mode, range));
        CheckPlan(PlanResistance(*s, range));
        CheckPlan(PlanCapacitance(*s, range));
        CheckPlan(PlanDiode(*s));
        CheckPlan(PlanTemperature(*s, mode, range & 1));
        CheckPlan(PlanDb(*s));
        CheckPlan(PlanPower(*s));
        CheckPlan(PlanFrequency(*s));
        CheckPlan(PlanCycle(*s, mode));
        CheckPlan(PlanPulseWidth(*s, mode));
    }

    if (const auto r = DecodeReading(reply, previous)) {
        Check(reply.size() >= static_cast<std::size_t>(kReadingMinChars) &&
              reply.size() < static_cast<std::size_t>(kReadingMax));
        Check(r->result == kResultOk || r->result == kResultOverRange || r->result == kResultUnderRange);
        Check(r->smeasure.size() == 8);
        Check(std::isfinite(r->value));
        Check(r->coef > 0);
        Check((r->unit >= 0 && r->unit <= 21) || r->unit == previous);
    }

    if (reply.size() >= 5) UnitCode(reply.substr(0, 5), previous);
    return 0;
}
