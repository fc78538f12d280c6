// Placeholder until the dialogs land.
#include "acquisition/recording_dialogs.h"
namespace kelta {
void OpenSorting() {}
void OpenAlarm() {}
void OpenInterval() {}
void OpenScales() {}
void RegisterRecordingDialogCallbacks() {}
}  // namespace kelta
