#include "model/settings_file.h"

#include <charconv>
#include <type_traits>
#include <vector>

namespace kelta {
namespace {

// ---- writing ----------------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Put(int v) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    // Fixed point with six decimals, whatever the user's locale.
    void Put(double v) {
        char buf[400];  // 309 digits of the largest double, the point and six decimals
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
        if (r.ec != std::errc()) r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    // The unit in exactly four characters: cut, or filled with blanks on the right.
    void Put(const std::string& unit) {
        std::string u = unit.substr(0, kUnitField);
        u.resize(kUnitField, ' ');
        out_ += u;
    }

    // A value on a line of several: followed by a blank, the last one by the line end.
    template <typename T>
    void Field(const T& v, bool last) {
        Put(v);
        out_ += last ? '\n' : ' ';
    }
    template <typename T>
    void Value(const T& v) { Field(v, true); }
    void Text(const std::string& line, std::size_t max) { out_.append(line.substr(0, max)), out_ += '\n'; }
    void Marker(const char* text) { out_ += text, out_ += '\n'; }

private:
    std::string& out_;
};

// ---- reading ----------------------------------------------------------------------------------

// Sequential reader with the file's rules: numbers are separated by blanks and line ends; a
// text is everything up to the line end. Once a read fails, every later read fails too.
class Reader {
public:
    explicit Reader(std::string_view t) : t_(t) {}

    bool Get(int& v) { return Number(v); }
    bool Get(double& v) { return Number(v); }
    // The unit field: one separating blank, then up to four characters of the same line, then
    // the line end. Trailing blanks are padding; an empty field is the blank unit " ".
    bool Get(std::string& unit) {
        if (failed_) return false;
        if (pos_ < t_.size() && t_[pos_] == ' ') ++pos_;
        std::string u;
        while (u.size() < kUnitField && pos_ < t_.size() && t_[pos_] != '\n' && t_[pos_] != '\r') u.push_back(t_[pos_++]);
        while (!u.empty() && u.back() == ' ') u.pop_back();
        unit = u.empty() ? std::string(" ") : u;
        return true;
    }

    // The unit ends its line; numbers are found across blanks and line ends alike.
    template <typename T>
    void Field(T& v, bool) {
        Get(v);
        if constexpr (std::is_same_v<T, std::string>) EndLine();
    }
    template <typename T>
    void Value(T& v) { Get(v); }
    // A whole line without its line end (CR LF accepted), cut to max characters; after the
    // numbers before it, the rest of their line is skipped first.
    void Text(std::string& line, std::size_t max) {
        if (!afterText_) EndLine();
        afterText_ = true;
        if (!Line(line, max)) Fail();
    }
    void Marker(const char*) {}

    // After a number: the rest of its line and the line end.
    void EndLine() {
        if (failed_) return;
        const std::size_t nl = t_.find('\n', pos_);
        pos_ = nl == std::string_view::npos ? t_.size() : nl + 1;
    }
    bool Line(std::string& line, std::size_t max) {
        if (failed_ || pos_ >= t_.size()) {
            line.clear();
            return false;
        }
        const std::size_t nl = t_.find('\n', pos_);
        const std::size_t end = nl == std::string_view::npos ? t_.size() : nl;
        std::string_view l = t_.substr(pos_, end - pos_);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        line.assign(l.substr(0, max));
        pos_ = nl == std::string_view::npos ? t_.size() : nl + 1;
        return true;
    }
    bool failed() const { return failed_; }

private:
    // A number after blanks and line ends; a leading '+' is allowed.
    template <typename T>
    bool Number(T& v) {
        afterText_ = false;
        if (!SkipBlanks()) return Fail();
        std::size_t p = pos_;
        if (p < t_.size() && t_[p] == '+') ++p;
        const auto r = std::from_chars(t_.data() + p, t_.data() + t_.size(), v);
        if (r.ec != std::errc()) return Fail();
        pos_ = static_cast<std::size_t>(r.ptr - t_.data());
        return true;
    }
    bool SkipBlanks() {
        if (failed_) return false;
        while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\r' || t_[pos_] == '\n')) ++pos_;
        return pos_ < t_.size();
    }
    bool Fail() {
        failed_ = true;
        return false;
    }
    std::string_view t_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    bool afterText_ = false;
};

// One line of channel fields.
template <typename Io, typename Record, typename Fields>
void ChannelLine(Io& io, Record& c, const Fields& fields) {
    constexpr std::size_t n = std::tuple_size_v<Fields>;
    std::size_t i = 0;
    ForEachField(fields, [&](auto member) { io.Field(c.*member, ++i == n); });
}

// The file from its first line to the placement block: every value in file order. Io is the
// Writer (Data const) or the Reader.
template <typename Io, typename Data>
void SettingsLayout(Io& io, Data& d) {
    io.Field(d.premInstall, false), io.Field(d.saveOnExit, true);
    io.Value(d.interval), io.Value(d.fastInterval), io.Value(d.fastChannel), io.Value(d.fastThreshold);
    for (auto& c : d.channels) ChannelLine(io, c, kChannelSetupFields);
    for (auto& c : d.channels) ChannelLine(io, c, kChannelDisplayFields);
    io.Value(d.trigDelay), io.Value(d.trigState), io.Value(d.relativeTime);
    io.Text(d.excelDir, kPathMax);
    io.Text(d.workDir, kPathMax);
    for (auto& colour : d.colors) io.Value(colour);
}

// The language and placement block, each value on its own line.
template <typename Data>
auto PlacementFields(Data& d) {
    return std::tie(d.langue, d.top, d.left, d.height, d.width, d.zoom);
}

}  // namespace

void CopyStoredChannelFields(const ChannelRecord& from, ChannelRecord& to) {
    const auto copy = [&](auto member) { to.*member = from.*member; };
    ForEachField(kChannelSetupFields, copy);
    ForEachField(kChannelDisplayFields, copy);
}

std::string FormatSettings(const SettingsData& d) {
    std::string o;
    o.reserve(2048);
    Writer w(o);
    SettingsLayout(w, d);
    std::apply([&](const auto&... v) { (w.Value(v), ...); }, PlacementFields(d));
    w.Marker("***");
    for (const std::string& r : d.recent) w.Text(r, kPathMax);
    return o;
}

bool ParseSettings(std::string_view text, SettingsData& d) {
    SettingsData r = d;
    Reader in(text);
    SettingsLayout(in, r);
    if (in.failed()) return false;
    // The language and placement block must yield its six values.
    int got = 0;
    std::apply([&](auto&... v) { ((got += in.Get(v) ? 1 : 0), ...); }, PlacementFields(r));
    if (got != 6) return false;
    in.EndLine();
    std::string line;
    Reader probe = in;
    if (probe.Line(line, 8) && line == "***") in = probe;  // the marker before the recent files
    for (std::string& f : r.recent)
        if (!in.Line(f, kPathMax)) f.clear();
    // A language outside the five would index past every translation item: fall back to the
    // default. The watched channel likewise indexes the four channels.
    if (r.langue < 0 || r.langue > 4) r.langue = 1;
    if (r.fastChannel < 0 || r.fastChannel >= kChannels) r.fastChannel = 0;
    d = r;
    return true;
}

std::string RewriteRecents(std::string_view old, const std::array<std::string, kRecentFiles>& recent) {
    // Split into lines, keeping each line's own end.
    std::vector<std::string_view> lines;
    for (std::size_t p = 0; p < old.size();) {
        const std::size_t nl = old.find('\n', p);
        const std::size_t end = nl == std::string_view::npos ? old.size() : nl + 1;
        lines.push_back(old.substr(p, end - p));
        p = end;
    }
    std::string out = "1 0\n";
    std::size_t i = lines.empty() ? 0 : 1;
    bool marker = false;
    for (; i < lines.size() && !marker; ++i) {
        std::string_view l = lines[i];
        out.append(l);
        if (l.empty() || l.back() != '\n') out += '\n';
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.remove_suffix(1);
        marker = l == "***";
    }
    if (!marker) out += "***\n";
    for (const std::string& r : recent) out += r.substr(0, kPathMax), out += '\n';
    return out;
}

}  // namespace kelta
