#pragma once
// Driver of the quiro family: 16-bit registers read and written with Modbus ASCII frames.
// Every operation takes the plain port number (the channel's port modulo 1000).
//
// Results: 0 success; -1 no reply / reply of the wrong form / model not accepted; -25 reply
// with a wrong LRC or a blank in it; another negative value: the serial error; 303 / 305 a
// reading over range (positive / negative).
#include <string>

#include "acquisition/records.h"
#include "instrument/import_sink.h"

namespace kelta {

// Model code read at identification, and the last decoded reading text (sign, 6 characters
// of number, prefix letter; or the over-range text).
extern int modelQuiro;
extern std::string quiro_smeasure;

// The three accepted model codes: kelta.conf key quiroModelFirst (first of three consecutive
// codes).
int QuiroFirstModelCode();

int DialogModbus(int port, int function, int reg, int count, const std::string& data, std::string& reply);
int quiro_write_modbus(int port, int reg, int count);
int quiro_read_measure(int port, double& value);
int quiro_init(int port, long speed, int flag1, int flag2);
int quiro_voltage(int port, int mode, int range, int secondary);
int quiro_current(int port, int mode, int range, int secondary);
int quiro_frequency(int port, int range, int threshold, int mode);
int quiro_resistance(int port, int kind, int range);
int quiro_capacitance(int port, int range);
int quiro_temperature(int port, int unit, int sensor);
int quiro_ref_ohm(int port, int flag, long ohms);
int quiro_catalog_store(int port);
// Reads recording index of Store (count samples expected; the instrument's count wins, and
// sets Acq.nbPoints) into the sink: each value with its channel (channel 0, then the channels
// loaded from the record), one data-list row per sample, and the progress.
int quiro_mem_store(int port, int index, int count, const ImportSink& sink);
// Decodes a memory record (8 hexadecimal characters) into quiro_smeasure and value; an
// over-range record gives the full scale of channel's set-up.
int DecodeMesure(const std::string& record, double& value, int channel);
// Value stored for an over-range reading of a channel with set-up m (result 303 or 305), from
// quiro_smeasure.
double QuiroFullScale(const ChannelRecord& m, int result);
void FormatDate01011970(long long seconds, int& year, int& month, int& day, int& hour, int& minute, int& second);
void ConversionDate01011970(long long& seconds, int year, int month, int day, int hour, int minute, int second);
int quiro_measure(int port, double& value);
int quiro_close(int port);

}  // namespace kelta
