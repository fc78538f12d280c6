// Exchanges of the ostra driver: the port side of every operation. Message texts, decoding
// and the set-up rules are in ostra_protocol.cpp.
#include "instrument/ostra/ostra.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "instrument/ostra/ostra_protocol.h"
#include "platform/serial.h"
#include "platform/system.h"

namespace kelta {

using namespace ostra;

int ostra_err = 0;
int rscnt = 0;

int ostra_instrument = 0, ostra_commut = 0, ostra_ctrl_config = 0, ostra_range = 0;
int ostra_lrhd = 0, ostra_mem = 0, ostra_surv = 0, ostra_rel = 0;
int ostra_ranging = 0, ostra_type = 0, ostra_zoom = 0;
int ostra_Ze = 0, ostra_reject = 0, ostra_sensorpt = 0, ostra_degre = 0;
int ostra_resol = 0, ostra_fuse1 = 0, ostra_fuse2 = 0, ostra_batt = 0;
int ostra_version = 0, ostra_sbat = 0;

std::string ostra_smeasure;
double ostra_dmeasure = 0.0;
int ostra_unit = 0;
double ostra_coef = 1.0;

namespace {

constexpr long kBaud = 2400;
constexpr int kInputQueue = 10000;
constexpr int kOutputQueue = 512;
constexpr double kTimeout = 0.5;
constexpr double kSendPause = 0.2;  // before every set-up message

int Done(int result) {
    ostra_err = result;
    return result;
}

int Write(int port, std::string_view text) {
    return ostra_write_data(port, std::string(text), static_cast<int>(text.size()));
}

void StoreStatus(const Status& s) {
    ostra_instrument = s.instrument, ostra_commut = s.commut, ostra_ctrl_config = s.ctrlConfig;
    ostra_range = s.range;
    ostra_lrhd = s.lrhd, ostra_mem = s.mem, ostra_surv = s.surv, ostra_rel = s.rel;
    ostra_ranging = s.ranging, ostra_type = s.type, ostra_zoom = s.zoom;
    ostra_Ze = s.ze, ostra_reject = s.reject, ostra_sensorpt = s.sensorpt, ostra_degre = s.degre;
    ostra_resol = s.resol, ostra_fuse1 = s.fuse1, ostra_fuse2 = s.fuse2, ostra_batt = s.batt;
    ostra_version = s.version, ostra_sbat = s.sbat;
}

// The part of the last status that the set-up rules look at.
Status LastStatus() {
    Status s;
    s.instrument = ostra_instrument;
    s.commut = ostra_commut;
    s.ctrlConfig = ostra_ctrl_config;
    s.range = ostra_range;
    s.sensorpt = ostra_sensorpt;
    s.degre = ostra_degre;
    return s;
}

// Sends the plan's messages in order, stopping at the first that fails, then changes range.
int Carry(int port, const Plan& plan) {
    if (plan.result != kResultOk) return Done(plan.result);
    for (const std::string& m : plan.messages)
        if (ostra_send(port, m, static_cast<int>(m.size())) != kResultOk) return Done(kResultTransferFailed);
    if (plan.changeRange) return ostra_change_range(port, plan.range);
    return Done(kResultOk);
}

// Reads the status, then carries out what rule decides from it.
template <typename Rule>
int SetUp(int port, Rule rule) {
    if (const int r = ostra_status(port); r != kResultOk) return r;
    return Carry(port, rule(LastStatus()));
}

}  // namespace

int ostra_write_data(int port, const std::string& text, int length) {
    // Never more than the text holds.
    const int count = std::clamp(length, 0, static_cast<int>(text.size()));
    FlushInQ(port);
    FlushOutQ(port);
    const int written = ComWrt(port, text.data(), count);
    rscnt = std::max(written, 0);
    // Fewer bytes than asked for means the time-out came first.
    if (written != count || ReturnRS232Err() != 0) return Done(kResultTransferFailed);
    return Done(kResultOk);
}

int ostra_send(int port, const std::string& text, int length) {
    Delay(kSendPause);
    if (ostra_write_data(port, text, length) != kResultOk) return Done(kResultTransferFailed);
    const int reply = ComRdByte(port);
    return Done(reply == kAck ? kResultOk : kResultTransferFailed);
}

int ostra_read_data(int port, char* buffer, int maximum, int terminator) {
    rscnt = 0;
    if (!buffer || maximum < 1) return Done(kResultTransferFailed);
    // The first byte alone: a NAK ends the exchange and nothing behind it is read.
    const int first = ComRdTerm(port, buffer, 1, terminator);
    if (first < 0 || ReturnRS232Err() != 0) return Done(kResultTransferFailed);
    rscnt = first;
    if (first == 1 && buffer[0] == kNak) return Done(kResultNak);
    // When the first byte was the terminator nothing was stored: the rest starts at buffer[0].
    const int rest = ComRdTerm(port, buffer + first, maximum - 1, terminator);
    const int error = rest < 0 ? rest : ReturnRS232Err();
    rscnt = first + std::max(rest, 0);
    return Done(error != 0 ? kResultTransferFailed : kResultOk);
}

int ostra_status(int port) {
    std::array<char, kStatusMax> buffer{};
    ostra_err = kResultOk;
    if (Write(port, kStatusRequest) != kResultOk) return Done(kResultTransferFailed);
    if (const int r = ostra_read_data(port, buffer.data(), kStatusMax, kCr); r != kResultOk) return Done(r);
    // A status too short to hold its fields, or without CR within the buffer, is no status:
    // the globals keep the last good one.
    const auto s = DecodeStatus(std::string_view(buffer.data(), static_cast<std::size_t>(rscnt)), ostra_version,
                                ostra_sbat);
    if (!s) return Done(kResultTransferFailed);
    StoreStatus(*s);
    return Done(kResultOk);
}

int ostra_change_range(int port, int range) {
    if (const int r = ostra_status(port); r != kResultOk) return r;
    const std::string m = RangeMessage(range);
    return ostra_send(port, m, static_cast<int>(m.size()));
}

int ostra_init(int port) {
    const int opened = OpenComConfig(port, "", kBaud, 0, 8, 1, kInputQueue, kOutputQueue);
    if (opened != 0) return Done(opened);
    SetComTime(port, kTimeout);
    return ostra_status(port);
}

int ostra_decode(int port) {
    std::array<char, kReadingMax> buffer{};
    if (const int r = ostra_read_data(port, buffer.data(), kReadingMax, kCr); r != kResultOk) return r;
    const auto reading =
        DecodeReading(std::string_view(buffer.data(), static_cast<std::size_t>(rscnt)), ostra_unit);
    // A reply of the wrong shape or a value that is no number: no reading, the globals keep the
    // last one.
    if (!reading) return Done(kResultTransferFailed);
    ostra_smeasure = reading->smeasure;
    ostra_dmeasure = reading->value;
    ostra_coef = reading->coef;
    ostra_unit = reading->unit;
    return Done(reading->result);
}

int ostra_data(int port, double& value, int& unit) {
    const int r = ostra_decode(port);
    if (r != kResultOk && r != kResultOverRange && r != kResultUnderRange) return -1;  // ostra_err tells why
    value = ostra_dmeasure;
    unit = ostra_unit;
    return r;
}

int ostra_close(int port) { return Done(CloseCom(port) != 0 ? kResultCloseFailed : kResultOk); }

// ---- set-up -------------------------------------------------------------------------------

int ostra_voltage(int port, int mode, int range) {
    return SetUp(port, [&](const Status& s) { return PlanVoltage(s, mode, range); });
}

int ostra_current(int port, int mode, int range) {
    return SetUp(port, [&](const Status& s) { return PlanCurrent(s, mode, range); });
}

int ostra_capacitance(int port, int range) {
    return SetUp(port, [&](const Status& s) { return PlanCapacitance(s, range); });
}

int ostra_resistance(int port, int range) {
    return SetUp(port, [&](const Status& s) { return PlanResistance(s, range); });
}

int ostra_diode(int port) { return SetUp(port, [](const Status& s) { return PlanDiode(s); }); }

int ostra_frequency(int port) { return SetUp(port, [](const Status& s) { return PlanFrequency(s); }); }

int ostra_dB(int port) { return SetUp(port, [](const Status& s) { return PlanDb(s); }); }

int ostra_power(int port) { return SetUp(port, [](const Status& s) { return PlanPower(s); }); }

int ostra_temperature(int port, int unit, int sensor) {
    return SetUp(port, [&](const Status& s) { return PlanTemperature(s, unit, sensor); });
}

int ostra_cycle(int port, int mode) {
    return SetUp(port, [&](const Status& s) { return PlanCycle(s, mode); });
}

int ostra_pulse_width(int port, int mode) {
    return SetUp(port, [&](const Status& s) { return PlanPulseWidth(s, mode); });
}

int ostra_ref_ohm(int port, long ohms) {
    const std::string m = RefOhmMessage(ohms);
    return ostra_send(port, m, static_cast<int>(m.size()));
}

}  // namespace kelta
