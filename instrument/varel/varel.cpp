// Exchanges of the varel driver: the port side of every operation. Command texts, refusals and
// the parsing of replies are in varel_protocol.cpp.
#include "instrument/varel/varel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "acquisition/records.h"
#include "instrument/link.h"
#include "instrument/varel/varel_protocol.h"
#include "model/site_config.h"
#include "platform/serial.h"
#include "platform/system.h"
#include "protocol/prefix.h"

namespace kelta {

using namespace varel;

std::string varel_smeasure1, varel_smeasure2, varel_smeasure3;

namespace {

constexpr int kInputQueue = 512;
constexpr int kOutputQueue = 512;
constexpr double kTimeout = 0.5;
constexpr double kIdentifyPause = 0.2;
constexpr double kMemoryPause = 0.1;
constexpr char kCR = 13;
constexpr char kLF = 10;
// readData stores at most 50 bytes; callers that read the reply as a text zero 51 or more.
constexpr std::size_t kLineBuffer = 51;

int Send(int port, std::string_view text) { return sendData(port, std::string(text)); }

// Sends every line; the result is that of the last one (the earlier results are overwritten).
int SendAll(int port, const Commands& lines) {
    int r = 0;
    for (const std::string& line : lines) r = sendData(port, line);
    return r;
}

int SendAll(int port, const std::optional<Commands>& lines) { return lines ? SendAll(port, *lines) : kResultRefused; }

// The text readData stored in a zeroed buffer.
std::string BufferText(const char* buffer, std::size_t size) { return std::string(buffer, strnlen(buffer, size)); }

}  // namespace

std::string VarelIdentPrefix() { return SiteSetting("varelIdentPrefix", std::string(kDefaultIdentPrefix)); }

int varel_init(int port, long speed, int identify, int reset) {
    int r = OpenComConfig(port, "", speed, 0, 8, 1, kInputQueue, kOutputQueue);
    if (r < 0) return r;
    SetComTime(port, kTimeout);
    SetXMode(port, 0);
    SetCTSMode(port, 0);
    if (identify) {
        Send(port, kIdentifyQuery);
        Delay(kIdentifyPause);
        std::array<char, kLineBuffer> buffer{};
        readData(port, buffer.data());
        const std::string reply = BufferText(buffer.data(), buffer.size());
        // An empty reply (silence included) is no identification either.
        if (reply.empty() || !ContainsNoCase(reply, VarelIdentPrefix())) {
            CloseCom(port);
            return kResultNoReply;
        }
    }
    if (reset) r = Send(port, kResetCommand);
    return r;
}

// ---- set-up ------------------------------------------------------------------------------

int varel_voltage(int port, int coupling, int range, int secondary) {
    return SendAll(port, VoltageCommands(coupling, range, secondary));
}

int varel_current(int port, int coupling, int range, int secondary) {
    return SendAll(port, CurrentCommands(coupling, range, secondary));
}

int varel_frequency(int port, int range, int threshold, int secondary) {
    return SendAll(port, FrequencyCommands(range, threshold, secondary));
}

int varel_resistance(int port, int kind, int range) { return SendAll(port, ResistanceCommands(kind, range)); }

int varel_capacitance(int port, int range) { return SendAll(port, CapacitanceCommands(range)); }

int varel_temperature(int port, int unit, int sensor) { return SendAll(port, TemperatureCommands(unit, sensor)); }

int varel_ref_ohm(int port, int flag, long ohms) { return SendAll(port, RefOhmCommands(flag, ohms)); }

int varel_rejection(int port, int value) { return SendAll(port, RejectionCommands(value)); }

int varel_filter(int port, int value) { return SendAll(port, FilterCommands(value)); }

int varel_input_impedance(int port, int index) { return SendAll(port, InputImpedanceCommands(index)); }

int varel_date_time(int port, int day, int month, int year, int hour, int minute, int second) {
    return SendAll(port, DateTimeCommands(day, month, year, hour, minute, second));
}

int varel_beep_contrast(int port, int beep, double contrast) {
    return SendAll(port, BeepContrastCommands(beep, contrast));
}

int varel_set_print(int port, int on, double rate) { return SendAll(port, PrintCommands(on, rate)); }

int varel_set_math(int port, int on, int source, int range, double a, double b, double c, const std::string& unit) {
    return SendAll(port, MathCommands(on, source, range, a, b, c, unit));
}

int varel_set_store(int port, int on, double rate, int points) {
    return SendAll(port, StoreCommands(on, rate, points));
}

int varel_clear_store(int port) { return Send(port, kClearStoreCommand); }

// ---- memory ------------------------------------------------------------------------------

int varel_catalog_store(int port, std::string& reply) {
    const int sent = Send(port, kCatalogQuery);
    Delay(kMemoryPause);
    std::array<char, kCatalogMax + 1> buffer{};
    ComRdTerm(port, buffer.data(), kCatalogMax, kCR);
    const int error = ReturnRS232Err();
    reply = BufferText(buffer.data(), buffer.size());
    // A catalogue whose closing CR never came is still whole enough to list: only a time-out
    // before kCatalogMin characters is a failure.
    if (error == kSerialTimeout && reply.size() >= kCatalogMin) return sent;
    return error != 0 ? error : sent;
}

int varel_mem_store(int port, int index, int count, const ImportSink& sink) {
    // The recording's type word says whether its records hold three values; Store has
    // kStoreEntries entries.
    if (index < 0 || index >= kStoreEntries) return kResultNoReply;
    const bool threeValues = Store[static_cast<std::size_t>(index)].type % 10 != 0;

    const int sent = Send(port, MeasureMemoryQuery(index));
    Delay(kMemoryPause);

    // The sample buffers hold kPointCapacity samples: records past them are not read (the
    // next command's flush discards them).
    count = std::min(count, kPointCapacity);
    int shown = -1;
    std::array<char, kRecordMax + 1> line{};
    for (int i = 0; i < count; ++i) {
        line.fill('\0');
        const int n = ComRdTerm(port, line.data(), kRecordMax, kCR);
        if (n < 0 || ReturnRS232Err() != 0) return kResultNoReply;   // the records read so far stay

        const int p = static_cast<int>((static_cast<long long>(i) * 100 + 100) / count);
        if (p > shown) {
            shown = p;
            if (sink.progress) sink.progress(p);
        }

        const RecordRow rec = ParseRecordLine(std::string_view(line.data(), static_cast<std::size_t>(n)),
                                              threeValues, &CoeffMesure);
        if (!rec.ok) return kResultNoReply;   // a line too short for its values
        const int values = threeValues ? 3 : 1;
        for (int v = 0; v < values; ++v)
            if (sink.value) sink.value(i, v, rec.value[static_cast<std::size_t>(v)]);
        if (sink.row) sink.row(i, rec.row);
    }
    return sent;
}

// ---- readings ----------------------------------------------------------------------------

int varel_measure(int port, double& value1, double& value2, double& value3) {
    Send(port, kMeasureQuery);
    std::array<char, kReadingBuffer> buffer{};
    const int error = readData(port, buffer.data());
    // A failed read leaves the outputs and the reading texts as they were: the layer asks
    // again, and an over-range reading takes its sign from the last good one.
    if (error != 0) return error;
    const Reading r = ParseReading(BufferText(buffer.data(), buffer.size()), varel_smeasure1, &CoeffMesure);
    if (r.result == kResultNoReply) return kResultNoReply;
    if (r.mainValue) value1 = r.value1;
    varel_smeasure1 = r.text1;
    if (r.secondary) {
        value2 = r.value2;
        value3 = r.value3;
        varel_smeasure2 = r.text2;
        varel_smeasure3 = r.text3;
    }
    return r.result;
}

int varel_error(int port, std::string& reply) {
    Send(port, kErrorQuery);
    std::array<char, kLineBuffer> buffer{};
    const int error = readData(port, buffer.data());
    reply = BufferText(buffer.data(), buffer.size());
    if (const auto lf = reply.find(kLF); lf != std::string::npos) reply.erase(lf);
    return error;
}

int varel_close(int port) {
    Send(port, kLocalCommand);
    return CloseCom(port);
}

}  // namespace kelta
