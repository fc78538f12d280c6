#pragma once
// Texts of times and values in readouts and on the time axis.
#include <string>

namespace kelta {

// Seconds of tick x for the cursors' readouts (the reading intervals decide the length of a
// tick; the manual interval counts one second per reading).
long long TickSeconds(double x);

// A time: the elapsed form "<prefix>Nd HH:MM:SS" (N days, d = the word for day) when times are
// relative or duration is set, else the date form "<prefix>DD-MM-YY HH:MM:SS" counted from
// the start of the recording.
std::string Format_Seconde(const std::string& prefix, long long seconds, bool duration);
// The date form alone: "<prefix>DD-MM-YY HH:MM:SS" for the instant seconds after the start of
// the recording (months and leap years counted from the start date).
std::string Format_Date(const std::string& prefix, long long seconds);
// A value with an SI prefix: "<prefix>" + the number in 7 characters + " " + prefix letter +
// unit ("Y = " " 12.300 mV").
std::string Format_Mesure(const std::string& unit, const std::string& prefix, double v);

}  // namespace kelta
