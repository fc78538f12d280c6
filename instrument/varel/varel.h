#pragma once
// Driver of the varel family: line-oriented text commands ended by CR. Every operation takes
// the port number as stored in the channel record and returns 0 or a negative serial error
// unless stated otherwise (-1: no or wrong identification reply; -10: refused argument
// combination, nothing sent; 303 / 305: reading over range).
#include <string>

#include "instrument/import_sink.h"

namespace kelta {

// The 8-character fields of the family's last reading: main, second and third value.
extern std::string varel_smeasure1, varel_smeasure2, varel_smeasure3;

// Text the identification reply must contain (kelta.conf key varelIdentPrefix).
std::string VarelIdentPrefix();

int varel_init(int port, long speed, int identify, int reset);
int varel_voltage(int port, int coupling, int range, int secondary);
int varel_current(int port, int coupling, int range, int secondary);
int varel_frequency(int port, int range, int threshold, int secondary);
int varel_resistance(int port, int kind, int range);
int varel_capacitance(int port, int range);
int varel_temperature(int port, int unit, int sensor);
int varel_ref_ohm(int port, int flag, long ohms);
int varel_rejection(int port, int value);
int varel_filter(int port, int value);
int varel_input_impedance(int port, int index);
int varel_date_time(int port, int day, int month, int year, int hour, int minute, int second);
int varel_beep_contrast(int port, int beep, double contrast);
int varel_set_print(int port, int on, double rate);
int varel_set_math(int port, int on, int source, int range, double a, double b, double c, const std::string& unit);
int varel_set_store(int port, int on, double rate, int points);
int varel_clear_store(int port);
// The catalogue reply (recordings separated by LF) into reply.
int varel_catalog_store(int port, std::string& reply);
// Reads recording index of Store (count records) into the sink: its one or three values per
// record (channels 0..2), one data-list row per record, and the progress.
int varel_mem_store(int port, int index, int count, const ImportSink& sink);
int varel_measure(int port, double& value1, double& value2, double& value3);
int varel_error(int port, std::string& reply);
int varel_close(int port);

}  // namespace kelta
