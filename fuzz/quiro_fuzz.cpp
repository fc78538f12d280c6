// libFuzzer target over the pure part of the quiro driver: whatever bytes a cable or a wrong
// instrument delivers, reply validation, register extraction, reading and record decoding,
// catalogue entries and the date conversions must neither crash nor read outside the input,
// and must keep their stated contracts (checked below; a broken contract aborts).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "instrument/quiro/quiro_protocol.h"

namespace {

using namespace kelta;
using namespace kelta::quiro;

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

void CheckDecoded(const Decoded& d) {
    Check(d.result == 0 || d.result == kResultOverRange || d.result == kResultUnderRange);
    // A reading text fits text[12]: 11 characters at most.
    Check(d.text.size() >= 8 && d.text.size() <= 11);
    if (d.result != 0) Check(d.text.size() == 8 && d.text.find('X') != std::string::npos);
    if (d.result == 0) Check(d.value == d.value);  // never NaN
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The input is kept in a buffer of its exact size, so any read past it is caught.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A reply as read up to LF.
    const int v = ValidateReply(bytes);
    Check(v == 0 || v == kResultBadChecksum || v == static_cast<int>(size));
    if (size == 0) Check(v == 0);
    if (v > 0) {
        Check(bytes.front() == ':' && bytes.back() == '\r');
        const std::string_view text = bytes.substr(0, size - 1);
        Check(text.find(' ') == std::string_view::npos);
        for (std::size_t i = 1; i < text.size(); ++i) Check(IsHex(text[i]));
        (void)IsExceptionReply(text, kFunctionRead);
        (void)IsExceptionReply(text, kFunctionWrite);
        for (int i = -1; i < 130; ++i) {
            const auto r = RegisterValue(text, i);
            if (r) Check(HoldsRegisters(text, i + 1));
            (void)RegisterPair(text, i);
        }
        // The catalogue as the exchange parses it.
        if (HoldsRegisters(text, kCatalogRegisters))
            for (int e = 0; e < kCatalogEntries; ++e) (void)ParseCatalogEntry(text.substr(7 + 40 * static_cast<std::size_t>(e), 40));
    }

    // A live reading reply.
    const LiveReply live = ParseLiveReply(bytes);
    Check(live.result == 0 || live.result == kResultNoReply || live.result == kResultOverRange || live.result == kResultUnderRange);
    if (live.result != kResultNoReply) Check(size == static_cast<std::size_t>(kReadingReplyLength) && v > 0);
    if (live.decoded) CheckDecoded(live.reading);

    // Any 8 characters as a memory record and any 4 bytes as a reading word.
    if (size >= 8) {
        const auto word = ParseHex(bytes.substr(0, 8));
        if (word) CheckDecoded(DecodeRecord(*word));
    }
    if (size >= 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, data, 4);
        CheckDecoded(DecodeLive(word));
        CheckDecoded(DecodeRecord(word));
        const ReadingWord w = SplitReading(word);
        Check(JoinReading(w.mantissa, w.power, w.decimals) == word);
    }

    // A catalogue entry.
    if (const auto entry = ParseCatalogEntry(bytes)) {
        if (entry->empty) Check(bytes[3] == '1');
    }

    // Dates: the instrument's 32-bit time stamps convert and come back.
    if (size >= 4) {
        std::uint32_t stamp = 0;
        std::memcpy(&stamp, data + size - 4, 4);
        const CivilTime t = CivilFromSeconds(stamp);
        Check(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
        Check(t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60);
        Check(SecondsSince1970(t.year, t.month, t.day, t.hour, t.minute, t.second) == stamp);
    }

    // A request built from arbitrary data is always one frame that validates when its data
    // digits are hexadecimal.
    if (size >= 3) {
        const int function = (data[0] & 1) ? kFunctionWrite : kFunctionRead;
        const int count = data[1] % 8;
        const std::string_view payload = bytes.substr(2);
        const std::string frame = BuildRequest(function, data[2] << 8 | data[1], count, payload);
        Check(frame.size() >= 17 && frame.substr(frame.size() - 2) == "\r\n");
        bool hex = true;
        for (char c : payload.substr(0, 4 * static_cast<std::size_t>(count))) hex = hex && IsHex(c);
        const std::size_t used = std::min(payload.size(), 4 * static_cast<std::size_t>(count));
        if (hex && used % 2 == 0) Check(ValidateReply(std::string_view(frame).substr(0, frame.size() - 1)) > 0);
    }
    return 0;
}
