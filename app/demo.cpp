#include "app/demo.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "acquisition/records.h"
#include "app/settings.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "lang/messages.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/ostra_sim.h"
#include "sim/quiro_sim.h"
#include "sim/varel_sim.h"

namespace kelta {
namespace {

std::vector<std::unique_ptr<sim::PtyInstrument>> g_sims;

// What each channel measures, and the signal behind it.
struct DemoChannel {
    int family;       // kFamilyVarel, kFamilyQuiro, else an ostra instrument type
    int measType;
    int mode;
    sim::Waveform wave;
};

// CH1 a battery voltage wandering around 12 V, CH2 the mains voltage, CH3 a thermistor,
// CH4 a temperature rising in steps of slow ramps.
const DemoChannel kDemo[kChannels] = {
    {kFamilyQuiro, 0, 0, {sim::Wave::Sine, 0.35, 12.4, 0.01, 90.0}},
    {kFamilyVarel, 0, 1, {sim::Wave::Sine, 1.5, 230.0, 0.4, 47.0}},
    {3, 3, 0, {sim::Wave::Sine, 0.9, 4.7, 0.006, 150.0}},  // kilohms
    {kFamilyQuiro, 8, 0, {sim::Wave::Ramp, 12.0, 21.5, 0.05, 300.0}},
};

// The ostra instrument: a type whose switch offers resistance at position 0.
constexpr int kOstraType = 1;
constexpr int kOstraResistancePosition = 0;

// The battery meter keeps yesterday's discharge in its memory, so that File > Import MEM has a
// recording to offer: an hour of readings every 5 s, falling from 12.7 V.
void AddDemoMemoryRecording(sim::QuiroSim& s) {
    std::vector<double> volts(720);
    for (std::size_t i = 0; i < volts.size(); ++i)
        volts[i] = 12.7 - 0.0006 * static_cast<double>(i) + 0.01 * std::sin(static_cast<double>(i) / 40.0);
    const auto start = static_cast<std::uint32_t>(std::time(nullptr) - 86400);
    s.AddRecording(start, 5, quiro::kFnVoltage, 1, 0, volts, 0, 3);
}

std::unique_ptr<sim::PtyInstrument> MakeInstrument(const DemoChannel& c) {
    if (c.family == kFamilyQuiro) {
        auto s = std::make_unique<sim::QuiroSim>();
        s->SetWaveform(c.wave);
        if (c.measType == 0) AddDemoMemoryRecording(*s);
        return s;
    }
    if (c.family == kFamilyVarel) {
        sim::VarelSimOptions o;
        o.waveform = c.wave;
        return std::make_unique<sim::VarelSim>(o);
    }
    sim::OstraSimOptions o;
    o.type = kOstraType;
    o.position = kOstraResistancePosition;
    o.waveform = c.wave;
    return std::make_unique<sim::OstraSim>(o);
}

}  // namespace

bool WriteDemoSettings(const std::string& home) {
    SettingsData d;
    d.premInstall = 1;
    d.interval = 1;
    d.langue = 1;
    d.excelDir = home;
    d.workDir = home;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& c = d.channels[static_cast<std::size_t>(ch)];
        c.port = ch + 1;
        c.family = kDemo[ch].family;
        c.measType = kDemo[ch].measType;
        c.mode = kDemo[ch].mode;
        c.scaleMode = 1;
    }
    return WriteFileAtomically(JoinPath(home, "kelta.ini"), FormatSettings(d));
}

int StartDemoInstruments() {
    StopDemoInstruments();
    ui::SetWaitCursor(1);
    int answered = 0;
    for (int ch = 0; ch < kChannels; ++ch) {
        ChannelRecord& m = Mesure[static_cast<std::size_t>(ch)];
        auto instrument = MakeInstrument(kDemo[ch]);
        if (!instrument->Start()) {  // no pseudo-terminal: the channel stays unconnected
            m.port = 0;
            continue;
        }
        m.port = ch + 1;
        m.family = kDemo[ch].family;
        m.measType = kDemo[ch].measType;
        m.mode = kDemo[ch].mode;
        m.range = 0;
        MapSerialPort(m.port, instrument->DevicePath());
        g_sims.push_back(std::move(instrument));
        int message = Init_DMM(m.port, m.family, ch);
        if (message == 0) message = Config_DMM(ch);
        if (message != 0) {
            Popup_erreur(message + 100 * ch + 100);
            m.port = 0;
            continue;
        }
        ++answered;
    }
    ui::SetWaitCursor(0);
    Acq.configState = answered > 0 ? 2 : 0;
    CloseGraphWindows();  // the channel windows are built anew
    RebuildChannelWindows();
    return answered;
}

void StopDemoInstruments() {
    for (auto& s : g_sims) s->Stop();
    g_sims.clear();
}

}  // namespace kelta
