#pragma once
// A channel read from a simulated quiro instrument (dc volts) on a pseudo-terminal, connected
// and set up through the instrument layer, and the data list it fills.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acquisition/records.h"
#include "display/windows.h"
#include "instrument/instrument.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"

namespace kelta::test {

// The instrument shows value from now on.
inline void SetConstant(sim::QuiroSim& s, double value) {
    sim::Waveform w;
    w.wave = sim::Wave::Constant;
    w.offset = value;
    s.SetWaveform(w);
}

// A started simulator on port, connected and set up as channel ch, the windows rebuilt.
inline std::unique_ptr<sim::QuiroSim> ConnectQuiroChannel(int ch, int port, double value = 1.0) {
    auto s = std::make_unique<sim::QuiroSim>();
    EXPECT_TRUE(s->Start());
    MapSerialPort(port, s->DevicePath());
    Mesure[static_cast<std::size_t>(ch)].port = port;
    Mesure[static_cast<std::size_t>(ch)].family = kFamilyQuiro;
    SetConstant(*s, value);
    EXPECT_EQ(Init_DMM(port, kFamilyQuiro, ch), 0);
    EXPECT_EQ(Config_DMM(ch), 0);
    Acq.configState = 2;
    Maj_connexion();
    return s;
}

// The recording's timers are held back: the test gives the ticks.
inline void HoldTimers() {
    for (int t : {uir::MAIN_TIMER, uir::MAIN_FAST_TIMER, uir::MAIN_TRIGGER_TIMER})
        ui::SetCtrlAttribute(FenPrinc.main, t, ui::ATTR_ENABLED, 0);
}

inline std::string DataRow(int i) {
    std::string s;
    ui::GetLabelFromIndex(Info[0].panel, uir::DATA_LIST, i, s);
    return s;
}
inline int DataRows() {
    int n = 0;
    ui::GetNumListItems(Info[0].panel, uir::DATA_LIST, n);
    return n;
}

}  // namespace kelta::test
