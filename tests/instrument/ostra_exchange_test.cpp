// Exchanges of the ostra driver against the simulated instrument over a pseudo-terminal, and
// against scripted replies of every wrong shape.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "instrument/ostra/ostra.h"
#include "instrument/ostra/ostra_protocol.h"
#include "platform/serial.h"
#include "sim/ostra_sim.h"
#include "tests/support/sim_port.h"

namespace kelta {
namespace {

using sim::OstraFault;
using sim::OstraSim;
using sim::OstraSimOptions;

// Port number of the simulated ostra instrument in every test here.
constexpr int kPort = 41;
// Time-outs of exchanges that are expected to time out: 0.5 s scaled to 100 ms.
constexpr double kFastTimeouts = 0.2;
// The micro prefix as the single byte that readings carry, used to build the expected micro
// strings.
const char kMicro = static_cast<char>(0xB5);

// Answers each CR-ended request with the next scripted reply (nothing once they run out).
class ScriptedInstrument : public sim::PtyInstrument {
public:
    // As in LineInstrument, Stop runs while replies_ and line_ still exist.
    ~ScriptedInstrument() override { Stop(); }
    // Replaces whatever was still queued; each CR-ended request afterwards takes the next reply in
    // order.
    void Script(std::vector<std::string> replies) {
        std::lock_guard lock(StateMutex());
        replies_.assign(replies.begin(), replies.end());
    }

protected:
    // The request text is ignored: each complete line only pops the next reply. An empty scripted
    // reply is still consumed but sends nothing, which is how the "nothing" cases make the driver
    // time out. Once the queue is empty, every request goes unanswered.
    void OnBytes(const char* data, std::size_t size) override {
        std::string out;
        {
            std::lock_guard lock(StateMutex());
            line_.append(data, size);
            for (auto cr = line_.find('\r'); cr != std::string::npos; cr = line_.find('\r')) {
                line_.erase(0, cr + 1);
                if (!replies_.empty()) {
                    out += replies_.front();
                    replies_.pop_front();
                }
            }
        }
        if (!out.empty()) Send(out);
    }

private:
    std::deque<std::string> replies_;
    std::string line_;
};

// Adds the CR to each body so the list compares equal to what the simulator logged.
std::vector<std::string> Lines(std::initializer_list<const char*> bodies) {
    std::vector<std::string> v;
    for (const char* b : bodies) v.push_back(std::string(b) + "\r");
    return v;
}

// Strips the last character of each message, its CR, and brackets the rest, giving failure output
// such as [35][216].
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& m : v) s += "[" + m.substr(0, m.size() - 1) + "]";
    return s;
}

class OstraExchangeTest : public test::SimPortTest<OstraSim> {
protected:
    OstraExchangeTest() : SimPortTest(kPort) {}
    // An instrument made with options in place of the default one.
    void Make(const OstraSimOptions& options) { ASSERT_TRUE(Plug(std::make_unique<OstraSim>(options)).Running()); }
    // ostra_init sends one status request "35". Clearing the log after it means later lists hold
    // only the messages of the step under test.
    void Connect() {
        ASSERT_EQ(ostra_init(kPort), 0);
        sim_->ClearMessages();
    }
    // Turns the switch and makes sure the instrument is in its starting state.
    void Place(int type, int position) {
        sim_->ClearFaults();
        sim_->SetType(type);
        sim_->SetPosition(position);
        sim_->SetTemperature(false, 0);
        sim_->SetOverRange(0);
        sim_->ClearMessages();
    }
    // A waveform that reads as the constant x on every request.
    void Constant(double x) { sim_->SetWaveform({sim::Wave::Constant, 0.0, x, 0.0, 1.0}); }
    // Asks for a reading and reads it, as the sampling timer and the layer do.
    int Read(double& value, int& unit) {
        // "30\r" asks for one reading; writing it must succeed before ostra_data parses the reply.
        EXPECT_EQ(ostra_write_data(kPort, "30\r", 3), 0);
        return ostra_data(kPort, value, unit);
    }
};

// ---- connection and status --------------------------------------------------------------------

TEST_F(OstraExchangeTest, InitOpensAndReadsTheStatus) {
    // With status version 1 the reply is 14 characters and carries the battery value 456; init
    // sends nothing but the status request.
    Make({.type = 2, .position = 6, .statusVersion = 1, .battery = 456, .waveform = {}});
    ostra_sbat = 0;
    ostra_version = 0;
    EXPECT_EQ(ostra_init(kPort), 0);
    EXPECT_EQ(ostra_err, 0);
    EXPECT_EQ(sim_->Messages(), Lines({"35"}));
    EXPECT_EQ(rscnt, 14);
    EXPECT_EQ(ostra_instrument, 2);
    EXPECT_EQ(ostra_commut, 6);
    EXPECT_EQ(ostra_ctrl_config, 0x10);
    EXPECT_EQ(ostra_ranging, 1);
    EXPECT_EQ(ostra_version, 1);
    EXPECT_EQ(ostra_sbat, 456);
    EXPECT_EQ(ostra_degre, 0);
    EXPECT_EQ(ostra_sensorpt, 0);
}

// A version-0 status is 10 characters and has no battery field, so ostra_sbat keeps 1234 until a
// version-1 status brings 55.
TEST_F(OstraExchangeTest, StatusVersion0KeepsTheBatteryValue) {
    Make({.type = 1, .position = 3, .statusVersion = 1, .battery = 1234, .waveform = {}});
    ASSERT_EQ(ostra_init(kPort), 0);
    EXPECT_EQ(ostra_sbat, 1234);
    sim_->SetStatusVersion(0);
    sim_->SetBattery(55);
    EXPECT_EQ(ostra_status(kPort), 0);
    EXPECT_EQ(rscnt, 10);
    EXPECT_EQ(ostra_version, 0);
    EXPECT_EQ(ostra_sbat, 1234);
    EXPECT_EQ(ostra_instrument, 1);
    EXPECT_EQ(ostra_commut, 3);
    EXPECT_EQ(ostra_ctrl_config, 0x0A);
    sim_->SetStatusVersion(1);
    EXPECT_EQ(ostra_status(kPort), 0);
    EXPECT_EQ(ostra_sbat, 55);
}

// At each current position from 8 to 13 the position reads back unchanged and ctrl_config is 0;
// type 14 at position 14 gives 0x29.
TEST_F(OstraExchangeTest, CurrentPositionsEchoTheCouplingAs16Lower) {
    Connect();
    for (int position = 8; position <= 13; ++position) {
        Place(0, position);
        EXPECT_EQ(ostra_status(kPort), 0);
        EXPECT_EQ(ostra_commut, position);
        EXPECT_EQ(ostra_ctrl_config, 0) << position;
    }
    Place(14, 14);
    EXPECT_EQ(ostra_status(kPort), 0);
    EXPECT_EQ(ostra_instrument, 14);
    EXPECT_EQ(ostra_commut, 14);
    EXPECT_EQ(ostra_ctrl_config, 0x29);
}

// The port maps to a device that does not exist, so init returns the serial open error and also
// stores it in ostra_err; port 0 gives the same code.
TEST_F(OstraExchangeTest, InitOnAMissingDeviceGivesTheOpenError) {
    MapSerialPort(kPort, "/nonexistent/kelta-tty");
    EXPECT_EQ(ostra_init(kPort), kSerialInvalidPort);
    EXPECT_EQ(ostra_err, kSerialInvalidPort);
    EXPECT_EQ(ostra_init(0), kSerialInvalidPort);
}

// Init opens the port before asking for the status, and a status time-out (240) leaves the port
// open. GetInQLen then succeeds, and a second init works over the open port.
TEST_F(OstraExchangeTest, InitWithoutAStatusLeavesThePortOpen) {
    SetSerialTimeScale(kFastTimeouts);
    sim_->SetFault(OstraFault::Silence);
    EXPECT_EQ(ostra_init(kPort), 240);
    EXPECT_GE(GetInQLen(kPort), 0);
    sim_->ClearFaults();
    EXPECT_EQ(ostra_init(kPort), 0);  // the next attempt opens it again
}

// Closing a port that is not open, or port 0, gives 221 and sets ostra_err.
TEST_F(OstraExchangeTest, CloseResults) {
    Connect();
    EXPECT_EQ(ostra_close(kPort), 0);
    EXPECT_EQ(ostra_err, 0);
    EXPECT_EQ(ostra_close(kPort), 221);
    EXPECT_EQ(ostra_err, 221);
    EXPECT_EQ(ostra_close(0), 221);
}

// ---- set-up ---------------------------------------------------------------------------------

struct SetUpCase {
    const char* name;
    int type;
    int position;
    int function;  // pressed with the buttons first; -1: the position's own
    std::function<int()> op;
    int result;
    // Every message sent, in order and with its CR, status requests included.
    std::vector<std::string> messages;
};

TEST_F(OstraExchangeTest, EachSetUpSendsExactlyItsMessages) {
    Connect();
    const int p = kPort;
    // Every set-up starts with status request "35". A set-up refused with 300 or 301 sends nothing
    // after it, and one whose function is already on sends nothing more. A set-up that ends in a
    // range message sends a second status just before it, with the index one lower (voltage range
    // 3 sends "24:2"). ostra_change_range sends its argument as given, and ostra_ref_ohm sends no
    // status, clamping 12345 to 9999.
    const std::vector<SetUpCase> cases = {
        {"ac auto at 4 with ac on", 0, 4, -1, [p] { return ostra_voltage(p, 1, 0); }, 0, Lines({"35", "35", "24::"})},
        {"ac range 3 at 4", 0, 4, -1, [p] { return ostra_voltage(p, 1, 3); }, 0, Lines({"35", "35", "24:2"})},
        {"dc range 1 at 6", 0, 6, -1, [p] { return ostra_voltage(p, 0, 1); }, 301, Lines({"35"})},
        {"ac+dc range 3 at 6", 0, 6, -1, [p] { return ostra_voltage(p, 2, 3); }, 0,
         Lines({"35", "216", "35", "24:2"})},
        {"dc at 6 from ac+dc", 1, 6, 0x16, [p] { return ostra_voltage(p, 0, 0); }, 0,
         Lines({"35", "210", "35", "24::"})},
        {"millivolts dc at 5", 0, 5, -1, [p] { return ostra_voltage(p, 0, 1); }, 0, Lines({"35"})},
        {"millivolts ac+dc at 5", 0, 5, -1, [p] { return ostra_voltage(p, 2, 1); }, 0, Lines({"35", "216"})},
        {"millivolts ac on type 14", 14, 5, -1, [p] { return ostra_voltage(p, 1, 1); }, 300, Lines({"35"})},
        {"ac+dc by message on type 14", 14, 6, -1, [p] { return ostra_voltage(p, 2, 2); }, 301, Lines({"35"})},
        {"ac+dc on type 14 with it on", 14, 6, 0x16, [p] { return ostra_voltage(p, 2, 2); }, 0,
         Lines({"35", "35", "24:1"})},
        {"current index 4 at 12", 0, 12, -1, [p] { return ostra_current(p, 0, 4); }, 0, Lines({"35"})},
        {"current index 4 at 10", 0, 10, -1, [p] { return ostra_current(p, 0, 4); }, 301, Lines({"35"})},
        {"current ac index 1 at 8", 0, 8, -1, [p] { return ostra_current(p, 1, 1); }, 0,
         Lines({"35", "214", "35", "24:0"})},
        {"current ac+dc 10 A at 9", 14, 9, -1, [p] { return ostra_current(p, 2, 5); }, 0, Lines({"35", "216"})},
        {"current index 1 on type 14", 14, 8, -1, [p] { return ostra_current(p, 0, 1); }, 300, Lines({"35"})},
        {"resistance range 3", 0, 0, -1, [p] { return ostra_resistance(p, 3); }, 0, Lines({"35", "35", "24:2"})},
        {"resistance from capacitance", 0, 0, 0x0F, [p] { return ostra_resistance(p, 3); }, 0,
         Lines({"35", "20>", "35", "24:2"})},
        {"resistance at 1", 0, 1, -1, [p] { return ostra_resistance(p, 3); }, 301, Lines({"35"})},
        {"resistance on type 14 off", 14, 0, 0x0F, [p] { return ostra_resistance(p, 0); }, 301, Lines({"35"})},
        {"capacitance auto", 0, 1, -1, [p] { return ostra_capacitance(p, 0); }, 0, Lines({"35", "35", "24::"})},
        {"capacitance from diode", 0, 1, 0x0D, [p] { return ostra_capacitance(p, 2); }, 0,
         Lines({"35", "20?", "35", "24:1"})},
        {"diode", 0, 1, -1, [p] { return ostra_diode(p); }, 0, Lines({"35", "20="})},
        {"diode with it on", 0, 1, 0x0D, [p] { return ostra_diode(p); }, 0, Lines({"35"})},
        {"temperature degF, sensor 1", 1, 3, -1, [p] { return ostra_temperature(p, 1, 1); }, 0,
         Lines({"35", "239", "23="})},
        {"temperature from diode, degF", 1, 3, 0x0D, [p] { return ostra_temperature(p, 1, 0); }, 0,
         Lines({"35", "20:", "239"})},
        {"temperature degC", 1, 3, -1, [p] { return ostra_temperature(p, 0, 0); }, 0, Lines({"35"})},
        {"temperature on type 0", 0, 3, -1, [p] { return ostra_temperature(p, 0, 0); }, 300, Lines({"35"})},
        {"temperature at 4", 1, 4, -1, [p] { return ostra_temperature(p, 0, 0); }, 301, Lines({"35"})},
        {"dB", 1, 4, -1, [p] { return ostra_dB(p); }, 0, Lines({"35", "218"})},
        {"dB on type 0", 0, 4, -1, [p] { return ostra_dB(p); }, 300, Lines({"35"})},
        {"dB at 6", 2, 6, -1, [p] { return ostra_dB(p); }, 301, Lines({"35"})},
        {"power", 2, 6, -1, [p] { return ostra_power(p); }, 0, Lines({"35", "21:"})},
        {"power on type 1", 1, 6, -1, [p] { return ostra_power(p); }, 300, Lines({"35"})},
        {"frequency at 4", 0, 4, -1, [p] { return ostra_frequency(p); }, 0, Lines({"35", "229"})},
        {"frequency at 8 on type 2", 2, 8, -1, [p] { return ostra_frequency(p); }, 0, Lines({"35", "229"})},
        {"frequency at 8 on type 0", 0, 8, -1, [p] { return ostra_frequency(p); }, 301, Lines({"35"})},
        {"frequency on type 14", 14, 14, -1, [p] { return ostra_frequency(p); }, 0, Lines({"35"})},
        {"duty cycle mode 1", 2, 5, -1, [p] { return ostra_cycle(p, 1); }, 0, Lines({"35", "22="})},
        {"duty cycle on type 14", 14, 14, -1, [p] { return ostra_cycle(p, 0); }, 300, Lines({"35"})},
        {"pulse width mode 0", 2, 9, -1, [p] { return ostra_pulse_width(p, 0); }, 0, Lines({"35", "22:"})},
        {"pulse width mode 2", 2, 4, -1, [p] { return ostra_pulse_width(p, 2); }, 0, Lines({"35", "22<"})},
        {"pulse width on type 1", 1, 4, -1, [p] { return ostra_pulse_width(p, 0); }, 300, Lines({"35"})},
        {"reference 600 ohm", 0, 6, -1, [p] { return ostra_ref_ohm(p, 600); }, 0, Lines({"23;0060"})},
        {"reference 12345 ohm", 0, 6, -1, [p] { return ostra_ref_ohm(p, 12345); }, 0, Lines({"23;9999"})},
        {"voltage range the instrument lacks", 0, 6, -1, [p] { return ostra_voltage(p, 0, 6); }, 240,
         Lines({"35", "35", "24:5"})},
        {"range change", 0, 6, -1, [p] { return ostra_change_range(p, 3); }, 0, Lines({"35", "24:3"})},
        {"automatic range", 0, 0, -1, [p] { return ostra_change_range(p, -1); }, 0, Lines({"35", "24::"})},
    };
    // Each case is placed anew so set-ups do not accumulate. SetFunction afterwards stands for
    // buttons pressed before the call.
    for (const auto& c : cases) {
        Place(c.type, c.position);
        if (c.function >= 0) sim_->SetFunction(c.function);
        EXPECT_EQ(c.op(), c.result) << c.name;
        // The return value is also left in ostra_err, on success as well as failure.
        EXPECT_EQ(ostra_err, c.result) << c.name;
        EXPECT_EQ(sim_->Messages(), c.messages) << c.name << ": " << Join(sim_->Messages());
    }
}

TEST_F(OstraExchangeTest, SetUpsChangeTheInstrument) {
    Connect();
    Place(0, 6);
    // Range index 4 reaches the instrument as range 3 and turns auto-ranging off; dc with range 0
    // then restores function 0x10 and auto-ranging.
    ASSERT_EQ(ostra_voltage(kPort, 2, 4), 0);
    EXPECT_EQ(sim_->Function(), 0x16);
    EXPECT_EQ(sim_->Range(), 3);
    EXPECT_FALSE(sim_->AutoRange());
    ASSERT_EQ(ostra_voltage(kPort, 0, 0), 0);
    EXPECT_EQ(sim_->Function(), 0x10);
    EXPECT_TRUE(sim_->AutoRange());

    Place(1, 3);
    ASSERT_EQ(ostra_temperature(kPort, 1, 1), 0);
    EXPECT_TRUE(sim_->Fahrenheit());
    EXPECT_EQ(sim_->Sensor(), 1);
    ASSERT_EQ(ostra_temperature(kPort, 1, 1), 0);  // already so: nothing toggled
    // The second call sends only its status, so the log holds one set-up's messages plus that
    // "35".
    EXPECT_EQ(sim_->Messages(), Lines({"35", "239", "23=", "35"}));
    EXPECT_EQ(ostra_degre, 1);
    EXPECT_EQ(ostra_sensorpt, 1);

    // The reference needs no status before it and is stored as sent.
    ASSERT_EQ(ostra_ref_ohm(kPort, 50), 0);
    EXPECT_EQ(sim_->RefOhm(), 50);
}

// Every set-up the driver decides on at any switch position of any type is one the
// instrument takes: the result is the rule's, never a refused message.
TEST_F(OstraExchangeTest, TheInstrumentAcceptsWhatTheRulesSend) {
    // Each op pairs a driver call with the ostra::Plan function for the same arguments. The sweep
    // checks the driver's result against the plan at every type and position, so a message the
    // instrument refuses would show up as 240 where the plan says 0.
    Connect();
    struct Op {
        const char* name;
        std::function<int(int)> run;
        std::function<ostra::Plan(const ostra::Status&)> plan;
    };
    std::vector<Op> ops;
    for (int mode = 0; mode < 3; ++mode) {
        for (int range = 0; range <= 6; ++range) {
            if (range <= 5)  // index 6 is no voltage range of the instrument
                ops.push_back({"voltage", [=](int p) { return ostra_voltage(p, mode, range); },
                           [=](const ostra::Status& s) { return ostra::PlanVoltage(s, mode, range); }});
            ops.push_back({"current", [=](int p) { return ostra_current(p, mode, range); },
                           [=](const ostra::Status& s) { return ostra::PlanCurrent(s, mode, range); }});
        }
        // Duty cycle and pulse width take only the coupling mode, so they are added once per mode.
        ops.push_back({"cycle", [=](int p) { return ostra_cycle(p, mode); },
                       [=](const ostra::Status& s) { return ostra::PlanCycle(s, mode); }});
        ops.push_back({"pulse", [=](int p) { return ostra_pulse_width(p, mode); },
                       [=](const ostra::Status& s) { return ostra::PlanPulseWidth(s, mode); }});
    }
    for (int range = 0; range <= 6; ++range) {
        ops.push_back({"resistance", [=](int p) { return ostra_resistance(p, range); },
                       [=](const ostra::Status& s) { return ostra::PlanResistance(s, range); }});
    }
    for (int range = 0; range <= 5; ++range) {
        ops.push_back({"capacitance", [=](int p) { return ostra_capacitance(p, range); },
                       [=](const ostra::Status& s) { return ostra::PlanCapacitance(s, range); }});
    }
    ops.push_back({"diode", [](int p) { return ostra_diode(p); }, [](const ostra::Status& s) { return ostra::PlanDiode(s); }});
    ops.push_back({"dB", [](int p) { return ostra_dB(p); }, [](const ostra::Status& s) { return ostra::PlanDb(s); }});
    ops.push_back({"power", [](int p) { return ostra_power(p); }, [](const ostra::Status& s) { return ostra::PlanPower(s); }});
    ops.push_back({"frequency", [](int p) { return ostra_frequency(p); },
                   [](const ostra::Status& s) { return ostra::PlanFrequency(s); }});
    // Every unit is combined with every sensor.
    for (int unit = 0; unit < 2; ++unit)
        for (int sensor = 0; sensor < 2; ++sensor)
            ops.push_back({"temperature", [=](int p) { return ostra_temperature(p, unit, sensor); },
                           [=](const ostra::Status& s) { return ostra::PlanTemperature(s, unit, sensor); }});

    int accepted = 0;
    for (int type : {0, 1, 2, 3, 14}) {
        for (int position = 0; position <= 14; ++position) {
            if (position == 7) continue;  // switched off
            for (const Op& op : ops) {
                // Placed anew before each op, so every plan starts from the starting state at that
                // switch position.
                Place(type, position);
                // This status fills the globals the plan reads; without it the plan would see the
                // values left by the previous op.
                ASSERT_EQ(ostra_status(kPort), 0);
                const ostra::Plan plan = op.plan(ostra::Status{.instrument = ostra_instrument,
                                                               .commut = ostra_commut,
                                                               .ctrlConfig = ostra_ctrl_config,
                                                               .sensorpt = ostra_sensorpt,
                                                               .degre = ostra_degre});
                // Cleared after the status so a failure prints only the op's own messages.
                sim_->ClearMessages();
                EXPECT_EQ(op.run(kPort), plan.result)
                    << op.name << " T" << type << " P" << position << ": " << Join(sim_->Messages());
                if (plan.result == 0) ++accepted;
            }
        }
    }
    // Guards against a sweep in which nearly everything is refused and so proves little.
    EXPECT_GT(accepted, 100);
}

TEST_F(OstraExchangeTest, ASetUpStopsAtTheFirstMessageNotAcknowledged) {
    Connect();
    SetSerialTimeScale(kFastTimeouts);
    Place(1, 3);
    // With the diode function on, the temperature set-up's first message is "20:", as in the
    // set-up table.
    sim_->SetFunction(0x0D);
    sim_->SetFault(OstraFault::NoAck);
    // With no ACK the set-up stops at "20:" with 240, so "239" and "23=" are never sent.
    EXPECT_EQ(ostra_temperature(kPort, 1, 1), 240);
    EXPECT_EQ(ostra_err, 240);
    EXPECT_EQ(sim_->Messages(), Lines({"35", "20:"}));

    // A message the instrument refuses (NAK) is a failed set-up too.
    Place(0, 6);
    // At position 6, "218" is answered with a NAK, and ostra_send gives 240 for it just as for an
    // absent ACK.
    EXPECT_EQ(ostra_send(kPort, "218\r", 4), 240);
    Place(0, 6);
    sim_->SetFault(OstraFault::NoAck);
    // "216" is sent and applied but not acknowledged, so the set-up stops before its second status
    // and range message.
    EXPECT_EQ(ostra_voltage(kPort, 2, 3), 240);
    EXPECT_EQ(sim_->Messages(), Lines({"35", "216"}));
    EXPECT_EQ(sim_->Function(), 0x16);  // applied, only the ACK was lost
}

// ---- readings -------------------------------------------------------------------------------

struct ReadingCase {
    const char* name;
    int type;
    int position;
    std::function<int()> setUp;  // nullptr: the position's own function
    double x;                    // the waveform's constant value
    double value;
    int unit;
    const char* smeasure;        // nullptr: not checked
};

TEST_F(OstraExchangeTest, ReadingsCarryValueAndUnitOfTheSetUp) {
    Connect();
    const int p = kPort;
    const std::string micro(1, kMicro);
    // These build the expected 8-character texts around the single micro byte.
    const std::string microFarad = std::string(" +1.500") + kMicro;
    const std::string microAmp = std::string("+200.00") + kMicro;
    // value is the reading decoded from the constant x. Millivolts turn x = 1.5 into 0.15 and
    // "+150.00m"; power is x squared over 600, so 3.0 gives 0.015; dB for x = 1 is
    // 10·log10(1000/600), about 2.22.
    const std::vector<ReadingCase> cases = {
        {"volts dc", 0, 6, nullptr, 1.5, 1.5, 2, "+1.5000 "},
        {"volts dc negative", 0, 6, nullptr, -2.5, -2.5, 2, "-2.5000 "},
        {"volts ac+dc", 1, 6, [p] { return ostra_voltage(p, 2, 0); }, 12.5, 12.5, 0, "+12.500 "},
        {"volts ac, four digits on type 0", 0, 4, nullptr, 1.5, 1.5, 1, " +1.500 "},
        {"volts ac, five digits on type 1", 1, 4, nullptr, 1.5, 1.5, 1, "+1.5000 "},
        {"volts range 4", 1, 6, [p] { return ostra_voltage(p, 0, 5); }, 1.5, 1.5, 2, "  + 1.5 "},
        {"millivolts dc", 1, 5, nullptr, 1.5, 0.15, 3, "+150.00m"},
        {"millivolts ac+dc", 1, 5, [p] { return ostra_voltage(p, 2, 1); }, 1.5, 0.15, 4, "+150.00m"},
        {"milliamperes dc auto", 1, 8, nullptr, 1.5, 0.015, 12, "+15.000m"},
        {"milliamperes ac", 1, 8, [p] { return ostra_current(p, 1, 0); }, 1.5, 0.015, 10, nullptr},
        {"milliamperes ac+dc", 1, 12, [p] { return ostra_current(p, 2, 4); }, 1.5, 0.015, 11, " +15.00m"},
        {"microamperes", 1, 13, nullptr, 0.02, 0.0002, 12, microAmp.c_str()},
        {"amperes dc", 1, 9, nullptr, 1.5, 1.5, 9, " +1.500 "},
        {"amperes ac", 1, 9, [p] { return ostra_current(p, 1, 5); }, 1.5, 1.5, 7, nullptr},
        {"amperes ac+dc", 1, 9, [p] { return ostra_current(p, 2, 5); }, 1.5, 1.5, 8, nullptr},
        {"resistance", 0, 0, nullptr, 1.5, 1500, 17, "+1.5000k"},
        {"resistance range 5", 0, 0, [p] { return ostra_resistance(p, 5); }, 1.5, 1500, 17, "+0.0015M"},
        {"capacitance", 0, 1, nullptr, 1.5, 1.5e-6, 20, microFarad.c_str()},
        {"diode", 0, 1, [p] { return ostra_diode(p); }, 1.5, 0.9, 5, "+0.9000 "},
        {"continuity", 0, 2, nullptr, 0.1, 100, 17, "+100.00 "},
        {"temperature degC", 1, 3, nullptr, 1.0, 25.0, 18, "  +25.0 "},
        {"temperature degF", 1, 3, [p] { return ostra_temperature(p, 1, 0); }, 1.0, 77.0, 19, "  +77.0 "},
        {"dB", 1, 4, [p] { return ostra_dB(p); }, 1.0, 10 * std::log10(1.0 / 600 * 1e3), 13, "  +2.22 "},
        {"power", 2, 6, [p] { return ostra_power(p); }, 3.0, 9.0 / 600, 6, "+0.0150 "},
        {"frequency", 14, 14, nullptr, 1.5, 1500, 14, "+1.5000k"},
        {"duty cycle", 2, 5, [p] { return ostra_cycle(p, 0); }, 1.5, 75, 15, " +75.00 "},
        {"pulse width", 2, 9, [p] { return ostra_pulse_width(p, 0); }, 1.5, 1.5e-3, 16, "+1.5000m"},
    };
    for (const auto& c : cases) {
        Place(c.type, c.position);
        Constant(c.x);
        if (c.setUp) {
            // A set-up that fails stops the test, since the reading would then check the wrong
            // function.
            ASSERT_EQ(c.setUp(), 0) << c.name;
        }
        // Sentinels that no expected value uses, so a read that leaves them untouched fails.
        double value = -99;
        int unit = -1;
        EXPECT_EQ(Read(value, unit), 0) << c.name;
        // A relative tolerance of 0.1 % plus 1e-12 absolute; for 1.5e-6 F that is about 1.5e-9.
        EXPECT_NEAR(value, c.value, std::abs(c.value) * 1e-3 + 1e-12) << c.name << " " << ostra_smeasure;
        EXPECT_EQ(unit, c.unit) << c.name;
        EXPECT_EQ(ostra_unit, c.unit) << c.name;
        // The returned value is also kept in ostra_dmeasure, just as the unit is kept in
        // ostra_unit.
        EXPECT_DOUBLE_EQ(ostra_dmeasure, value) << c.name;
        if (c.smeasure) {
            EXPECT_EQ(ostra_smeasure, c.smeasure) << c.name;
        }
        // The displayed text is 8 characters in every case, including those whose text is not
        // checked.
        EXPECT_EQ(ostra_smeasure.size(), 8u) << c.name;
    }
}

TEST_F(OstraExchangeTest, OverRangeBySign) {
    Connect();
    Place(0, 6);
    Constant(1.0);
    double value = 0;
    int unit = 0;
    // The sign of the over-range chooses the code: positive gives 303 with 'X' at index 6,
    // negative gives 305 with a leading '-'. The unit is still decoded.
    sim_->SetOverRange(1);
    EXPECT_EQ(Read(value, unit), 303);
    EXPECT_EQ(ostra_err, 303);
    EXPECT_EQ(unit, 2);
    EXPECT_EQ(ostra_smeasure[6], 'X');
    sim_->SetOverRange(-1);
    EXPECT_EQ(Read(value, unit), 305);
    EXPECT_EQ(ostra_smeasure[0], '-');
    sim_->SetOverRange(0);
    EXPECT_EQ(Read(value, unit), 0);

    // Beyond a fixed range: position 10 is 5 mA, 0.01 x = 10 mA.
    Place(0, 10);
    // 10 mA past the 5 mA range gives the same codes without any simulated over-range.
    EXPECT_EQ(Read(value, unit), 303);
    EXPECT_EQ(unit, 12);
    Constant(-1.0);
    EXPECT_EQ(Read(value, unit), 305);
}

// No set-up happens between steps: each reading's unit follows the switch position alone, so 0
// reads as 17 and 8 as 12.
TEST_F(OstraExchangeTest, TurningTheSwitchChangesTheUnitOfLaterReadings) {
    Connect();
    Place(0, 6);
    Constant(1.0);
    struct Step {
        int position;
        int unit;
    };
    const std::vector<Step> steps = {{6, 2}, {0, 17}, {8, 12}, {9, 9}, {4, 1}, {1, 20}, {5, 3}, {6, 2}};
    for (const auto& s : steps) {
        sim_->SetPosition(s.position);
        double value = 0;
        int unit = -1;
        EXPECT_EQ(Read(value, unit), 0) << s.position;
        EXPECT_EQ(unit, s.unit) << s.position;
        EXPECT_EQ(ostra_unit, s.unit) << s.position;
    }
}

// A second thread flips the switch between 0 and 6 during 200 readings. Each reading must belong
// wholly to one position, unit 2 with 1.0 or unit 17 with 1000, never the value of one with the
// unit of the other.
TEST_F(OstraExchangeTest, TheSwitchTurnedWhileReadingGivesWholeReadings) {
    Connect();
    Place(0, 6);
    Constant(1.0);
    // The atomic flag ends the turner's loop, and the thread is joined before the lambda's
    // references go out of scope.
    std::atomic<bool> done{false};
    std::thread turner([&] {
        for (int i = 0; !done; ++i) {
            sim_->SetPosition(i % 2 == 0 ? 0 : 6);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 200; ++i) {
        double value = 0;
        int unit = -1;
        ASSERT_EQ(Read(value, unit), 0) << i;
        EXPECT_TRUE(unit == 2 || unit == 17) << unit;
        EXPECT_DOUBLE_EQ(value, unit == 2 ? 1.0 : 1000.0);
    }
    done = true;
    turner.join();
}

// Position 7 is off and the instrument answers nothing, so every exchange times out with 240 and a
// read returns -1. Turning to 6 makes the next status succeed.
TEST_F(OstraExchangeTest, SwitchedOffTheInstrumentIsSilent) {
    Connect();
    SetSerialTimeScale(kFastTimeouts);
    Place(0, 7);
    EXPECT_EQ(ostra_status(kPort), 240);
    EXPECT_EQ(ostra_voltage(kPort, 0, 0), 240);
    EXPECT_EQ(ostra_ref_ohm(kPort, 600), 240);
    double value = 0;
    int unit = 0;
    EXPECT_EQ(Read(value, unit), -1);
    sim_->SetPosition(6);
    EXPECT_EQ(ostra_status(kPort), 0);
}

// ---- faults ---------------------------------------------------------------------------------

TEST_F(OstraExchangeTest, NakFirstGives306AndNothingMoreIsRead) {
    Connect();
    Place(0, 6);
    sim_->SetFault(OstraFault::NakThenReply);
    // Byte counts of the status and reading texts plus their CR, which stay queued after the NAK.
    const int statusBytes = static_cast<int>(sim_->StatusText().size()) + 1;
    const int readingBytes = static_cast<int>(sim_->ReadingText().size()) + 1;
    // Sentinel: a failed status must not decode into ostra_commut.
    ostra_commut = -5;
    EXPECT_EQ(ostra_status(kPort), 306);
    EXPECT_EQ(ostra_err, 306);
    // Only the NAK byte is read before 306 is returned.
    EXPECT_EQ(rscnt, 1);
    EXPECT_EQ(ostra_commut, -5);  // no status decoded
    EXPECT_EQ(Port().WaitForInQ(statusBytes), statusBytes);

    double value = 7;
    int unit = 7;
    EXPECT_EQ(Read(value, unit), -1);  // the request flushes what was left
    EXPECT_EQ(ostra_err, 306);
    // value and unit keep their sentinels on a failed read.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(unit, 7);
    EXPECT_EQ(Port().WaitForInQ(readingBytes), readingBytes);

    sim_->ClearFaults();
    // The status request flushes the queued reading first, so a clean status decodes position 6.
    EXPECT_EQ(ostra_status(kPort), 0);
    EXPECT_EQ(ostra_commut, 6);
}

struct FaultCase {
    const char* name;
    OstraFault fault;
    int status;   // ostra_status
    int reading;  // ostra_data
    int readingErr;
    int setUp;    // ostra_voltage (2, 3) at position 6: a coupling message, then a range
    int refOhm;   // ostra_ref_ohm, no status
};

// Each case first takes a good status with battery 1234 and a good reading. It then injects the
// fault with battery 4321 and checks the status, the reading, a two-message set-up and the
// reference. No ACK fails only the set-up and the reference, which wait for an ACK; non-digits let
// the status succeed but keep the old battery and fail the reading.
TEST_F(OstraExchangeTest, EveryInjectedFaultGivesItsCode) {
    Connect();
    SetSerialTimeScale(kFastTimeouts);
    const std::vector<FaultCase> cases = {
        {"silence", OstraFault::Silence, 240, -1, 240, 240, 240},
        {"NAK", OstraFault::Nak, 306, -1, 306, 306, 240},
        {"NAK then reply", OstraFault::NakThenReply, 306, -1, 306, 306, 240},
        {"no ACK", OstraFault::NoAck, 0, 0, 0, 240, 240},
        {"garbage", OstraFault::Garbage, 240, -1, 240, 240, 240},
        {"3-character status", OstraFault::ShortStatus, 240, 0, 0, 240, 0},
        {"200-byte reply", OstraFault::Oversize, 240, -1, 240, 240, 0},
        {"non-digits", OstraFault::NonDigits, 0, -1, 240, 0, 0},
    };
    for (const auto& c : cases) {
        Place(0, 6);
        sim_->SetBattery(1234);
        sim_->SetFault(OstraFault::None);
        ASSERT_EQ(ostra_status(kPort), 0) << c.name;
        ASSERT_EQ(ostra_sbat, 1234) << c.name;
        Constant(1.25);
        double value = 0;
        int unit = 0;
        ASSERT_EQ(Read(value, unit), 0) << c.name;
        const std::string smeasure = ostra_smeasure;

        sim_->SetBattery(4321);
        sim_->SetFault(c.fault);
        // Sentinel value; only a status that returns 0 may overwrite it with 6.
        ostra_commut = -5;
        EXPECT_EQ(ostra_status(kPort), c.status) << c.name;
        EXPECT_EQ(ostra_err, c.status) << c.name;
        // A status that failed leaves the last good one; the battery value stays when its
        // digits are not digits.
        EXPECT_EQ(ostra_commut, c.status == 0 ? 6 : -5) << c.name;
        if (c.fault == OstraFault::NonDigits) {
            EXPECT_EQ(ostra_sbat, 1234);
        }

        Constant(2.5);
        value = 0;
        unit = 0;
        EXPECT_EQ(Read(value, unit), c.reading) << c.name;
        EXPECT_EQ(ostra_err, c.readingErr) << c.name;
        // A failed read leaves value at 0 and ostra_smeasure holding the last good text; a
        // successful one yields the new 2.5.
        if (c.reading < 0) {
            EXPECT_EQ(value, 0) << c.name;
            EXPECT_EQ(ostra_smeasure, smeasure) << c.name;  // the last good reading stays
        } else {
            EXPECT_DOUBLE_EQ(value, 2.5) << c.name;
        }

        // Place clears the fault, so it is set again for the set-up and the reference.
        Place(0, 6);
        sim_->SetFault(c.fault);
        EXPECT_EQ(ostra_voltage(kPort, 2, 3), c.setUp) << c.name << ": " << Join(sim_->Messages());
        EXPECT_EQ(ostra_ref_ohm(kPort, 600), c.refOhm) << c.name;
        sim_->ClearFaults();
    }
}

TEST_F(OstraExchangeTest, FaultsForAFewRepliesOnly) {
    Connect();
    SetSerialTimeScale(kFastTimeouts);
    Place(0, 6);
    // The count limits the fault to that many replies: two silent statuses, then a normal one.
    // Below, one NAK'd reading is followed by a normal one.
    sim_->SetFault(OstraFault::Silence, 2);
    EXPECT_EQ(ostra_status(kPort), 240);
    EXPECT_EQ(ostra_status(kPort), 240);
    EXPECT_EQ(ostra_status(kPort), 0);
    double value = 0;
    int unit = 0;
    sim_->SetFault(OstraFault::Nak, 1);
    EXPECT_EQ(Read(value, unit), -1);
    EXPECT_EQ(Read(value, unit), 0);
}

TEST_F(OstraExchangeTest, AnUnpluggedInstrumentFailsEveryExchange) {
    Connect();
    SetSerialTimeScale(kFastTimeouts);
    // Once the instrument is unplugged every exchange gives 240 and a read gives -1; closing still
    // succeeds, but a new init fails.
    Port().Unplug();
    EXPECT_EQ(ostra_status(kPort), 240);
    double value = 0;
    int unit = 0;
    EXPECT_EQ(ostra_write_data(kPort, "30\r", 3), 240);
    EXPECT_EQ(ostra_data(kPort, value, unit), -1);
    EXPECT_EQ(ostra_err, 240);
    EXPECT_EQ(ostra_voltage(kPort, 0, 0), 240);
    EXPECT_EQ(ostra_ref_ohm(kPort, 600), 240);
    EXPECT_EQ(ostra_close(kPort), 0);
    EXPECT_NE(ostra_init(kPort), 0);
}

TEST_F(OstraExchangeTest, APortNotOpenFailsEveryExchange) {
    // With the port closed, every driver call reports 240, ostra_read_data included.
    CloseCom(kPort);
    double value = 0;
    int unit = 0;
    EXPECT_EQ(ostra_write_data(kPort, "30\r", 3), 240);
    EXPECT_EQ(ostra_status(kPort), 240);
    EXPECT_EQ(ostra_data(kPort, value, unit), -1);
    EXPECT_EQ(ostra_send(kPort, "218\r", 4), 240);
    EXPECT_EQ(ostra_voltage(kPort, 0, 0), 240);
    char buffer[4] = {};
    EXPECT_EQ(ostra_read_data(kPort, buffer, 4, '\r'), 240);
}

// ---- scripted replies of every shape ----------------------------------------------------------

class OstraScriptedTest : public test::SimPortTest<ScriptedInstrument> {
protected:
    // The fixture's serial option applies kFastTimeouts from the start, because every scripted
    // case may end in a time-out.
    OstraScriptedTest() : SimPortTest(kPort, {.serial = kFastTimeouts}) {}
    void SetUp() override {
        SimPortTest::SetUp();
        ASSERT_EQ(Port().Open(2400, 0.5), 0);
    }
};

// rscnt counts the characters taken before the CR. Nine or more make a status, while 3 or 8 are
// refused with 240. The read stops at 15, so 15 or 200 characters fail. A NAK first gives 306
// after one byte, while an ACK alone gives 240.
TEST_F(OstraScriptedTest, StatusReplies) {
    struct Case {
        const char* name;
        std::string reply;
        int result;
        int rscnt;
    };
    const std::string nak(1, ostra::kNak);
    const std::vector<Case> cases = {
        {"version 1", "06100000004567\r", 0, 14},
        {"version 0", "0610000000\r", 0, 10},
        {"9 characters", "061000000\r", 0, 9},
        {"empty line", "\r", 240, 0},                 // nothing more comes: time-out
        {"nothing", "", 240, 0},
        {"3 characters", "061\r", 240, 3},
        {"8 characters", "06100000\r", 240, 8},
        {"15 without CR", std::string(15, '0') + "\r", 240, 15},
        {"200 bytes", std::string(200, '0') + "\r", 240, 15},
        {"no CR", "0610000000", 240, 10},
        {"NAK first", nak + "0610000000\r", 306, 1},
        {"NAK alone", nak, 306, 1},
        {"ACK", std::string(1, ostra::kAck), 240, 1},
    };
    for (const auto& c : cases) {
        sim_->Script({c.reply});
        ostra_commut = -5;
        EXPECT_EQ(ostra_status(kPort), c.result) << c.name;
        EXPECT_EQ(rscnt, c.rscnt) << c.name;
        // Only a status that returns 0 writes ostra_commut.
        EXPECT_EQ(ostra_commut, c.result == 0 ? 6 : -5) << c.name;
    }
}

TEST_F(OstraScriptedTest, ReadingReplies) {
    struct Case {
        const char* name;
        std::string reply;
        int result;  // ostra_data
        int err;
        double value;
        int unit;
    };
    const std::string nak(1, ostra::kNak);
    // Replies are 12 characters, seven of digits and five of unit text. ostra_data returns -1 for
    // any bad shape and leaves the reason in ostra_err, 306 after a NAK. An over-range 'X' is
    // still decoded, as -4.999 V dc, but returns 305.
    const std::vector<Case> cases = {
        {"dc volts", " 1.2345 Vdc \r", 0, 0, 1.2345, 2},
        {"micro amperes", "-499.99uAac+\r", 0, 0, -499.99e-6, 11},
        {"over range", "-4.999X Vdc \r", 305, 305, -4.999, 2},
        {"empty line", "\r", -1, 240, 0, 0},
        {"nothing", "", -1, 240, 0, 0},
        {"too short", " 1.23\r", -1, 240, 0, 0},
        {"200 bytes", std::string(200, '1') + "\r", -1, 240, 0, 0},
        {"garbage", "ABCDEFGHIJKL\r", -1, 240, 0, 0},
        {"letters among the digits", " 1.2A45 Vdc \r", -1, 240, 0, 0},
        {"no CR", " 1.2345 Vdc ", -1, 240, 0, 0},
        {"NAK first", nak + " 1.2345 Vdc \r", -1, 306, 0, 0},
    };
    for (const auto& c : cases) {
        sim_->Script({c.reply});
        // Reset so that a stale unit cannot pass the check.
        ostra_unit = 0;
        double value = 0;
        int unit = 0;
        EXPECT_EQ(ostra_write_data(kPort, "30\r", 3), 0) << c.name;
        // After a write, rscnt holds the bytes written, 3 for "30\r".
        EXPECT_EQ(rscnt, 3);
        EXPECT_EQ(ostra_data(kPort, value, unit), c.result) << c.name;
        EXPECT_EQ(ostra_err, c.err) << c.name;
        EXPECT_NEAR(value, c.value, 1e-12) << c.name;
        EXPECT_EQ(unit, c.unit) << c.name;
    }
}

TEST_F(OstraScriptedTest, ReadDataStopsAtTheMaximum) {
    sim_->Script({std::string(20, 'a') + "\r"});
    ASSERT_EQ(ostra_write_data(kPort, "30\r", 3), 0);
    char buffer[16] = {};
    // A full buffer ends the read with 0 even though no terminator was seen: 16 of the 20 'a' are
    // taken, and the other 4 plus the CR stay queued.
    EXPECT_EQ(ostra_read_data(kPort, buffer, 16, '\r'), 0);
    EXPECT_EQ(rscnt, 16);
    EXPECT_EQ(std::string(buffer, 16), std::string(16, 'a'));
    EXPECT_EQ(Port().WaitForInQ(5), 5);  // the rest stays queued until the next flush

    // A NAK: one byte read, nothing behind it.
    sim_->Script({std::string(1, ostra::kNak) + "abc\r"});
    ASSERT_EQ(ostra_write_data(kPort, "30\r", 3), 0);
    // Returns 306 right after the NAK byte, leaving "abc\r" queued.
    EXPECT_EQ(ostra_read_data(kPort, buffer, 16, '\r'), 306);
    EXPECT_EQ(rscnt, 1);
    EXPECT_EQ(Port().WaitForInQ(4), 4);

    // Nonsense arguments read nothing.
    EXPECT_EQ(ostra_read_data(kPort, nullptr, 16, '\r'), 240);
    EXPECT_EQ(ostra_read_data(kPort, buffer, 0, '\r'), 240);
    EXPECT_EQ(Port().WaitForInQ(4), 4);
}

TEST_F(OstraScriptedTest, SendNeedsAnAck) {
    struct Case {
        const char* name;
        std::string reply;
        int result;
    };
    // The first byte of the reply decides. An ACK gives 0 whatever follows; a NAK, any other byte,
    // silence or a long reply gives 240. rscnt is 4 in all cases, the length of "218\r".
    const std::vector<Case> cases = {
        {"ACK", std::string(1, ostra::kAck), 0},
        {"ACK and more", std::string(1, ostra::kAck) + "xyz\r", 0},
        {"NAK", std::string(1, ostra::kNak), 240},
        {"other byte", "0", 240},
        {"nothing", "", 240},
        {"200 bytes", std::string(200, '#') + "\r", 240},
    };
    for (const auto& c : cases) {
        sim_->Script({c.reply});
        EXPECT_EQ(ostra_send(kPort, "218\r", 4), c.result) << c.name;
        EXPECT_EQ(ostra_err, c.result) << c.name;
        EXPECT_EQ(rscnt, 4) << c.name;
    }
}

TEST_F(OstraScriptedTest, WriteNeverReadsPastTheText) {
    sim_->Script({});
    EXPECT_EQ(ostra_write_data(kPort, "30\r", 3), 0);
    EXPECT_EQ(rscnt, 3);
    // The length is capped by the text: 100 still writes only the 3 bytes of "30\r", and a
    // negative length writes nothing yet returns 0.
    EXPECT_EQ(ostra_write_data(kPort, "30\r", 100), 0);
    EXPECT_EQ(rscnt, 3);
    EXPECT_EQ(ostra_write_data(kPort, "30\r", -4), 0);
    EXPECT_EQ(rscnt, 0);
}

}  // namespace
}  // namespace kelta
