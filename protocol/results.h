#pragma once
// Results of the instrument drivers, shared by the three families and the instrument layer
// that turns them into message numbers. 0 is success; negative values below -1 other than
// these are the serial link's errors.

namespace kelta {

inline constexpr int kResultOk = 0;
inline constexpr int kResultNoReply = -1;        // no reply, a reply of the wrong form, wrong identification
inline constexpr int kResultRefused = -10;       // refused argument combination: nothing was sent
inline constexpr int kResultBadChecksum = -25;   // a reply with a wrong LRC (or a blank in it)
inline constexpr int kResultCloseFailed = 221;
inline constexpr int kResultTransferFailed = 240;// transfer failed, no acknowledgement, reply of the wrong shape
inline constexpr int kResultNotAvailable = 300;  // the instrument lacks the function
inline constexpr int kResultSwitchMoved = 301;   // the rotary switch does not allow it / was turned
inline constexpr int kResultOverRange = 303;     // a reading over range, positive
inline constexpr int kResultUnderRange = 305;    // a reading over range, negative
inline constexpr int kResultNak = 306;           // the instrument answered NAK

}  // namespace kelta
