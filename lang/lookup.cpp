#include "acquisition/records.h"
#include "lang/translations.h"

namespace kelta::tr {
// A language index outside 0..4 (a hand-edited settings file) falls back to English rather
// than reading past the five texts of an item.
int Lang() { return langue >= 0 && langue < kLanguages ? langue : 1; }

const char* CmdNon() { return At(cmdOui, 2 * Lang()); }
const char* CmdOui() { return At(cmdOui, 2 * Lang() + 1); }
const char* Titre(int entry) { return entry >= 0 && entry < kTitres ? At(titres, 5 * entry + Lang()) : ""; }
const char* MesureText(int entry) { return entry >= 0 && entry < kMesures ? At(mesure, 5 * entry + Lang()) : ""; }
const char* NivDec(int entry) { return entry >= 0 && entry < kNivDec ? At(niv_dec, kNivDec * Lang() + entry) : ""; }
const char* Erreur(int message) { return message >= 0 && message < kMessages ? At(erreur, 5 * message + Lang()) : ""; }
const char* Country() { return At(country, Lang()); }

}  // namespace kelta::tr
