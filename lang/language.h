#pragma once
// Applies the current language (langue) to the menu bar and the data window, and calls the
// listeners that the layers above installed for what they show (the toolbar, open dialogs).
#include <functional>
#include <string>

namespace kelta {

void Changement_langue();
// Installs owner's listener of every language change (replacing its earlier one; nullptr
// removes it). Listeners run in the order their owners first installed one.
void SetLanguageListener(const std::string& owner, std::function<void()> listener);

}  // namespace kelta
