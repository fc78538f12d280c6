#pragma once
// The instrument layer: connect, set up and read the instrument of a channel whatever its
// family, mapping the drivers' results to message numbers, replacing over-range readings by
// the range's full scale and applying the channel's entry factor.
#include <array>
#include <string>

#include "acquisition/records.h"
#include "instrument/prefix.h"

namespace kelta {

// Family codes of Mesure.family.
inline constexpr int kFamilyVarel = 100;
inline constexpr int kFamilyQuiro = 200;

// Driver results with a meaning of their own.
inline constexpr int kResultNoReply = -1;
inline constexpr int kResultBadChecksum = -25;
inline constexpr int kResultTransferFailed = 240;
inline constexpr int kResultNotAvailable = 300;
inline constexpr int kResultSwitchMoved = 301;
inline constexpr int kResultOverRange = 303;
inline constexpr int kResultUnderRange = 305;
inline constexpr int kResultNak = 306;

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
