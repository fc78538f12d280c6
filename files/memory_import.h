#pragma once
// The memory import as the user sees it: the Import MEM command and its dialog listing the
// recordings in channel 0's instrument, the recording state prepared around the transfer, and
// the progress popup, rows and curves of the transfer itself.

namespace kelta {

// Gives the instrument layer's memory transfer its screen side and registers the import
// dialog's callback. Start-up.
void InstallImportScreen();

// File > Import MEM. Without a communication set-up the Communication dialog opens first and
// its OK gives the command again; an instrument family that keeps no recordings gets
// message 13; otherwise the dialog opens with the instrument's catalogue as its list.
void ImportCommand();
// Labels the import dialog in the current language (title, column titles, Quit).
void Traduc_importer();
// Callback of the dialog's import and Quit buttons (commit only).
int Importer(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

// The channel use of a memory recording of quantity code type, by the family of channel 0:
// fromFile of the four channels; a quiro recording also sets measType and range of channel 0
// and measType 100 (a memory quantity) on its secondary channels.
void SetImportedChannels(int family, int type);

// The import dialog's panel, 0 when it is not open.
int ImportPanel();

}  // namespace kelta
