#pragma once
// Process-wide records of the acquisition: the state Acq, the four channel records Mesure, the
// sample buffers, the window table Info, the derived-curve records XY, the dialog working
// copies, the memory catalogue and the other shared settings. Plain records, touched only
// from the user-interface thread; every module reads them and each field has one owner.
#include <array>
#include <memory>
#include <string>

namespace kelta {

inline constexpr int kChannels = 4;
inline constexpr int kPointCapacity = 30000;  // fixed size of every sample buffer
inline constexpr int kWindows = 10;           // Info: 0 data list, 1 LCD, 2..9 graph windows
inline constexpr int kDerived = 5;            // XY: 0 X-Y, 1 sum, 2 difference, 3 product, 4 quotient
inline constexpr int kStoreEntries = 10;
inline constexpr int kRecentFiles = 6;

// Longest texts of the fixed text fields (text[n] holds n - 1 characters and its terminator).
inline constexpr std::size_t kPathMax = 299;      // text[300]: nom, rep_ini, directory, RepTravail, workDir
inline constexpr std::size_t kCommentMax = 499;   // text[500]
inline constexpr std::size_t kUnitMax = 7;        // text[8]
inline constexpr std::size_t kXYTitleMax = 99;    // text[100]
inline constexpr std::size_t kAnnotationMax = 199;// text[200]
inline constexpr std::size_t kSheetNameMax = 99;  // text[100]
inline constexpr std::size_t kDurationMax = 19;   // text[20]

// Acquisition state.
struct AcqRecord {
    int configState = 0;      // 0 nothing configured, 1 communication, 2 measurement configured
    int running = 0;          // 1 from Run to Stop
    int nbChannels = 0;       // channels in use, recounted when the channel windows are rebuilt
    int nbPoints = 0;         // points stored; index of the next reading
    int capacity = kPointCapacity;  // never above kPointCapacity
    int interval = 1;         // seconds; 0 = 0.5 s; -1 = Manual
    int fastInterval = -1;    // seconds; 0 = 0.5 s; -1 = None
    double fastElapsed = 0.0;
    int fastChannel = 0;
    double fastThreshold = 0.0;
    int trigState = 0;        // 0 none, 1 channel condition, 2 relative delay, 3 absolute date/time
    int filterActive = 0;
    int relativeTime = 0;     // 0 time of day, 1 elapsed time
    int startSecond = 0;      // seconds since midnight of the first point
    int startDay = 0;
    int startMonth = 0;
    int startYear = 0;
    double trigDelay = 0.0;
    double trigTime = 0.0;    // hour*10000 + minute*100 + second
    double trigDate = 0.0;    // year*10000 + month*100 + day
    int fileDay = 0;
    int fileMonth = 0;
    int fileYear = 0;
    int fileHour = 0;
    int fileMinute = 0;
    int fileSecond = 0;
    int memPoints = 0;
    int memInterval = 0;
    int memType = 0;
    std::string comment;      // text[500]
};

// Family codes of ChannelRecord::family: 100 varel, 200 quiro; any other value is the ostra
// family, whose set-up stores the instrument type there.
inline constexpr int kFamilyVarel = 100;
inline constexpr int kFamilyQuiro = 200;

// One channel.
struct ChannelRecord {
    int port = 0;             // 0 not connected; 1..1000 serial port; +1000 quiro over USB
    int fromFile = 0;
    int family = kFamilyQuiro;
    int measCode = 0;
    int measType = 0;
    int range = 0;
    int mode = 0;
    int refOhm = 600;
    std::string unit = " ";   // text[8]
    int factorKind = 0;
    double factorA = 1.0;
    double factorB = 0.0;
    double factorC = 0.0;
    int window = -1;
    int plot = -1;
    int curveColor = 0;
    int trigKind = 0;
    double trigV1 = 0.0;
    double trigV2 = 0.0;
    int filterKind = 0;
    double filterV1 = 0.0;
    double filterV2 = 0.0;
    int alarmKind = 0;
    int alarmOn = 0;
    double alarmLow = 0.0;
    double alarmHigh = 0.0;
    int scaleMode = 1;        // 1 automatic, 0 manual
    double scaleMin = 0.0;
    double scaleMax = 0.0;
};

// Trigger and filter dialog working copies.
struct ConditionRecord {
    int kind = 0;
    double value1 = 0.0;
    double value2 = 0.0;
};

// Derived curve.
struct DerivedRecord {
    int window = 0;           // index into Info; 0 = not shown
    int plot = 0;
    int src1 = 0;
    int src2 = 0;
    std::string title;        // text[100]
};

// One record of the instrument's memory catalogue.
struct StoreRecord {
    int day = 0;
    int month = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int points = 0;
    int interval = 0;
    int type = 0;             // quantity code; -1 marks an empty quiro slot
};

// A text drawn on a graph: slot 0 "Min", 1 "Max", 2..4 free texts.
struct Annotation {
    int plot = 0;
    double x = 0.0;
    double y = 0.0;
    std::string text;         // text[200]
};

// One window of the window table.
struct WindowRecord {
    int panel = 0;
    int menuItem = 0;
    std::array<Annotation, 5> texts{};
    int alarmKind = 0;        // 0 none, 1 low, 10 low and high, 11 high
    int alarmOn = 0;
    double alarmLow = 0.0;
    double alarmHigh = 0.0;
    int alarmLowLine = 0;
    int alarmHighLine = 0;
    double zoom = 1.0;
    int zoomLevel = 7;
    int legendBox = 0;
    int deltaBox1 = 0;
    int deltaBox2 = 0;
    int legendWidth = 0;
    int savedTop = 0;
    int savedLeft = 0;
    int savedHeight = 0;
    int savedWidth = 0;
    std::array<int, 8> readout{};  // X, Y, X1, X2, dX, Y1, Y2, dY
};

// Spreadsheet export state.
struct ExcelRecord {
    int running = 0;
    std::string sheetName;    // text[100]
    std::string workDir;      // text[300]
    int sheetCounter = 0;
};

// Panel handles, one per role.
struct PanelHandles {
    int main = 0;
    int splash = 0;
    int langue = 0;
    int excel = 0;
    int graphTemplate = 0;
};

// ---- the records ---------------------------------------------------------------------------
extern AcqRecord Acq;
extern std::array<ChannelRecord, kChannels> Mesure;
extern std::array<std::unique_ptr<double[]>, kChannels> point;  // kPointCapacity each
extern std::unique_ptr<int[]> ptx;                              // kPointCapacity
extern std::unique_ptr<double[]> ope;                           // kPointCapacity
extern int pas_x;
extern std::array<ConditionRecord, kChannels> Trig;
extern std::array<ConditionRecord, kChannels> Filtr;
extern std::array<DerivedRecord, kDerived> XY;
extern std::array<StoreRecord, kStoreEntries> Store;
extern std::array<WindowRecord, kWindows> Info;
extern ExcelRecord Excel;

extern int grafic;                       // current window, -1 none
extern std::array<int, 10> color;        // 0xRRGGBB
extern int CouleurFond;
extern int nbPanel;
extern int cmpt_trig;
extern std::array<double, kChannels> memo_pt;
extern int mem_hrel;
extern int val;
extern int check;
extern std::string s1;                   // text[20]
extern int lancement;
extern int confDMM;
extern int premInstall;
extern int langue;                       // 0 fr, 1 en, 2 de, 3 es, 4 it
extern std::array<std::string, kRecentFiles> nom;  // text[300] each
extern std::array<int, kRecentFiles> fichierMenu;
extern std::string rep_ini;
extern std::string directory;
extern std::string RepTravail;
extern std::string titrePanel;
extern PanelHandles FenPrinc;
extern int menu;                         // menu bar of the main window
extern int tIcon;                        // tray icon
extern int gToolbar;                     // toolbar of the main window

// Default colours of the settings file.
inline constexpr std::array<int, 10> kDefaultColors = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFFFFFF,
                                                       0xC0C0C0, 0x000080, 0xFFFF00, 0xFF0000, 0x000000};

// A channel is in use when connected or loaded from a file; connected when it has a port.
inline bool ChannelConnected(int ch) { return Mesure[static_cast<std::size_t>(ch)].port != 0; }
inline bool ChannelInUse(int ch) {
    return Mesure[static_cast<std::size_t>(ch)].port != 0 || Mesure[static_cast<std::size_t>(ch)].fromFile == 1;
}

// Sample buffers: zero-filled arrays of kPointCapacity entries.
void AllocChannelBuffer(int ch);         // frees and reallocates point[ch]
void FreeChannelBuffer(int ch);
void AllocPositionBuffer();              // ptx
void AllocDerivedBuffer();               // ope
void FreeAllBuffers();                   // point[0..3], ptx, ope

// Puts every record back to its initial value (start of the program; tests).
void ResetRecords();

}  // namespace kelta
