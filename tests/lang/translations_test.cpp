// Checks the translation tables: spot texts in every table kind and language, the slot layout
// of every item and table, and that every text is plain Windows-1252.
#include "lang/translations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace kelta::tr {
namespace {

// Column of each language in the translated tables; these match the langue values the lookup tests
// use for each language.
enum Language { kFr = 0, kEn = 1, kDe = 2, kEs = 3, kIt = 4 };

// A text named for the failure message.
struct Text {
    // Label such as "titres[17]", used in SCOPED_TRACE and failure messages so a bad entry can be
    // found directly in its table.
    std::string name;
    // Points at the string stored in the table; nothing here owns or copies it.
    const char* text;
};

template <std::size_t N>
Text At(const char* table, const std::array<const char*, N>& t, std::size_t i) {
    // Example: At("titres", titres, 5 * 3 + kDe) yields name "titres[17]" and the pointer held in
    // slot 17. std::array::operator[] does not check i, so the callers keep it in range.
    return {std::string(table) + "[" + std::to_string(i) + "]", t[i]};
}

// ---- every single item ----------------------------------------------------------------------

struct NamedItem {
    // Name as spelled in the translations header, so a failing item is reported by the identifier
    // a maintainer searches for.
    const char* name;
    const Item* item;
};

// A function-local static builds the list once on first use; every later call returns the same
// vector, so the count and duplicate checks see exactly what the content checks iterate.
const std::vector<NamedItem>& AllItems() {
    static const std::vector<NamedItem> items = {
        // menu bar
        {"barre_fichier", &barre_fichier}, {"barre_parametre", &barre_parametre},
        {"barre_edition", &barre_edition}, {"barre_options", &barre_options},
        {"barre_affichag", &barre_affichag}, {"barre_fenetre", &barre_fenetre},
        // menu items
        {"item_nouveau", &item_nouveau}, {"item_ouvrir", &item_ouvrir},
        {"item_enregist", &item_enregist}, {"item_importer", &item_importer},
        {"item_lancer", &item_lancer}, {"item_stop", &item_stop},
        {"item_imprimer", &item_imprimer}, {"item_quitter", &item_quitter},
        {"item_communication", &item_communication}, {"item_typemes", &item_typemes},
        {"item_interval", &item_interval}, {"item_declench", &item_declench},
        {"item_tri", &item_tri}, {"item_tpsabs", &item_tpsabs}, {"item_tpsreel", &item_tpsreel},
        {"item_echelle", &item_echelle}, {"item_alarme", &item_alarme},
        {"item_facteur", &item_facteur}, {"item_text1", &item_text1},
        {"item_text2", &item_text2}, {"item_text3", &item_text3}, {"item_copgra", &item_copgra},
        {"item_rengra", &item_rengra}, {"item_excel", &item_excel},
        {"item_fonction", &item_fonction}, {"item_langue", &item_langue},
        {"item_enregist2", &item_enregist2}, {"item_reticule", &item_reticule},
        {"item_curseur", &item_curseur}, {"item_legende", &item_legende},
        {"item_info", &item_info}, {"item_couleur", &item_couleur},
        {"item_zoomplus", &item_zoomplus}, {"item_zoommoins", &item_zoommoins},
        {"item_ecran", &item_ecran}, {"item_cascade", &item_cascade},
        {"item_mosaique", &item_mosaique}, {"donnee", &donnee},
        {"item_contenu", &item_contenu}, {"item_aproposd", &item_aproposd},
        // toolbar tooltips
        {"ouvrir", &ouvrir}, {"enregist", &enregist}, {"lance", &lance}, {"stop", &stop},
        {"importer", &importer}, {"imprimer", &imprimer}, {"declench", &declench},
        {"tri", &tri}, {"echelle", &echelle}, {"alarme", &alarme},
        {"panel_sonde", &panel_sonde}, {"exporter", &exporter},
        {"panel_fonction", &panel_fonction}, {"reticule", &reticule}, {"curseur", &curseur},
        {"legende", &legende}, {"info", &info}, {"zoommoins", &zoommoins},
        {"zoomplus", &zoomplus}, {"ecran", &ecran}, {"cascade", &cascade},
        {"mosaique", &mosaique}, {"aide", &aide},
        // dialog texts
        {"quitter", &quitter}, {"couleur", &couleur}, {"defaut", &defaut},
        {"sourc1", &sourc1}, {"sourc2", &sourc2}, {"canal", &canal}, {"typefonc", &typefonc},
        {"unite", &unite}, {"parcour", &parcour}, {"travail", &travail},
        {"message", &message}, {"lancer", &lancer}, {"exporte", &exporte},
        {"nom_feuil", &nom_feuil}, {"interval", &interval}, {"vitrap", &vitrap},
        {"seuil", &seuil}, {"duree", &duree}, {"capacite", &capacite},
        {"monocoup", &monocoup}, {"aucune", &aucune}, {"communication", &communication},
        {"typemes", &typemes}, {"gamme", &gamme}, {"mode", &mode}, {"modedec", &modedec},
        {"pente", &pente}, {"format", &format}, {"precision", &precision},
        {"automatic", &automatic}, {"manuel", &manuel}, {"insertext", &insertext},
        {"printdef", &printdef}, {"date", &date}, {"heure", &heure}, {"config", &config},
        // texts used outside the dialogs
        {"confir1", &confir1}, {"confir2", &confir2}, {"annuler", &annuler},
        {"renommer", &renommer}, {"commande", &commande}, {"titre_feuille", &titre_feuille},
        {"messag_ecras", &messag_ecras}, {"messag_pret", &messag_pret},
        {"messag_fin", &messag_fin}, {"attention", &attention},
        {"effacerDonnees", &effacerDonnees}, {"texte", &texte}, {"jour", &jour},
        {"titre_erreur", &titre_erreur},
        // the program's own texts
        {"nonNombre", &nonNombre}, {"portPret", &portPret}, {"portAbsent", &portAbsent},
        {"portRefus", &portRefus}, {"portInterdit", &portInterdit}, {"portOccupe", &portOccupe},
        {"portNonSerie", &portNonSerie}, {"portUsb", &portUsb}, {"sonAlarme", &sonAlarme},
        {"horsLimites", &horsLimites}, {"somme", &somme}, {"difference", &difference},
        {"produit", &produit}, {"quotient", &quotient}, {"recupererEnreg", &recupererEnreg},
        {"journalIllisible", &journalIllisible}, {"lienAccueil", &lienAccueil},
        {"lienSupport", &lienSupport}, {"manuelAbsent", &manuelAbsent},
        {"ouvertureImpossible", &ouvertureImpossible}, {"adresseRefusee", &adresseRefusee},
        {"commentaireLong", &commentaireLong}, {"item_support", &item_support},
        {"garderNom", &garderNom}, {"ouvrirFeuille", &ouvrirFeuille},
        {"nomFeuilleInvalide", &nomFeuilleInvalide}, {"feuilleNonEcrite", &feuilleNonEcrite},
        {"modeleIllisible", &modeleIllisible}, {"repertoireProtege", &repertoireProtege},
        {"aucuneImprimante", &aucuneImprimante}, {"imprimerPdf", &imprimerPdf},
        {"impressionEchec", &impressionEchec}, {"dateDepassee", &dateDepassee},
        {"dateDepasseeDemarrage", &dateDepasseeDemarrage},
        {"etatAttente", &etatAttente}, {"etatReste", &etatReste},
        {"etatEnregistrement", &etatEnregistrement}, {"etatArret", &etatArret},
        {"etatPoints", &etatPoints}, {"formeDuree", &formeDuree},
        {"dureeTropLongue", &dureeTropLongue}, {"formeDelai", &formeDelai},
        {"formeDate", &formeDate}, {"dateInexistante", &dateInexistante},
        {"heureInexistante", &heureInexistante},
    };
    return items;
}

// Every text of every item and table, for the checks that apply to all of them.
std::vector<Text> AllTexts() {
    // Covers every slot up to item->size(), including the empty slots after the language texts, so
    // the byte and mnemonic checks also see those.
    std::vector<Text> out;
    for (const auto& [name, item] : AllItems())
        for (std::size_t i = 0; i < item->size(); ++i) out.push_back(At(name, *item, i));
    // The lambda is generic because each table is a std::array of a different length, so it cannot
    // take one fixed parameter type.
    auto add = [&out](const char* name, const auto& table) {
        for (std::size_t i = 0; i < table.size(); ++i) out.push_back(At(name, table, i));
    };
    // Tables are added whole, including unused trailing entries and untranslated unit tables,
    // rather than only the slots a lookup can reach.
    add("cmdOui", cmdOui);
    add("titres", titres);
    add("mesure", mesure);
    add("niv_dec", niv_dec);
    add("erreur", erreur);
    add("typ", typ);
    add("mod", mod);
    add("typStore", typStore);
    add("typStor2", typStor2);
    add("typStor3", typStor3);
    add("country", country);
    return out;
}

// ---- spot checks against the UTF-8 text -----------------------------------------------------

struct Spot {
    // The table entry under test, located through At.
    Text text;
    // Expected text in UTF-8, compared after the stored Windows-1252 bytes are converted.
    std::string_view utf8;
};

std::vector<Spot> SpotCases() {
    // The index arithmetic in these cases records each table's layout. cmdOui holds (No, Yes) per
    // language, so English Yes is 2*1+1 = 3. titres, mesure and erreur are entry-major with five
    // language slots per entry, so German entry 3 is 5*3+2 = 17. niv_dec is language-major with
    // nine entries per language, so Spanish entry 4 is 9*3+4 = 31. The untranslated tables and
    // country are indexed directly.
    return {
        // menu bar
        {At("barre_fenetre", barre_fenetre, kFr), "Fe__nêtre"},
        {At("barre_fichier", barre_fichier, kDe), "__Datei"},
        {At("barre_affichag", barre_affichag, kEs), "__Visualización"},
        // menu items
        {At("item_nouveau", item_nouveau, kDe), "__Neu"},
        {At("item_ouvrir", item_ouvrir, kDe), "__Öffnen ..."},
        {At("item_enregist", item_enregist, kDe), "Speic__hern ..."},
        {At("item_enregist", item_enregist, kEn), "S__ave ..."},
        {At("item_importer", item_importer, kIt), "Importa MEM ..."},
        {At("item_quitter", item_quitter, kEn), "E__xit"},
        {At("item_quitter", item_quitter, kEs), "Sali__r"},
        {At("item_alarme", item_alarme, kIt), "A__llarme"},
        {At("item_text1", item_text1, kIt), "__1° Testo"},
        {At("item_text3", item_text3, kEs), "__3o Texto"},
        {At("item_zoomplus", item_zoomplus, kDe), "Verg__rößern"},
        {At("item_fonction", item_fonction, kEs), "__Configuración de las funciones ..."},
        {At("item_enregist2", item_enregist2, kEs), "__Grabar la configuación antes de salir"},
        {At("item_cascade", item_cascade, kDe), "Ü__berlappend"},
        {At("item_mosaique", item_mosaique, kFr), "__Mosaïque"},
        {At("donnee", donnee, kFr), "Données"},
        {At("item_aproposd", item_aproposd, kFr), "A __propos de KELTA ..."},
        // toolbar tooltips
        {At("panel_fonction", panel_fonction, kEs), "Configuración de las funciónes"},
        {At("aide", aide, kEs), "Ayunda"},
        {At("zoomplus", zoomplus, kDe), "Vergrößern"},
        {At("lance", lance, kIt), "Avvio"},
        // dialog texts
        {At("lancer", lancer, kIt), "__Avvio"},
        {At("date", date, kEn), "Date "},
        {At("date", date, kDe), "Datum"},
        {At("heure", heure, kEn), "Time  "},
        {At("heure", heure, kIt), "Ora   "},
        {At("typemes", typemes, kDe), "Jeweilig Meßart"},
        {At("printdef", printdef, kFr), "Envoi des données sur l'imprimante par défaut ?"},
        {At("canal", canal, kIt), "Canale"},
        // texts used outside the dialogs
        {At("confir1", confir1, kFr), "Êtes-vous sûr de vouloir quitter KELTA ?\n"},
        {At("confir2", confir2, kEn), "File already exists !   Replace existing file ?\n"},
        {At("commande", commande, kEn), "Enter a new title ....                   "},
        {At("commande", commande, kDe), "Geben Sie bitte einen neuen Titel ein ..."},
        {At("messag_ecras", messag_ecras, kIt), "Foglio già esistente !    Sovrascrivere i dati ?"},
        {At("messag_pret", messag_pret, kIt), "EXCEL pronto !"},
        {At("messag_fin", messag_fin, kIt), "Foglio pronto.\n"},
        {At("jour", jour, kDe), "t"},
        {At("titre_erreur", titre_erreur, kDe), "Fehler"},
        {At("titre_erreur", titre_erreur, kIt), "Errore"},
        // cmdOui: (No, Yes) per language
        {At("cmdOui", cmdOui, 2 * kFr), "Non"},
        {At("cmdOui", cmdOui, 2 * kEn + 1), "Yes"},
        {At("cmdOui", cmdOui, 2 * kDe + 1), "Ja"},
        {At("cmdOui", cmdOui, 2 * kEs), "No"},
        {At("cmdOui", cmdOui, 2 * kEs + 1), "Si"},
        {At("cmdOui", cmdOui, 2 * kIt + 1), "Si"},
        // titres, entry-major
        {At("titres", titres, 5 * 0 + kIt), "Curva 1° canale"},
        {At("titres", titres, 5 * 3 + kDe), "4. Kanalkurve"},
        {At("titres", titres, 5 * 6 + kEs), "Barra de título del gráfico activo"},
        {At("titres", titres, 5 * 9 + kFr), "Réticule"},
        {At("titres", titres, 5 * 9 + kEs), "Reticula"},
        // mesure, entry-major
        {At("mesure", mesure, 5 * 1 + kEs), "Coriente"},
        {At("mesure", mesure, 5 * 4 + kDe), "Ohm'sche Leistung"},
        {At("mesure", mesure, 5 * 10 + kDe), "Tastverhältnis"},
        {At("mesure", mesure, 5 * 10 + kEn), "Impulse breadth"},
        // niv_dec, language-major
        {At("niv_dec", niv_dec, 9 * kDe + 0), "Keine"},
        {At("niv_dec", niv_dec, 9 * kFr + 8), "Date/heure absolue"},
        {At("niv_dec", niv_dec, 9 * kEn + 5), "Outside window"},
        {At("niv_dec", niv_dec, 9 * kDe + 4), "Anstieg kleiner als"},
        {At("niv_dec", niv_dec, 9 * kEs + 4), "Pendiente inferiora"},
        {At("niv_dec", niv_dec, 9 * kIt + 3), "Inclinazione superiore"},
        // erreur, message-major
        {At("erreur", erreur, 5 * 0 + kDe), "Setup file KELTA.INI nicht gefunden"},
        {At("erreur", erreur, 5 * 2 + kIt), "Impossibile trovare l’icona della barra strumenti"},
        {At("erreur", erreur, 5 * 10 + kEn),
         "TCP/IP protocol error.\nCheck that this protocol is handled correctly."},
        {At("erreur", erreur, 5 * 17 + kEs), "Cuidado !  EXCEL cerrado"},
        {At("erreur", erreur, 5 * 18 + kEn), "No file found"},
        {At("erreur", erreur, 5 * 24 + kEn), "Error writing file "},
        {At("erreur", erreur, 5 * 25 + kDe), "Übersetzungs Fehler"},
        {At("erreur", erreur, 5 * 30 + kFr), "Vitesse d'acquisition trop rapide"},
        {At("erreur", erreur, 5 * 30 + kIt), "Velocità di acquisizione troppo elevata"},
        // untranslated tables
        {At("typ", typ, 8), "°"},
        {At("typ", typ, 12), "dBm"},
        {At("mod", mod, 2), "acdc"},
        {At("mod", mod, 5), "K"},
        {At("typStore", typStore, 9), "°C"},
        {At("typStore", typStore, 10), "°F"},
        {At("typStore", typStore, 12), "Math"},
        {At("typStor2", typStor2, 10), "PkMin"},
        {At("typStor2", typStor2, 17), "%-"},
        {At("typStor3", typStor3, 12), "VxA"},
        {At("typStor3", typStor3, 25), "Rel ref"},
        {At("typStor3", typStor3, 27), "Rel per"},
        {At("country", country, kEn), "gb"},
        {At("country", country, kIt), "it"},
    };
}

TEST(Translations, SpotTextsMatch) {
    for (const auto& c : SpotCases()) {
        // Puts the table and index in every failure raised inside this iteration of the loop.
        SCOPED_TRACE(c.text.name);
        // A null entry cannot be converted, so the assertion stops the test before Utf8FromCp1252
        // would read through it.
        ASSERT_NE(c.text.text, nullptr);
        EXPECT_EQ(Utf8FromCp1252(c.text.text), c.utf8);
    }
}

// The bytes themselves, where the code page matters.
TEST(Translations, BytesAreWindows1252) {
    // These cases compare stored bytes with no conversion, pinning the encoding itself. Literals
    // such as "__\xD6" "ffnen" are split because a hex escape keeps taking hex digits, and
    // "\xD6ffnen" would parse as one escape that includes "ff". The same applies to \xDF before
    // "a" and \xB0 before "C".
    const struct {
        Text text;
        std::string_view bytes;
    } cases[] = {
        {At("barre_fenetre", barre_fenetre, kFr), "Fe__n\xEAtre"},
        {At("item_ouvrir", item_ouvrir, kDe), "__\xD6" "ffnen ..."},
        {At("typemes", typemes, kDe), "Jeweilig Me\xDF" "art"},
        {At("erreur", erreur, 5 * 2 + kIt), "Impossibile trovare l\x92icona della barra strumenti"},
        {At("typ", typ, 8), "\xB0"},
        {At("typStore", typStore, 9), "\xB0" "C"},
        {At("titres", titres, 5 * 0 + kIt), "Curva 1\xB0 canale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.name);
        // The string_view stops at the first NUL, so the length is that of the stored text.
        EXPECT_EQ(std::string_view(c.text.text), c.bytes);
    }
}

// ---- layout ---------------------------------------------------------------------------------

TEST(Translations, ItemListHasNoRepeats) {
    std::set<const Item*> seen;
    // set::insert returns false in .second for an address already present, so the same Item listed
    // under two names is reported with the second name.
    for (const auto& [name, item] : AllItems()) EXPECT_TRUE(seen.insert(item).second) << name;
    // A count check catches an item dropped from the list, which no other test here could notice.
    EXPECT_EQ(AllItems().size(), 119u + 23u + 9u + 13u);  // the table items, then the program's own
}

TEST(Translations, EveryItemHasFiveTextsThenEmptySlots) {
    for (const auto& [name, item] : AllItems()) {
        SCOPED_TRACE(name);
        // Slots below kLanguages hold the translations and must all be non-empty; any slot beyond
        // them must be an empty string, never null.
        for (std::size_t i = 0; i < item->size(); ++i) {
            // ASSERT ends the test at the first null, so a missing initializer is reported once
            // instead of at every later slot.
            ASSERT_NE((*item)[i], nullptr) << "slot " << i;
            if (i < kLanguages)
                EXPECT_STRNE((*item)[i], "") << "slot " << i;
            else
                EXPECT_STREQ((*item)[i], "") << "slot " << i;
        }
    }
}

// Checks that the first `filled` entries of a table hold text and the rest are empty strings.
// Passing the table's own size requires every entry to be filled.
template <std::size_t N>
void ExpectFilledThenEmpty(const char* name, const std::array<const char*, N>& table,
                           std::size_t filled) {
    SCOPED_TRACE(name);
    for (std::size_t i = 0; i < N; ++i) {
        ASSERT_NE(table[i], nullptr) << "entry " << i;
        // Both branches rely on the null check above, because the string comparisons would
        // otherwise read through a null pointer.
        if (i < filled)
            EXPECT_STRNE(table[i], "") << "entry " << i;
        else
            EXPECT_STREQ(table[i], "") << "entry " << i;
    }
}

TEST(Translations, MultiEntryTablesAreFilledAsLaidOut) {
    // One (No, Yes) pair per language, so only the first 2*kLanguages entries may be filled.
    ExpectFilledThenEmpty("cmdOui", cmdOui, 2 * kLanguages);
    // Each title takes one slot per language; any spare capacity after the last title must be
    // empty, which catches an extra or missing text shifting the rest.
    ExpectFilledThenEmpty("titres", titres, kTitres * kLanguages);
    ExpectFilledThenEmpty("mesure", mesure, kMesures * kLanguages);
    ExpectFilledThenEmpty("niv_dec", niv_dec, kNivDec * kLanguages);
    // erreur uses the same entry-major layout as titres and mesure, with kMessages entries.
    ExpectFilledThenEmpty("erreur", erreur, kMessages * kLanguages);
}

// Entry-major tables: a misplaced text shifts every later entry into the wrong language.
TEST(Translations, EntryMajorTablesKeepTheirEntriesTogether) {
    // The first four titles are the channel curves, so title e must contain the digit '1' + e in
    // every language. For example, e = 3 with German reads slot 17, "4. Kanalkurve". A text
    // inserted or lost earlier in the table would move a curve name under the wrong digit.
    for (int e = 0; e < 4; ++e)  // the channel curves name their channel in every language
        for (int l = 0; l < kLanguages; ++l)
            EXPECT_NE(std::strchr(titres[5 * e + l], '1' + e), nullptr) << "titres " << e << "/" << l;
    // Entry 5 of mesure is "dB" in all five slots, a fixed point showing that every earlier entry
    // took exactly kLanguages slots.
    for (int l = 0; l < kLanguages; ++l) EXPECT_STREQ(mesure[5 * 5 + l], "dB") << l;
}

TEST(Translations, UntranslatedTablesAreEmptyOnlyWhereMeant) {
    // These tables are not per-language, so every entry up to their size must be filled.
    ExpectFilledThenEmpty("typ", typ, typ.size());
    ExpectFilledThenEmpty("mod", mod, mod.size());
    ExpectFilledThenEmpty("typStore", typStore, typStore.size());
    ExpectFilledThenEmpty("country", country, country.size());
    // The first secondary-unit pair of varel records and entry 0 of quiro records have no unit.
    for (std::size_t i = 0; i < typStor2.size(); ++i)
        EXPECT_EQ(std::string_view(typStor2[i]).empty(), i < 2) << "typStor2 " << i;
    // In typStor3 only entry 0 is empty; all the others name a unit, such as entry 12, "VxA".
    for (std::size_t i = 0; i < typStor3.size(); ++i)
        EXPECT_EQ(std::string_view(typStor3[i]).empty(), i == 0) << "typStor3 " << i;
}

// ---- text content ---------------------------------------------------------------------------

TEST(Translations, TextsUseOnlyAssignedWindows1252Bytes) {
    // Checks every byte of every text, including the empty trailing slots.
    for (const auto& t : AllTexts()) {
        ASSERT_NE(t.text, nullptr) << t.name;
        // Iterating as unsigned char keeps bytes of 0x80 and above from becoming negative, so they
        // compare correctly with the hex values below.
        for (const unsigned char b : std::string_view(t.text)) {
            // These five byte values have no character in Windows-1252, so a text containing one
            // cannot be converted.
            const bool unassigned = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
            // Only the line feed is allowed among control bytes, which rules out tabs and carriage
            // returns in any text.
            const bool control = b < 0x20 && b != '\n';
            EXPECT_FALSE(unassigned || control) << t.name << " has byte " << int(b);
        }
    }
}

// Mnemonics are written "__x": a lone underscore or a doubled one before a blank is a typo.
TEST(Translations, MnemonicsAreWellFormed) {
    // Each text is scanned for underscores, each of which must start a well-formed "__x" mark.
    for (const auto& t : AllTexts()) {
        const std::string_view s(t.text);
        int marks = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '_') continue;
            // An underscore must be followed by a second one and then by a character that is
            // neither a blank nor a third underscore, all within the string. "Fe__nêtre" passes,
            // while "S_ave", "E__ xit" and a trailing "__" fail.
            ASSERT_TRUE(i + 2 < s.size() && s[i + 1] == '_' && s[i + 2] != ' ' && s[i + 2] != '_')
                << t.name << ": " << Utf8FromCp1252(s);
            ++marks;
            // Skips the second underscore of the pair so one mark is counted once; the loop's own
            // ++i then lands on the marked letter.
            ++i;
        }
        // A text may carry at most one mnemonic, since a menu entry has a single access key.
        EXPECT_LE(marks, 1) << t.name;
    }
}

// Only message 10, the TCP/IP text, may hold a line feed; every other message must be a single
// line.
TEST(Translations, OnlyMessageTenSpansTwoLines) {
    for (int m = 0; m < kMessages; ++m)
        for (int l = 0; l < kLanguages; ++l) {
            // Message-major layout: message m in language l sits at slot 5*m + l.
            const std::string_view s(erreur[5 * m + l]);
            const auto lf = s.find('\n');
            // Message 10 needs exactly one line feed, neither first nor last, so it splits into
            // two non-empty lines.
            if (m == 10)
                EXPECT_TRUE(lf != s.npos && lf > 0 && lf + 1 < s.size() &&
                            s.find('\n', lf + 1) == s.npos)
                    << l;
            else
                EXPECT_EQ(lf, s.npos) << "message " << m << "/" << l;
        }
}

// The rename prompt is padded with blanks to one width in every language.
TEST(Translations, RenamePromptsShareOneWidth) {
    // The length is 41 bytes in each language, the length of the padded English prompt "Enter a
    // new title ...." shown in the spot checks.
    for (int l = 0; l < kLanguages; ++l) EXPECT_EQ(std::strlen(commande[l]), 41u) << l;
}

}  // namespace
}  // namespace kelta::tr
