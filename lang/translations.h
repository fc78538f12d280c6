#pragma once
// Translation items: constant tables of 8 text slots in Windows-1252, slot langue holding the
// text in that language (0 French, 1 English, 2 German, 3 Spanish, 4 Italian), slots 5 to 7
// empty. Multi-entry tables and the untranslated unit tables follow. The names are those the
// rest of the program uses; look a text up with T(item) or the look-up functions below.
#include <array>

namespace kelta::tr {

inline constexpr int kLanguages = 5;
using Item = std::array<const char*, 8>;

// ---- menu bar -------------------------------------------------------------------------------
extern const Item barre_fichier, barre_parametre, barre_edition, barre_options, barre_affichag,
    barre_fenetre;

// ---- menu items -----------------------------------------------------------------------------
extern const Item item_nouveau, item_ouvrir, item_enregist, item_importer, item_lancer, item_stop,
    item_imprimer, item_quitter;
extern const Item item_communication, item_typemes, item_interval, item_declench, item_tri,
    item_tpsabs, item_tpsreel, item_echelle, item_alarme, item_facteur;
extern const Item item_text1, item_text2, item_text3, item_copgra, item_rengra;
extern const Item item_excel, item_fonction, item_langue, item_enregist2;
extern const Item item_reticule, item_curseur, item_legende, item_info, item_couleur, item_zoomplus,
    item_zoommoins, item_ecran;
extern const Item item_cascade, item_mosaique, donnee;
extern const Item item_contenu, item_aproposd;

// ---- toolbar tooltips (also dialog titles where the names meet) -----------------------------
extern const Item ouvrir, enregist, lance, stop, importer, imprimer, declench, tri, echelle, alarme,
    panel_sonde, exporter, panel_fonction, reticule, curseur, legende, info, zoommoins, zoomplus,
    ecran, cascade, mosaique, aide;

// ---- dialog texts ---------------------------------------------------------------------------
extern const Item quitter, couleur, defaut, sourc1, sourc2, canal, typefonc, unite, parcour, travail,
    message, lancer, exporte, nom_feuil, interval, vitrap, seuil, duree, capacite, monocoup, aucune,
    communication, typemes, gamme, mode, modedec, pente, format, precision, automatic, manuel,
    insertext, printdef, date, heure, config;

// ---- texts used outside the dialogs ---------------------------------------------------------
extern const Item confir1, confir2, annuler, renommer, commande, titre_feuille, messag_ecras,
    messag_pret, messag_fin, attention, effacerDonnees, texte, jour;
extern const Item titre_erreur;  // the word for "Error" in message titles
// The program's own texts: a typed value that is no number; the state of a port's device.
extern const Item nonNombre, portPret, portAbsent, portRefus, portInterdit, portOccupe, portNonSerie, portUsb;

// ---- multi-entry items ----------------------------------------------------------------------
extern const std::array<const char*, 12> cmdOui;   // per language (No, Yes), then 2 empty slots
extern const std::array<const char*, 52> titres;   // 10 entries x 5 languages, entry-major, 2 empty
extern const std::array<const char*, 56> mesure;   // 11 entries x 5 languages, entry-major, 1 empty
extern const std::array<const char*, 48> niv_dec;  // 5 languages x 9 entries, language-major, 3 empty
extern const std::array<const char*, 155> erreur;  // 31 messages x 5 languages, message-major

inline constexpr int kTitres = 10;
inline constexpr int kMesures = 11;
inline constexpr int kNivDec = 9;
inline constexpr int kMessages = 31;

// ---- untranslated tables --------------------------------------------------------------------
extern const std::array<const char*, 13> typ;       // unit text by measType
extern const std::array<const char*, 6> mod;        // 0-2 mode suffix, 3-5 temperature scale
extern const std::array<const char*, 13> typStore;  // unit of an imported memory record
extern const std::array<const char*, 18> typStor2;  // secondary unit pairs of varel records
extern const std::array<const char*, 28> typStor3;  // secondary units of quiro records
extern const std::array<const char*, 5> country;    // manual suffix by language

// ---- look-ups -------------------------------------------------------------------------------
// Entry index of a table, "" when index lies outside it (codes read from instruments and files
// index these tables).
template <std::size_t N>
const char* At(const std::array<const char*, N>& table, long index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : "";
}

// The language index used for look-ups: langue when it is 0..4, else English.
int Lang();
inline const char* T(const Item& item) { return item[static_cast<std::size_t>(Lang())]; }
const char* CmdNon();             // cmdOui[2*langue]
const char* CmdOui();             // cmdOui[2*langue + 1]
const char* Titre(int entry);     // titres[5*entry + langue]; "" out of range
const char* MesureText(int entry);// mesure[5*entry + langue]
const char* NivDec(int entry);    // niv_dec[9*langue + entry]
const char* Erreur(int message);  // erreur[5*message + langue]
const char* Country();            // country[langue]

// ---- Texts added for the recording dialogs --------------------------------------------------
// The alarm dialog's sound switch; a value typed into a dialog beyond what an axis can show
// (the channel's name or nothing, the text).
extern const Item sonAlarme, horsLimites;

// ---- Texts added for the derived curves -----------------------------------------------------
// The kinds of the Functions dialog's selector besides "None" (aucune) and "X-Y".
extern const Item somme, difference, produit, quotient;

// ---- Texts added for the recording's journal ------------------------------------------------
// The start-up question about a recording left in the journal (its start date and time, its
// number of points); a journal that holds no recording (its path, the name it is kept under).
extern const Item recupererEnreg, journalIllisible;

// ---- Texts added for the colours, information and help dialogs ------------------------------
// The About panel's links; a manual that is not there (its path); a file or page the desktop
// has no program for (the path or address); a web address of kelta.conf that is not http or
// https (the address, the key); a comment longer than a recording keeps (its length, the
// limit, the limit).
extern const Item lienAccueil, lienSupport, manuelAbsent, ouvertureImpossible, adresseRefusee,
    commentaireLong;

// ---- Texts added for the Help menu --------------------------------------------------------------
// The Help menu's entry that opens the support page.
extern const Item item_support;

// ---- Texts added for the spreadsheet export and printing ------------------------------------
// The spreadsheet panel's check boxes; a sheet name that is no plain file name (the name); a
// sheet that cannot be written (its path, the reason); a template workbook that cannot be read
// (its path, the reason); a working directory that takes no files (the directory); no printer
// installed, and its button; a printout that could not be made (where it went).
extern const Item garderNom, ouvrirFeuille, nomFeuilleInvalide, feuilleNonEcrite, modeleIllisible,
    repertoireProtege, aucuneImprimante, imprimerPdf, impressionEchec;

// ---- Texts added for the trigger, the status line and the typing mistakes ------------------
// The question before a Run whose trigger date has already passed (the date and time set).
extern const Item dateDepassee;
extern const Item dateDepasseeDemarrage;
// The main window's status line: waiting for the trigger (what is awaited), the time still to
// wait, recording, stopped, the points stored and the capacity.
extern const Item etatAttente, etatReste, etatEnregistrement, etatArret, etatPoints;
// What is wrong with a time typed into a dialog, under the numbered message: a duration of the
// wrong form (the text), one longer than the capacity (the duration, the capacity); a delay of
// the wrong form (the field's name, the text); a date and time of the wrong form (the field's
// name, the text); a date or a time of day that does not exist (the date or the time).
extern const Item formeDuree, dureeTropLongue, formeDelai, formeDate, dateInexistante, heureInexistante;

}  // namespace kelta::tr
