// Placeholder until the dialogs land.
#include "acquisition/setup_dialogs.h"
namespace kelta {
void OpenCommunication() {}
void OpenMeasurement() {}
void OpenFactor() {}
void RegisterSetupDialogCallbacks() {}
}  // namespace kelta
