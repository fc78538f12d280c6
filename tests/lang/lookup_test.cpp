/*
 * Tests the kelta::tr lookup functions, which read the global langue to choose the language of
 * each text they return. Results are converted from Windows-1252 to UTF-8 before comparison, so
 * expected texts can be written as ordinary literals. One test walks all five languages through
 * tables that have different layouts. The other checks that indices outside a table give an empty
 * string, and that a language outside 0..4 is answered as English.
 */
#include <gtest/gtest.h>

#include <string>

#include "acquisition/records.h"
#include "lang/translations.h"
#include "platform/text.h"

namespace kelta::tr {
namespace {

class LookupTest : public ::testing::Test {
protected:
    // langue is a global shared by every test, so it is reset to French here to keep one test's
    // language from leaking into the next.
    void TearDown() override { langue = 0; }
    static std::string U(const char* s) { return Utf8FromCp1252(s); }
};

TEST_F(LookupTest, EachTableIsReadWithItsOwnLayout) {
    struct Case {
        int lang;
        std::string no, yes, titre3, mesure8, nivdec0, nivdec8, erreur22;
    } cases[] = {
        {0, "Non", "Oui", "Courbe Canal 4", "Température", "Aucun", "Date/heure absolue",
         "Mesure non disponible sur cet appareil"},
        {1, "No", "Yes", "Channel 4 Curve", "Temperature", "None", "Absolute time",
         "Measure not available on this instrument"},
        {2, "Nein", "Ja", "4. Kanalkurve", "Temperatur", "Keine", "Absolutzeit",
         "Messung für dieses Gerät nicht verfügbar"},
        {3, "No", "Si", "Curva 4o canal", "Temperatura", "Ninguna", "Hora absoluta",
         "Medida no disponible en este aparato"},
        {4, "No", "Si", "Curva 4° canale", "Temperatura", "Nessuno", "Data/ora assoluta",
         "Misura non disponibile su quest'apparecchio"},
    };
    for (const auto& c : cases) {
        // The same calls below return different text only because of this assignment. For example,
        // Titre(3) gives "Courbe Canal 4" with 0 and "4. Kanalkurve" with 2.
        langue = c.lang;
        EXPECT_EQ(U(CmdNon()), c.no);
        EXPECT_EQ(U(CmdOui()), c.yes);
        EXPECT_EQ(U(Titre(3)), c.titre3);
        EXPECT_EQ(U(MesureText(8)), c.mesure8);
        // NivDec(0) and NivDec(8) are the first and last entries, because the next test shows that
        // NivDec(9) is already out of range.
        EXPECT_EQ(U(NivDec(0)), c.nivdec0);
        EXPECT_EQ(U(NivDec(8)), c.nivdec8);
        EXPECT_EQ(U(Erreur(22)), c.erreur22);
    }
}

TEST_F(LookupTest, OutOfRangeLookUpsAreEmptyAndABadLanguageFallsBackToEnglish) {
    langue = 1;
    // Indices past either end give "" rather than null, so callers can always print the result.
    EXPECT_STREQ(Titre(10), "");
    EXPECT_STREQ(Titre(-1), "");
    EXPECT_STREQ(MesureText(11), "");
    EXPECT_STREQ(NivDec(9), "");
    EXPECT_STREQ(Erreur(31), "");
    // Language 7 is past the five tables; Lang() reports 1, and T, CmdOui and Country all answer
    // in English.
    langue = 7;
    EXPECT_EQ(Lang(), 1);
    EXPECT_STREQ(T(item_quitter), "E__xit");
    EXPECT_STREQ(CmdOui(), "Yes");
    EXPECT_STREQ(Country(), "gb");
    // A negative language falls back the same way: entry 1 comes out as the English "Higher
    // threshold".
    langue = -3;
    EXPECT_STREQ(NivDec(1), "Higher threshold");
}

}  // namespace
}  // namespace kelta::tr
