#pragma once
// The instrument layer: connect, set up and read the instrument of a channel whatever its
// family, mapping the drivers' results to message numbers, replacing over-range readings by
// the range's full scale and applying the channel's entry factor.
#include <array>
#include <functional>
#include <string>

#include "acquisition/records.h"
#include "protocol/prefix.h"
#include "protocol/results.h"

namespace kelta {

// Measurement code of each reading of a coded-message channel.
extern std::array<int, kChannels> readingUnit;

// Connects and identifies the instrument of channel ch; returns a message number (0 success,
// 19, 20, 21 or 25). May rewrite Mesure[ch].port (USB discovery). Leaves the port open.
int Init_DMM(int port, int family, int ch);
// Sends the channel's set-up to its instrument and sets Mesure[ch].measCode; returns 0, 6,
// 22 or 27. Turns the busy cursor off before returning.
int Config_DMM(int ch);
// Takes one reading: stores it at point[ch][Acq.nbPoints] and writes its 11-character display
// text; returns 0, 20 (no valid reply after three attempts: the recording is stopped and the
// configuration invalidated) or 6 (rotary switch turned).
int Meas_DMM(int ch, std::string& text);
// Value stored for an over-range reading (result 303 or 305) of channel ch.
double Max_gamme(int ch, int result);
// Sends the reading request of channel ch's instrument where its family reads the reply of a
// request sent ahead (every request of a tick goes out before the first reading); returns 0 or
// the driver's result.
int Request_DMM(int ch);
// Closes the link of channel ch's instrument; returns the driver's result.
int Close_DMM(int ch);

// Called when a channel's instrument is lost (no reading after three attempts, or a turned
// switch): the layer above installs what ends the recording. The layer then invalidates the
// configuration (Acq.configState 0).
void SetInstrumentLostHook(std::function<void()> hook);

// The entry factor of channel record m applied to v; result becomes 305 when v lies outside
// the function's domain (logarithm of v <= 0, square root below -c).
double ApplyEntryFactor(const ChannelRecord& m, double v, int& result);
// The 11-character display text of a value after the entry factor: seven characters of number,
// the prefix letter, three blanks ("+2.5000k   ").
std::string EntryFactorText(double v);
// Measurement code of a set-up (quantity and unit of its readings).
int MeasCodeOf(int measType, int range, int mode);

// Message number of a connection result, and of a set-up result.
int InitResultMessage(int result);
int ConfigResultMessage(int result);

}  // namespace kelta
