#pragma once
// The dialogs that set the channels up: communication (family and port of each channel),
// measurement (type, range, mode, reference resistance) and entry factor, with their chaining
// into Run and Import MEM.
#include <string>

namespace kelta {

// The device a serial port number means here and whether it may be opened ("/dev/ttyUSB0: no
// such device"), as the communication dialog shows it beside the number; "" for a number
// that names no device.
std::string DeviceText(int port);

// Setup-menu commands: fill and show each dialog.
void OpenCommunication();
void OpenMeasurement();
void OpenFactor();

int Config_communication(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Config_mesure(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int Config_facteur(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);

void Traduc_communication();
void Traduc_typedemesure();
void Traduc_sonde();

void RegisterSetupDialogCallbacks();

// The open dialogs' panels, 0 when closed.
int CommunicationPanel();
int MeasurementPanel();
int FactorPanel();

}  // namespace kelta
