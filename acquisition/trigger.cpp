// Placeholder until the dialogs land.
#include "acquisition/trigger.h"
namespace kelta {
void OpenTrigger() {}
void RegisterTriggerCallbacks() {}
}  // namespace kelta
