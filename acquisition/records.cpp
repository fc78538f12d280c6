/*
 * Defines the shared records declared in the header, with their initial values, and the functions
 * that allocate and free the sample buffers or put every record back to its starting state.
 * ResetRecords repeats each initial value given here, so the two lists must change together.
 */
#include "acquisition/records.h"

namespace kelta {

AcqRecord Acq;
std::array<ChannelRecord, kChannels> Mesure;
std::array<std::unique_ptr<double[]>, kChannels> point;
std::unique_ptr<int[]> ptx;
std::unique_ptr<double[]> ope;
int pas_x = 0;
std::array<ConditionRecord, kChannels> Trig;
std::array<ConditionRecord, kChannels> Filtr;
std::array<DerivedRecord, kDerived> XY;
std::array<StoreRecord, kStoreEntries> Store;
std::array<WindowRecord, kWindows> Info;
ExcelRecord Excel;

int grafic = -1;
std::array<int, 10> color = kDefaultColors;
int CouleurFond = 0;
int nbPanel = 2;
int cmpt_trig = 0;
std::array<double, kChannels> memo_pt{};
int mem_hrel = 0;
int val = 0;
int check = 0;
std::string s1;
int lancement = 0;
int confDMM = 0;
int premInstall = 0;
int langue = 0;
std::array<std::string, kRecentFiles> nom;
std::array<int, kRecentFiles> fichierMenu{};
std::string rep_ini;
std::string directory;
std::string RepTravail;
std::string titrePanel;
PanelHandles FenPrinc;
int menu = 0;
int tIcon = 0;
int gToolbar = 0;

void AllocChannelBuffer(int ch) {
    // Assigning replaces the channel's previous buffer, which the unique_ptr then frees.
    point[static_cast<std::size_t>(ch)] = std::make_unique<double[]>(kPointCapacity);  // zero-filled
}

void FreeChannelBuffer(int ch) { point[static_cast<std::size_t>(ch)].reset(); }

void AllocPositionBuffer() { ptx = std::make_unique<int[]>(kPointCapacity); }

void AllocDerivedBuffer() { ope = std::make_unique<double[]>(kPointCapacity); }

// Leaves every buffer null; nothing is reallocated until an Alloc function is called again.
void FreeAllBuffers() {
    for (auto& p : point) p.reset();
    ptx.reset();
    ope.reset();
}

// A record added above but not reset here keeps its value across resets. Buffers end up freed, not
// reallocated.
void ResetRecords() {
    Acq = AcqRecord{};
    Mesure = {};
    FreeAllBuffers();
    pas_x = 0;
    Trig = {};
    Filtr = {};
    XY = {};
    Store = {};
    Info = {};
    Excel = ExcelRecord{};
    grafic = -1;
    color = kDefaultColors;
    CouleurFond = 0;
    nbPanel = 2;
    cmpt_trig = 0;
    memo_pt = {};
    mem_hrel = 0;
    val = 0;
    check = 0;
    s1.clear();
    lancement = 0;
    confDMM = 0;
    premInstall = 0;
    langue = 0;
    nom = {};
    fichierMenu = {};
    rep_ini.clear();
    directory.clear();
    RepTravail.clear();
    titrePanel.clear();
    FenPrinc = PanelHandles{};
    menu = 0;
    tIcon = 0;
    gToolbar = 0;
}

}  // namespace kelta
