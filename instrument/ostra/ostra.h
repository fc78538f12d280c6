#pragma once
// Driver of the ostra family: short coded messages at 2400 baud, acknowledged with ACK, with a
// status text that tells the rotary switch position, the instrument type and the function.
// Every operation leaves its result in ostra_err and returns it: 0 success; 240 transfer
// failed or not acknowledged; 306 NAK; 300 function not available on this instrument type;
// 301 switch position does not allow it; 303 / 305 reading over range; 221 close failed; a
// negative serial error when the port could not be opened.
#include <string>

namespace kelta {

extern int ostra_err;
extern int rscnt;  // bytes written or received by the last transfer

// Status globals, refreshed by ostra_status.
extern int ostra_instrument, ostra_commut, ostra_ctrl_config, ostra_range;
extern int ostra_lrhd, ostra_mem, ostra_surv, ostra_rel;
extern int ostra_ranging, ostra_type, ostra_zoom;
extern int ostra_Ze, ostra_reject, ostra_sensorpt, ostra_degre;
extern int ostra_resol, ostra_fuse1, ostra_fuse2, ostra_batt;
extern int ostra_version, ostra_sbat;

// Reading globals, refreshed by ostra_decode.
extern std::string ostra_smeasure;  // the displayed value in 8 characters
extern double ostra_dmeasure;       // the value in base units
extern int ostra_unit;              // measurement code of the reading
extern double ostra_coef;           // prefix multiplier

int ostra_write_data(int port, const std::string& text, int length);
int ostra_send(int port, const std::string& text, int length);
int ostra_read_data(int port, char* buffer, int maximum, int terminator);
int ostra_status(int port);
int ostra_change_range(int port, int range);
int ostra_init(int port);
int ostra_decode(int port);
int ostra_data(int port, double& value, int& unit);
int ostra_close(int port);

int ostra_voltage(int port, int mode, int range);
int ostra_current(int port, int mode, int range);
int ostra_capacitance(int port, int range);
int ostra_resistance(int port, int range);
int ostra_diode(int port);
int ostra_frequency(int port);
int ostra_dB(int port);
int ostra_power(int port);
int ostra_temperature(int port, int unit, int sensor);
int ostra_cycle(int port, int mode);
int ostra_pulse_width(int port, int mode);
int ostra_ref_ohm(int port, long ohms);

}  // namespace kelta
