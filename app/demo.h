#pragma once
// The demo: simulated instruments inside the program (quiro on CH1 and CH4, varel on CH2,
// ostra on CH3), in a program directory of its own, connected and set up so that Run records
// at once.
#include <string>

namespace kelta {

// Writes the demo's settings file into home (an English, configured four-channel set-up).
bool WriteDemoSettings(const std::string& home);
// Starts the simulators, maps ports 1 to 4 to them, connects and sets up every channel and
// rebuilds the channel windows. Returns the number of channels that answered.
int StartDemoInstruments();
// Stops the simulators.
void StopDemoInstruments();

}  // namespace kelta
