// The texts of every translation item in the five languages (French, English, German, Spanish,
// Italian), and the untranslated unit tables. Literals are UTF-8 in the source; _w turns each
// into the Windows-1252 bytes the program works with. A double underscore in menu, button and
// menu-bar texts marks the next character as the keyboard mnemonic. Blanks at the end of a text
// (date, heure, commande, ...) are part of the text and are kept.
#include "lang/translations.h"

#include "platform/text.h"

namespace kelta::tr {

// ---- Menu bar -------------------------------------------------------------------------------
const Item barre_fichier = {
    "__Fichier"_w, "__File"_w, "__Datei"_w, "__Fichero"_w, "__File"_w, "", "", ""};
// Every language marks the first letter. German takes the English word Setup, whose S begins no
// other German menu-bar name.
const Item barre_parametre = {
    "__Paramètre"_w, "__Setup"_w, "__Setup"_w, "__Parametrizado"_w, "__Parametro"_w, "", "", ""};
// The accented ó of the Spanish text becomes a single Windows-1252 byte through _w, as every
// non-ASCII letter in this file does.
const Item barre_edition = {
    "__Edition"_w, "__Edit"_w, "__Bearbeiten"_w, "__Edición"_w, "__Edizione"_w, "", "", ""};
// French and English share the same text, yet each sits at its own language's place in the item,
// so changing one leaves the other alone.
const Item barre_options = {
    "__Options"_w, "__Options"_w, "__Optionen"_w, "__Optiones"_w, "__Opzioni"_w, "", "", ""};
// After the five languages come three empty texts, which lie beyond the 0..4 that Lang() returns.
const Item barre_affichag = {
    "__Affichage"_w, "__Display"_w, "__Anzeige"_w, "__Visualización"_w, "__Visualizza"_w,
    "", "", ""};
// French marks the n of Fenêtre rather than its first letter, leaving F to Fichier on the same
// menu bar; the other languages mark their first letter.
const Item barre_fenetre = {
    "Fe__nêtre"_w, "__Window"_w, "__Fenster"_w, "__Ventana"_w, "__Finestra"_w, "", "", ""};

// ---- Menu items: File -----------------------------------------------------------------------
const Item item_nouveau = {
    "__Nouveau"_w, "__New"_w, "__Neu"_w, "__Nuevo"_w, "__Nuovo"_w, "", "", ""};
// The blank and three dots follow the name in all five texts; the tooltip ouvrir holds the bare
// word without them or a mnemonic mark.
const Item item_ouvrir = {
    "__Ouvrir ..."_w, "__Open ..."_w, "__Öffnen ..."_w, "__Abrir ..."_w, "__Apri ..."_w,
    "", "", ""};
// Where a first letter is already taken in the File menu, another letter is marked. English S__ave
// and Italian Sa__lva leave S to Stop, and German Speic__hern leaves it to Starten.
const Item item_enregist = {
    "__Enregistrer ..."_w, "S__ave ..."_w, "Speic__hern ..."_w, "__Guardar ..."_w, "Sa__lva ..."_w,
    "", "", ""};
// French and Spanish mark the M of MEM, since Imprimer and Imprimir hold I. The Italian text
// carries no double underscore and so no mnemonic.
const Item item_importer = {
    "Importer __MEM ..."_w, "__Import MEM ..."_w, "__Auslesen MEM ..."_w, "Importar __MEM ..."_w,
    "Importa MEM ..."_w, "", "", ""};
// Italian marks the v of A__vvio, since Apri already holds A in the same menu.
const Item item_lancer = {
    "__Lancer"_w, "__Run"_w, "__Starten"_w, "__Lanzar"_w, "A__vvio"_w, "", "", ""};
// German marks the t of S__toppen, since Starten holds S.
const Item item_stop = {"__Stop"_w, "__Stop"_w, "S__toppen"_w, "__Stop"_w, "__Stop"_w, "", "", ""};
// English Prin__t and Italian S__tampa mark t; in Italian, Stop holds S.
const Item item_imprimer = {
    "__Imprimer ..."_w, "Prin__t ..."_w, "__Drucken ..."_w, "__Imprimir ..."_w, "S__tampa ..."_w,
    "", "", ""};
// English marks the x of E__xit. Spanish marks the r of Sali__r, since Stop holds S in the Spanish
// File menu.
const Item item_quitter = {
    "__Quitter"_w, "E__xit"_w, "__Beenden"_w, "Sali__r"_w, "__Esci"_w, "", "", ""};

// ---- Menu items: Setup ----------------------------------------------------------------------
const Item item_communication = {
    "__Communication ..."_w, "__Communication ..."_w, "__Kommunikation ..."_w,
    "__Communicación ..."_w, "__Comunicazione ..."_w, "", "", ""};
// French marks the y of T__ype, since Tri holds T in the Setup menu. English marks the m of the
// third word.
const Item item_typemes = {
    "T__ype de mesure ..."_w, "Type of __mesurement ..."_w, "__Meßart ..."_w,
    "__Typo de medida ..."_w, "__Tipo di misurazione ..."_w, "", "", ""};
// Each language marks the first i of its word for interval; in German that i sits inside
// Lese__intervall.
const Item item_interval = {
    "__Intervalle de lecture ..."_w, "Reading __interval ..."_w, "Lese__intervall ..."_w,
    "__Intervalo de lectura ..."_w, "__Intervallo di lettura ..."_w, "", "", ""};
// Italian marks the v of Atti__vazione. English and German share the text Trigger ..., each with T
// marked.
const Item item_declench = {
    "__Déclenchement ..."_w, "__Trigger ..."_w, "__Trigger ..."_w, "__Disparo ..."_w,
    "Atti__vazione ..."_w, "", "", ""};
// Spanish marks the o of Filtrad__o, since Factor de sonda holds F in the Spanish Setup menu.
const Item item_tri = {
    "__Tri ..."_w, "__Sorting-out ..."_w, "__Filtrierung ..."_w, "Filtrad__o ..."_w,
    "__Selezione ..."_w, "", "", ""};
// French, Spanish and Italian mark the initial of the second word. Their absolute and relative
// entries begin with the same word, so they get a and r.
const Item item_tpsabs = {
    "Temps __absolu"_w, "__Absolute time"_w, "__Absolutzeit"_w, "Tiempo __absoluto"_w,
    "Tempo __assoluto"_w, "", "", ""};
// Marked r in French, Spanish and Italian, against a on the absolute-time entry above.
const Item item_tpsreel = {
    "Temps __relatif"_w, "__Relative time"_w, "__Relativzeit"_w, "Tiempo __relativo"_w,
    "Tempo __relativo"_w, "", "", ""};
// Italian marks the c of S__cale, since Selezione holds S in the Setup menu.
const Item item_echelle = {
    "__Echelles ..."_w, "__Scales ..."_w, "__Skala ..."_w, "__Escala ..."_w, "S__cale ..."_w,
    "", "", ""};
// Every language marks l, the second letter of its word for alarm.
const Item item_alarme = {
    "A__larme ..."_w, "A__larm ..."_w, "A__larm ..."_w, "A__larma ..."_w, "A__llarme"_w,
    "", "", ""};
// The apostrophes of the French and Italian texts are ordinary characters inside the literal.
const Item item_facteur = {
    "__Facteur d'entrée ..."_w, "__Entry factor ..."_w, "__Eingangsfaktor ..."_w,
    "__Factor de sonda ..."_w, "__Fattore d'ingresso ..."_w, "", "", ""};

// ---- Menu items: Edit -----------------------------------------------------------------------
const Item item_text1 = {
    "Texte __1"_w, "Text __1"_w, "__1. Text"_w, "__1o Texto"_w, "__1° Testo"_w, "", "", ""};
// The digit is the mnemonic in every language. It comes after the word in French and English, and
// before it in German, Spanish and Italian, where the ordinal comes first.
const Item item_text2 = {
    "Texte __2"_w, "Text __2"_w, "__2. Text"_w, "__2o Texto"_w, "__2° Testo"_w, "", "", ""};
// Italian 3° holds a degree sign that _w turns into a Windows-1252 byte, as in texts 1 and 2.
const Item item_text3 = {
    "Texte __3"_w, "Text __3"_w, "__3. Text"_w, "__3o Texto"_w, "__3° Testo"_w, "", "", ""};
// Italian puts the mnemonic on Finestra, the second word; the other languages mark their first
// letter.
const Item item_copgra = {
    "__Copier Fenêtre"_w, "__Copy Window"_w, "__Fenster Kopieren"_w, "__Copiar Ventana"_w,
    "Copia __Finestra"_w, "", "", ""};
// Every language marks its first letter; German marks Ä, a letter outside ASCII that _w maps to
// one byte.
const Item item_rengra = {
    "__Renommer Fenêtre"_w, "__Rename Window"_w, "__Ändern Fenster"_w, "__Renombrar Ventana"_w,
    "__Rinomina Finestra ..."_w, "", "", ""};

// ---- Menu items: Options --------------------------------------------------------------------
const Item item_excel = {
    "__Exporter vers EXCEL ..."_w, "__Export to EXCEL ..."_w, "__Exportieren zu EXCEL ..."_w,
    "__Exportar hacia EXCEL ..."_w, "__Esporta in EXCEL ..."_w, "", "", ""};
// Every language marks the first letter of its text.
const Item item_fonction = {
    "__Configuration des fonctions ..."_w, "__Functions setup ..."_w,
    "__Funktions-Konfiguration ..."_w, "__Configuración de las funciones ..."_w,
    "__Configurazione funzioni ..."_w, "", "", ""};
// Only the Language entry itself is named here; no item in this file names the entries of the
// single languages.
const Item item_langue = {
    "__Langue"_w, "__Language"_w, "__Sprache"_w, "__Idioma"_w, "__Lingua"_w, "", "", ""};
const Item item_enregist2 = {
    "__Enregistrer la configuration en quittant"_w, "__Save settings on exit"_w,
    "__Konfiguration beim Beenden speichern"_w, "__Grabar la configuación antes de salir"_w,
    "__Salva la configurazione ed esci"_w, "", "", ""};

// ---- Menu items: Display --------------------------------------------------------------------
const Item item_reticule = {
    "Ré__ticule"_w, "__Graticule"_w, "__Gitter"_w, "__Réticula"_w, "__Griglia"_w, "", "", ""};
// Each language marks its first letter, C for Curseurs in French and A for Abstandcursors in
// German.
const Item item_curseur = {
    "__Curseurs d'écart"_w, "__Variation cursors"_w, "__Abstandcursors"_w,
    "__Cursores de diferencia"_w, "__Cursori di scarto"_w, "", "", ""};
const Item item_legende = {
    "__Légende"_w, "__Legend"_w, "__Legende"_w, "__Leyenda"_w, "__Legenda"_w, "", "", ""};
const Item item_info = {
    "__Information ..."_w, "__Information ..."_w, "__Information ..."_w, "__Información ..."_w,
    "__Informazione ..."_w, "", "", ""};
// C belongs to the cursors entry of this menu, so French and Spanish mark the o. Italian marks the
// r of Colo__ri, since Z__oom - holds o.
const Item item_couleur = {
    "C__ouleurs ..."_w, "__Colors ..."_w, "__Farben ..."_w, "C__olores ..."_w, "Colo__ri ..."_w,
    "", "", ""};
const Item item_zoomplus = {
    "Zoom A__vant"_w, "Zoom __In"_w, "Verg__rößern"_w, "Zoom A__delante"_w, "__Zoom +"_w,
    "", "", ""};
// Partner of the zoom-in entry; each language marks a letter that the zoom-in entry leaves free.
const Item item_zoommoins = {
    "Zoom A__rrière"_w, "Zoom __Out"_w, "Ver__kleinern"_w, "Zoom A__trás"_w, "Z__oom -"_w,
    "", "", ""};
// French marks the P of Plein and English the s of screen; German, Spanish and Italian mark their
// first letter.
const Item item_ecran = {
    "__Plein écran"_w, "Full __screen"_w, "__Vollbild"_w, "__Pantalla completa"_w,
    "__Schermo intero"_w, "", "", ""};

// ---- Menu items: Window; donnee is the data window's entry and title ------------------------
const Item item_cascade = {
    "__Cascade"_w, "__Cascade"_w, "Ü__berlappend"_w, "__Cascada"_w, "__Cascata"_w, "", "", ""};
const Item item_mosaique = {
    "__Mosaïque"_w, "__Tile"_w, "__Unterteilt"_w, "__Mosaico"_w, "__Mosaico"_w, "", "", ""};
// Carries no mnemonic mark. Changement_langue puts it both on the data window's menu entry and in
// that window's title.
const Item donnee = {"Données"_w, "Data"_w, "Daten"_w, "Datos"_w, "Dati"_w, "", "", ""};

// ---- Menu items: Help -----------------------------------------------------------------------
const Item item_contenu = {
    "__Sommaire"_w, "__Contents"_w, "In__halt"_w, "__Sumario"_w, "__Sommario"_w, "", "", ""};
// The program's name stays the same in every language; only the words around it change.
const Item item_aproposd = {
    "A __propos de KELTA ..."_w, "__About KELTA ..."_w, "__Info über KELTA ..."_w,
    "__Acerca de KELTA ..."_w, "__Informazioni su KELTA ..."_w, "", "", ""};

// ---- Toolbar tooltips; several also title the dialog of the same command --------------------
const Item ouvrir = {"Ouvrir"_w, "Open"_w, "Öffnen"_w, "Abrir"_w, "Apri"_w, "", "", ""};
// The bare word for the toolbar, without the mark and the dots of item_enregist.
const Item enregist = {
    "Enregistrer"_w, "Save"_w, "Speichern"_w, "Guardar"_w, "Salva"_w, "", "", ""};
// Toolbar text of Run; lancer below is the same word with its first letter marked.
const Item lance = {"Lancer"_w, "Run"_w, "Starten"_w, "Lanzar"_w, "Avvio"_w, "", "", ""};
// German Stoppen is the menu entry's word without its mark on t.
const Item stop = {"Stop"_w, "Stop"_w, "Stoppen"_w, "Stop"_w, "Stop"_w, "", "", ""};
// Same texts as item_importer, without the mark and the three dots.
const Item importer = {
    "Importer MEM"_w, "Import MEM"_w, "Auslesen MEM"_w, "Importar MEM"_w, "Importa MEM"_w,
    "", "", ""};
// Same words as item_imprimer, without the marks on t and the dots.
const Item imprimer = {"Imprimer"_w, "Print"_w, "Drucken"_w, "Imprimir"_w, "Stampa"_w, "", "", ""};
// Same texts as item_declench, without the marks and dots; English and German agree.
const Item declench = {
    "Déclenchement"_w, "Trigger"_w, "Trigger"_w, "Disparo"_w, "Attivazione"_w, "", "", ""};
const Item tri = {
    "Tri"_w, "Sorting-out"_w, "Filtrierung"_w, "Selección"_w, "Selezione"_w, "", "", ""};
const Item echelle = {"Echelles"_w, "Scales"_w, "Skalen"_w, "Escalas"_w, "Scale"_w, "", "", ""};
// Same words as item_alarme, without the mark on l and the dots.
const Item alarme = {"Alarme"_w, "Alarm"_w, "Alarm"_w, "Alarma"_w, "Allarme"_w, "", "", ""};
// Same words as the Setup menu's item_facteur, without the mark and dots.
const Item panel_sonde = {
    "Facteur d'entrée"_w, "Entry factor"_w, "Eingangsfaktor"_w, "Factor de sonda"_w,
    "Fattore d'ingresso"_w, "", "", ""};
// Same words as item_excel, without the mark and dots.
const Item exporter = {
    "Exporter vers EXCEL"_w, "Export to EXCEL"_w, "Exportieren zu EXCEL"_w,
    "Exportar hacia EXCEL"_w, "Esporta in EXCEL"_w, "", "", ""};
const Item panel_fonction = {
    "Configuration des fonctions"_w, "Functions setup"_w, "Funktions-Konfiguration"_w,
    "Configuración de las funciónes"_w, "Configurazione funzioni"_w, "", "", ""};
// Same words as item_reticule, without the mnemonic marks.
const Item reticule = {
    "Réticule"_w, "Graticule"_w, "Gitter"_w, "Réticula"_w, "Griglia"_w, "", "", ""};
// Same words as item_curseur, without the marks.
const Item curseur = {
    "Curseurs d'écart"_w, "Variation cursors"_w, "Abstandcursors"_w, "Cursores de diferencia"_w,
    "Cursori di scarto"_w, "", "", ""};
// Same words as item_legende, without the marks.
const Item legende = {"Légende"_w, "Legend"_w, "Legende"_w, "Leyenda"_w, "Legenda"_w, "", "", ""};
// Same words as item_info, without the mark and the dots.
const Item info = {
    "Information"_w, "Information"_w, "Information"_w, "Información"_w, "Informazione"_w,
    "", "", ""};
// Same words as item_zoommoins, without the marks.
const Item zoommoins = {
    "Zoom Arrière"_w, "Zoom Out"_w, "Verkleinern"_w, "Zoom Atrás"_w, "Zoom -"_w, "", "", ""};
// Same words as item_zoomplus, without the marks.
const Item zoomplus = {
    "Zoom Avant"_w, "Zoom In"_w, "Vergrößern"_w, "Zoom Adelante"_w, "Zoom +"_w, "", "", ""};
// Same words as item_ecran, without the marks.
const Item ecran = {
    "Plein écran"_w, "Full screen"_w, "Vollbild"_w, "Pantalla completa"_w, "Schermo intero"_w,
    "", "", ""};
// Same words as item_cascade, without the marks.
const Item cascade = {
    "Cascade"_w, "Cascade"_w, "Überlappend"_w, "Cascada"_w, "Cascata"_w, "", "", ""};
// Same words as item_mosaique, without the marks.
const Item mosaique = {
    "Mosaïque"_w, "Tile"_w, "Unterteilt"_w, "Mosaico"_w, "Mosaico"_w, "", "", ""};
const Item aide = {"Aide"_w, "Help"_w, "Hilfe"_w, "Ayunda"_w, "Aiuto"_w, "", "", ""};

// ---- Dialog texts ---------------------------------------------------------------------------
const Item quitter = {"Quitter"_w, "Quit"_w, "Beenden"_w, "Salir"_w, "Esci"_w, "", "", ""};
// Same words as item_couleur, without the marks and dots.
const Item couleur = {"Couleurs"_w, "Colors"_w, "Farben"_w, "Colores"_w, "Colori"_w, "", "", ""};
// A button text: the double underscore marks the first letter as its mnemonic in every language.
const Item defaut = {
    "__Défaut"_w, "__Default"_w, "__Standard"_w, "__Omisión"_w, "__Predefinito"_w, "", "", ""};
// German puts the number before the word, 1 Quelle, as sourc2 does with 2.
const Item sourc1 = {
    "Source 1"_w, "Source 1"_w, "1 Quelle"_w, "Fuente 1"_w, "Sorgente 1"_w, "", "", ""};
const Item sourc2 = {
    "Source 2"_w, "Source 2"_w, "2 Quelle"_w, "Fuente 2"_w, "Sorgente 2"_w, "", "", ""};
// Also the word that FormatMessage puts before a channel's number in a message text.
const Item canal = {"Canal"_w, "Channel"_w, "Kanal"_w, "Canal"_w, "Canale"_w, "", "", ""};
const Item typefonc = {
    "Type de fonction"_w, "Type of function"_w, "Auswahl-Funktion"_w, "Typo de función"_w,
    "Tipo di funzione"_w, "", "", ""};
const Item unite = {
    "Unité des Y"_w, "Y Unity"_w, "Y Einheit"_w, "Unidad de Y"_w, "Unità asse Y"_w, "", "", ""};
const Item parcour = {
    "Parcourir"_w, "Browse"_w, "Blättern"_w, "Recorrer"_w, "Sfoglia"_w, "", "", ""};
const Item travail = {
    "Répertoire de travail"_w, "Working Directory"_w, "Arbeitsverzeichnis"_w,
    "Directorio de trabajo"_w, "Directory di lavoro"_w, "", "", ""};
const Item message = {
    "Message"_w, "Message"_w, "Nachricht"_w, "Mensaje"_w, "Messaggio"_w, "", "", ""};
// The button counterpart of the tooltip lance: the same words, with the first letter marked.
const Item lancer = {"__Lancer"_w, "__Run"_w, "__Starten"_w, "__Lanzar"_w, "__Avvio"_w, "", "", ""};
const Item exporte = {
    "Exporter"_w, "Export"_w, "Exportieren"_w, "Exportar"_w, "Esporta"_w, "", "", ""};
// The *.XLS pattern in parentheses is the same in every language; only the word before it is
// translated.
const Item nom_feuil = {
    "Feuille (*.XLS)"_w, "Sheet (*.XLS)"_w, "Blatt (*.XLS)"_w, "Hoja (*.XLS)"_w,
    "Foglio (*.XLS)"_w, "", "", ""};
// German uses Leseintervall, the word of the Setup menu entry, where the other languages keep the
// short word.
const Item interval = {
    "Intervalle"_w, "Interval"_w, "Leseintervall"_w, "Intervalo"_w, "Intervallo"_w, "", "", ""};
const Item vitrap = {
    "Vitesse rapide"_w, "High speed"_w, "Hochgeschwindigkeit"_w, "Velocidad rápida"_w,
    "Velocità elevata"_w, "", "", ""};
const Item seuil = {"Seuil"_w, "Threshold"_w, "Schwelle"_w, "Umbral"_w, "Soglia"_w, "", "", ""};
const Item duree = {
    "Durée d'enregistrement"_w, "Recording duration"_w, "Speicherungsdauer"_w,
    "Duración de grabación"_w, "Durata di salvataggio"_w, "", "", ""};
const Item capacite = {
    "Capacité d'enregistrement"_w, "Recording capacity"_w, "Speicherungsfähigkeit"_w,
    "Capacidad de grabación"_w, "Capacità di salvataggio"_w, "", "", ""};
// Differs from manuel below only in French, Manuel against Manuelle; the other four languages
// share both texts.
const Item monocoup = {"Manuel"_w, "Manual"_w, "Manuelle"_w, "Manual"_w, "Manuale"_w, "", "", ""};
const Item aucune = {"Aucune"_w, "None"_w, "Keine"_w, "Ninguna"_w, "Nessuno"_w, "", "", ""};
const Item communication = {
    "Communication"_w, "Communication"_w, "Kommunikation"_w, "Communicación"_w, "Comunicazione"_w,
    "", "", ""};
const Item typemes = {
    "Type de mesure"_w, "Type of measurement"_w, "Jeweilig Meßart"_w, "Tipo de medida"_w,
    "Tipo di misurazione"_w, "", "", ""};
const Item gamme = {"Gamme"_w, "Range"_w, "Bereich"_w, "Rango"_w, "Gamma"_w, "", "", ""};
const Item mode = {"Mode"_w, "Mode"_w, "Mode"_w, "Modo"_w, "Modo"_w, "", "", ""};
const Item modedec = {
    "Mode de déclenchement"_w, "Trigger mode"_w, "Trigger Bereichswahl"_w, "Modo de disparo"_w,
    "Modo di attivazione"_w, "", "", ""};
const Item pente = {"Pente"_w, "Slope"_w, "Anstieg"_w, "Pendiente"_w, "Inclinazione"_w, "", "", ""};
const Item format = {"Format"_w, "Format"_w, "Format"_w, "Formato"_w, "Formato"_w, "", "", ""};
const Item precision = {
    "Précision"_w, "Precision"_w, "Genauigkeit"_w, "Precisión"_w, "Precisione"_w, "", "", ""};
const Item automatic = {
    "Automatique"_w, "Automatic"_w, "Automatische"_w, "Automática"_w, "Automatico"_w, "", "", ""};
const Item manuel = {"Manuelle"_w, "Manual"_w, "Manuelle"_w, "Manual"_w, "Manuale"_w, "", "", ""};
const Item insertext = {
    "Insertion de texte"_w, "Text insert"_w, "Text einsetzen"_w, "Insertar texto"_w,
    "Inserimento testo"_w, "", "", ""};
// A question in every language, with a blank before the question mark.
const Item printdef = {
    "Envoi des données sur l'imprimante par défaut ?"_w,
    "Datas sending to the default printer ?"_w, "Ausgabe der Daten zum Standarddrucker ?"_w,
    "Envío de los datos hacia la impresora por omisión ?"_w,
    "Invio dati alla stampante di default ?"_w, "", "", ""};
// Each text is five characters long; French, English and Italian keep a trailing blank to reach
// that length.
const Item date = {"Date "_w, "Date "_w, "Datum"_w, "Fecha"_w, "Data "_w, "", "", ""};
// Each text is six characters long: blanks follow Heure, Time, Hora and Ora to match the six
// letters of Stunde.
const Item heure = {"Heure "_w, "Time  "_w, "Stunde"_w, "Hora  "_w, "Ora   "_w, "", "", ""};
const Item config = {
    "Configuration"_w, "Setup"_w, "Konfiguration"_w, "Configuración"_w, "Configurazione"_w,
    "", "", ""};

// ---- Texts used outside the dialogs ---------------------------------------------------------
const Item confir1 = {
    "Êtes-vous sûr de vouloir quitter KELTA ?\n"_w, "Are you sure you want to quit KELTA ?\n"_w,
    "Wollen sie KELTA beenden ??\n"_w, "Está a punto de salir de KELTA ?\n"_w,
    "Uscire da KELTA ?\n"_w, "", "", ""};
// Like confir1, every text ends with a newline.
const Item confir2 = {
    "Fichier existant !   Voulez-vous l'écraser ?\n"_w,
    "File already exists !   Replace existing file ?\n"_w, "Datei existiert! Löschen ?\n"_w,
    "Fichero existente! Susituir ?\n"_w, "File esistente! Sovrascrivere ?\n"_w, "", "", ""};
// A button text whose first letter is marked in every language.
const Item annuler = {
    "__Annuler"_w, "__Cancel"_w, "__Abbrechen"_w, "__Anular"_w, "__Annulla"_w, "", "", ""};
const Item renommer = {
    "Renommer Fenêtre"_w, "Rename Window"_w, "Fenster Ändern"_w, "Renombrar Ventana"_w,
    "Rinomina Finestra"_w, "", "", ""};
// All five texts are padded with blanks to the length of the German text, which needs none.
const Item commande = {
    "Entrez le nouveau titre ....             "_w, "Enter a new title ....                   "_w,
    "Geben Sie bitte einen neuen Titel ein ..."_w, "Entrar el nuevo título ....              "_w,
    "Inserisci il nuovo titolo ...            "_w, "", "", ""};
const Item titre_feuille = {
    "Feuille EXCEL"_w, "EXCEL Sheet"_w, "EXCEL Blatt"_w, "Hoja de EXCEL"_w, "Foglio EXCEL"_w,
    "", "", ""};
const Item messag_ecras = {
    "Feuille déja existante !    Ecraser les données ?\n"_w,
    "Sheet already exist !    Overwrite Data ?\n"_w, "Blatt existiert!    Löschen ?\n"_w,
    "Hoja existente !    Susituir ?\n"_w, "Foglio già esistente !    Sovrascrivere i dati ?"_w,
    "", "", ""};
const Item messag_pret = {
    "EXCEL Prêt !\n"_w, "EXCEL Ready !\n"_w, "EXCEL fertig !\n"_w, "EXCEL listo !\n"_w,
    "EXCEL pronto !"_w, "", "", ""};
const Item messag_fin = {
    "Feuille prête.\n"_w, "Sheet ready.\n"_w, "Blatt fertig.\n"_w, "Hoja lista.\n"_w,
    "Foglio pronto.\n"_w, "", "", ""};
const Item attention = {
    "Attention !"_w, "Warning !"_w, "Achtung !"_w, "Cuidado !"_w, "Attenzione !"_w, "", "", ""};
const Item effacerDonnees = {
    "Les mesures actuelles vont être perdues. Voulez-vous continuer ?"_w,
    "The existing measurements will be lost. Do you want to continue ?"_w,
    "Die aktuellen Messungen werden verloren gehen. Möchten Sie fortsetzen ?"_w,
    "Las medidas actuales se perderán. Está seguro de que quiere continuar ?"_w,
    "Le misure attuali andranno perse, volete continuare ?"_w, "", "", ""};
// Lower-case in every language except German, where the noun takes a capital.
const Item texte = {"texte"_w, "text"_w, "Text"_w, "texto"_w, "testo"_w, "", "", ""};
// A single letter in each language: j in French and Spanish, d in English, t in German, g in
// Italian.
const Item jour = {"j"_w, "d"_w, "t"_w, "j"_w, "g"_w, "", "", ""};

// ---- Texts of the program's own (beyond the numbered messages) ------------------------------
// A value typed into a dialog that is no number: the channel's name (or nothing), the text.
const Item nonNombre = {
    "%s« %s » n'est pas un nombre."_w, "%s\"%s\" is not a number."_w, "%s„%s“ ist keine Zahl."_w,
    "%s«%s» no es un número."_w, "%s\"%s\" non è un numero."_w, "", "", ""};
// Beside a port number: the device it names and whether it can be opened.
const Item portPret = {
    "%s : disponible"_w, "%s: available"_w, "%s: verfügbar"_w, "%s: disponible"_w, "%s: disponibile"_w,
    "", "", ""};
// The %s takes the device name in every language. French sets a blank before the colon, the others
// do not.
const Item portAbsent = {
    "%s : absent"_w, "%s: no such device"_w, "%s: nicht vorhanden"_w, "%s: no existe"_w, "%s: assente"_w,
    "", "", ""};
// Two %s in the same order in all five texts, the device first and the group's name second, so one
// argument list serves every language.
const Item portRefus = {
    "%s : accès refusé ; ajoutez l'utilisateur au groupe %s, puis reconnectez-vous"_w,
    "%s: no permission; add this user to the group %s, then log in again"_w,
    "%s: kein Zugriff; den Benutzer zur Gruppe %s hinzufügen und neu anmelden"_w,
    "%s: sin permiso; añada el usuario al grupo %s y vuelva a iniciar la sesión"_w,
    "%s: nessun permesso; aggiungere l'utente al gruppo %s e rientrare nella sessione"_w, "", "", ""};
// One %s, the device, as in the other port texts.
const Item portInterdit = {
    "%s : accès refusé à cet utilisateur"_w, "%s: no permission for this user"_w,
    "%s: kein Zugriff für diesen Benutzer"_w, "%s: sin permiso para este usuario"_w,
    "%s: nessun permesso per questo utente"_w, "", "", ""};
const Item portOccupe = {
    "%s : utilisé par un autre programme"_w, "%s: in use by another program"_w,
    "%s: von einem anderen Programm belegt"_w, "%s: en uso por otro programa"_w,
    "%s: in uso da un altro programma"_w, "", "", ""};
const Item portNonSerie = {
    "%s : pas un port série"_w, "%s: not a serial port"_w, "%s: keine serielle Schnittstelle"_w,
    "%s: no es un puerto serie"_w, "%s: non è una porta seriale"_w, "", "", ""};
// Holds no %s, unlike the other port texts; the whole text is fixed.
const Item portUsb = {
    "trouvé par l'USB"_w, "found on the USB bridges"_w, "über USB gesucht"_w, "buscado por USB"_w,
    "cercato via USB"_w, "", "", ""};

// ---- Message popup titles: the word for "Error" ---------------------------------------------
const Item titre_erreur = {"Erreur"_w, "Error"_w, "Fehler"_w, "Error"_w, "Errore"_w, "", "", ""};

// ---- multi-entry tables ---------------------------------------------------------------------

// Yes/no question buttons: per language the pair (No, Yes).
const std::array<const char*, 12> cmdOui = {
    "Non"_w, "Oui"_w,  // French
    "No"_w, "Yes"_w,  // English
    "Nein"_w, "Ja"_w,  // German
    "No"_w, "Si"_w,  // Spanish
    "No"_w, "Si"_w,  // Italian
    "", ""};

// Colour list entries, entry-major: titres[5 * entry + language]. Entries 0-3 also name
// the channel curves in the Functions dialog.
const std::array<const char*, 52> titres = {
    // 0
    "Courbe Canal 1"_w, "Channel 1 Curve"_w, "1. Kanalkurve"_w, "Curva 1o canal"_w,
    "Curva 1° canale"_w,
    // 1
    "Courbe Canal 2"_w, "Channel 2 Curve"_w, "2. Kanalkurve"_w, "Curva 2o canal"_w,
    "Curva 2° canale"_w,
    // 2
    "Courbe Canal 3"_w, "Channel 3 Curve"_w, "3. Kanalkurve"_w, "Curva 3o canal"_w,
    "Curva 3° canale"_w,
    // 3
    "Courbe Canal 4"_w, "Channel 4 Curve"_w, "4. Kanalkurve"_w, "Curva 4o canal"_w,
    "Curva 4° canale"_w,
    // 4
    "Courbe Fonction"_w, "Function Curve"_w, "Funktion Kurve"_w, "Curva Función"_w,
    "Curva Funzione"_w,
    // 5
    "Fond du graphe"_w, "Background graph"_w, "Diagrammhintergrund"_w, "Fondo de gráfico"_w,
    "Sfondo del grafico"_w,
    // 6
    "Barre de titre du graphe actif"_w, "Active graph title"_w,
    "Titelleiste des aktiven Diagramms"_w, "Barra de título del gráfico activo"_w,
    "Barra del titolo del grafico attivo"_w,
    // 7
    "Curseur 1"_w, "Cursor 1"_w, "Cursor 1"_w, "Cursor 1"_w, "Cursore 1"_w,
    // 8
    "Curseur 2"_w, "Cursor 2"_w, "Cursor 2"_w, "Cursor 2"_w, "Cursore 2"_w,
    // 9
    "Réticule"_w, "Graticule"_w, "Gitter"_w, "Reticula"_w, "Griglia"_w,
    "", ""};

// Measurement types by measType, entry-major: mesure[5 * entry + language].
const std::array<const char*, 56> mesure = {
    // 0
    "Tension"_w, "Voltage"_w, "Spannung"_w, "Tensión"_w, "Tensione"_w,
    // 1
    "Courant"_w, "Current"_w, "Strom"_w, "Coriente"_w, "Corrente"_w,
    // 2
    "Capacité"_w, "Capacitance"_w, "Kapazität"_w, "Capacidad"_w, "Capacità"_w,
    // 3
    "Résistance"_w, "Resistance"_w, "Widerstand"_w, "Resistencia"_w, "Resistenza"_w,
    // 4
    "Puissance résistive"_w, "Resistive power"_w, "Ohm'sche Leistung"_w, "Potencia resistiva"_w,
    "Potenza resistiva"_w,
    // 5
    "dB"_w, "dB"_w, "dB"_w, "dB"_w, "dB"_w,
    // 6
    "Fréquence"_w, "Frequency"_w, "Frequenz"_w, "Frecuencia"_w, "Frequenza"_w,
    // 7
    "Tension diode"_w, "Diode voltage"_w, "Diodenspannung"_w, "Tensión diodo"_w, "Tensione diodo"_w,
    // 8
    "Température"_w, "Temperature"_w, "Temperatur"_w, "Temperatura"_w, "Temperatura"_w,
    // 9
    "Rapport cyclique"_w, "Duty cycle"_w, "Impulsberechnung"_w, "Factor de servicio"_w,
    "Rapporto ciclico"_w,
    // 10
    "Largeur d'impulsion"_w, "Impulse breadth"_w, "Tastverhältnis"_w, "Anchura de impulsiones"_w,
    "Larghezza dell'impulso"_w,
    ""};

// Trigger and filter conditions by trigKind / filterKind, language-major:
// niv_dec[9 * language + entry].
const std::array<const char*, 48> niv_dec = {
    // French
    "Aucun"_w, "Seuil supérieur"_w, "Seuil inférieur"_w, "Pente supérieure"_w, "Pente inférieure"_w,
    "Fenêtre extérieure"_w, "Fenêtre intérieure"_w, "Heure relative"_w, "Date/heure absolue"_w,
    // English
    "None"_w, "Higher threshold"_w, "Lower threshold"_w, "Higher slope"_w, "Lower slope"_w,
    "Outside window"_w, "Inside window"_w, "Relative time"_w, "Absolute time"_w,
    // German
    "Keine"_w, "Schwelle größer"_w, "Schwelle kleiner"_w, "Anstieg größer"_w,
    "Anstieg kleiner als"_w, "Fenster außerhalb"_w, "Fenster innerhalb"_w, "Relativzeit"_w,
    "Absolutzeit"_w,
    // Spanish
    "Ninguna"_w, "Umbral superior"_w, "Umbral inferior"_w, "Pendiente superiora"_w,
    "Pendiente inferiora"_w, "Ventana externa"_w, "Ventana interna"_w, "Hora relativa"_w,
    "Hora absoluta"_w,
    // Italian
    "Nessuno"_w, "Soglia superiore"_w, "Soglia inferiore"_w, "Inclinazione superiore"_w,
    "Inclinazione inferiore"_w, "Finestra esterna"_w, "Finestra interna"_w, "Ora relativa"_w,
    "Data/ora assoluta"_w,
    "", "", ""};

// Numbered messages, message-major: erreur[5 * message + language]. Every number keeps its
// place, also those no operation shows.
const std::array<const char*, 155> erreur = {
    // 0
    "Fichier KELTA.INI introuvable"_w,
    "File KELTA.INI not found"_w,
    "Setup file KELTA.INI nicht gefunden"_w,
    "Fichero KELTA.INI no encontrado"_w,
    "Impossibile trovare il file KELTA.INI"_w,
    // 1
    "Impossible d'ouvrir d'autres Fenêtres"_w,
    "Cannot open more Windows"_w,
    "Maximale Fensteranzahl überschissen"_w,
    "Impossible abrir otras ventanas"_w,
    "Impossibile aprire altre finestre"_w,
    // 2
    "Icône de barre d'outils introuvable"_w,
    "Toolbar icon not found"_w,
    "Symbolleisten Icon nicht gefunden"_w,
    "No se encuentra el icono de la barra de herramientas"_w,
    "Impossibile trovare l’icona della barra strumenti"_w,
    // 3
    "Type de fichier invalide"_w,
    "Invalid file type"_w,
    "Ungültiger File Typ"_w,
    "Tipo de fichero no válido"_w,
    "Tipo di file non valido"_w,
    // 4
    "Aucun graphe n'a été sélectionné"_w,
    "No graph selected"_w,
    "Wählen Sie einen Diagramm"_w,
    "Seleccionar un gráfico"_w,
    "Nessun grafico selezionato"_w,
    // 5
    "Répertoire de travail introuvable"_w,
    "Working directory not found"_w,
    "Arbeitsverzeichnis nicht gefunden"_w,
    "Directorio de trabajo inexistente"_w,
    "Directory di lavoro introvabile"_w,
    // 6
    "Mauvaise position du commutateur"_w,
    "The position of the rotary switch is not ready"_w,
    "Falsche Schalterstellung"_w,
    "Mala posición del conmutator"_w,
    "Posizione commutatore errata"_w,
    // 7
    "Format de fichier invalide"_w,
    "Invalid format file"_w,
    "Ungültiges File Format"_w,
    "Formato de fichero no válido"_w,
    "Formato file non valido"_w,
    // 8
    "Fichier executable EXCEL invalide"_w,
    "EXCEL executable file invalid"_w,
    "Ungültiges EXCELprogramm"_w,
    "Fichero ejecutable EXCEL no válido"_w,
    "File eseguibile EXCEL non valido"_w,
    // 9
    "Impossible de lancer EXCEL"_w,
    "Cannot launch EXCEL"_w,
    "Fehler beim EXCEL starten"_w,
    "Error en el lanzamiento de EXCEL"_w,
    "Impossibile avviare EXCEL"_w,
    // 10
    "Erreur de protocole TCP/IP.\n"
    "Vérifier que ce protocole est correctement pris en charge."_w,
    "TCP/IP protocol error.\n"
    "Check that this protocol is handled correctly."_w,
    "Protokollfehler TCP/IP.\n"
    "Bitte überprüfen Sie, ob dieses Protokoll korrekt angewandt wurde."_w,
    "Error de protocolo TCP/IP.\n"
    "Compruebe que este protocolo funciona correctamente."_w,
    "Errore di protocollo TCP/IP.\n"
    "Verificare che il protocollo sia stato adeguatamente preso in considerazione."_w,
    // 11
    "Erreur de lecture vers EXCEL"_w,
    "Error reading EXCEL"_w,
    "Fehler bei der Datenübertragung zum Blatt"_w,
    "Error en la transferencia de los datos hacia la hoja"_w,
    "Errore di lettura su EXCEL"_w,
    // 12
    "Erreur d'écriture vers EXCEL"_w,
    "Error writing to EXCEL"_w,
    "Fehler bei der Datenübertragung zum Blatt"_w,
    "Error en la transferencia de los datos hacia la hoja"_w,
    "Errore di scrittura su EXCEL"_w,
    // 13
    "Option non disponible sur cet appareil"_w,
    "Option not available on this instrument"_w,
    "Option für dieses Gerät nicht verfügbar"_w,
    "Option no disponible en este aparato"_w,
    "Opzion non disponibile su quest'apparecchio"_w,
    // 14
    "Aucune courbe dans ce graphe"_w,
    "No waveform in this graph"_w,
    "Keine Kurven in diesem Diagramm"_w,
    "Ninguna curva en el gráfico"_w,
    "Nessuna curva sul grafico"_w,
    // 15
    "Le nom de fichier doit comprendre 8 caractères"_w,
    "Filename must be 8 characters long"_w,
    "Filename benötigt 8 Zeichen"_w,
    "El nombre del fichero debe tener 8 caracteres"_w,
    "Il nome del file deve contenere 8 caratteri"_w,
    // 16
    "Il faut 2 courbes pour cette fonction"_w,
    "Two waveforms required for this function"_w,
    "Funktion benötigt 2 Kurven"_w,
    "Se necesitan dos curvas para esta función"_w,
    "Per questa funzione servono 2 curve"_w,
    // 17
    "Attention !  Fermeture d'EXCEL"_w,
    "Warning !  EXCEL will be closed"_w,
    "Achtung !  EXCEL beenden"_w,
    "Cuidado !  EXCEL cerrado"_w,
    "Attenzione !  Chiusura di EXCEL"_w,
    // 18
    "Fichier introuvable"_w,
    "No file found"_w,
    "File nicht gefunden"_w,
    "Fichero no encontrado"_w,
    "File non trovato"_w,
    // 19
    "Port série occupé"_w,
    "Serial port occupied"_w,
    "Serieller Anschluss besetzt"_w,
    "Puerto serie ocupado"_w,
    "Porta seriale occupato"_w,
    // 20
    "Message invalide ou Time Out"_w,
    "Invalid message or Time Out"_w,
    "Kommunikationfehler oder Time Out"_w,
    "Mensaje no válido o Time Out"_w,
    "Messaggio non valido o Time Out"_w,
    // 21
    "Numéro de port série invalide"_w,
    "Invalid serial port number"_w,
    "Nummer des seriellen Anschlusses ungültig"_w,
    "Número de puerto serie inválido"_w,
    "Numero di porta seriale non valido"_w,
    // 22
    "Mesure non disponible sur cet appareil"_w,
    "Measure not available on this instrument"_w,
    "Messung für dieses Gerät nicht verfügbar"_w,
    "Medida no disponible en este aparato"_w,
    "Misura non disponibile su quest'apparecchio"_w,
    // 23
    "Erreur d'ouverture de fichier"_w,
    "Error openning file"_w,
    "Fehler beim datei öffnen"_w,
    "Error en la apertura del fichero"_w,
    "Errore di apertura file"_w,
    // 24
    "Erreur d'écriture vers un fichier"_w,
    "Error writing file "_w,
    "Fehler beim file schreiben"_w,
    "Error en la escritura del fichero"_w,
    "Errore di scrittura su file"_w,
    // 25
    "Interprétation incorrecte"_w,
    "Error interpreting response"_w,
    "Übersetzungs Fehler"_w,
    "Interpretación incorrecta"_w,
    "Interpretazione errata"_w,
    // 26
    "Voie inactive"_w,
    "Channel not active"_w,
    "Kanal inaktiv"_w,
    "Canal inactivo"_w,
    "Canale non attivo"_w,
    // 27
    "Opération non autorisée"_w,
    "Impossible to do this command"_w,
    "Befehl unmöglich"_w,
    "Mando imposible"_w,
    "Operazione non autorizzata"_w,
    // 28
    "Fichier déja existant"_w,
    "Existing file"_w,
    "Datei existiert"_w,
    "Fichero existente"_w,
    "File già esistente"_w,
    // 29
    "Pas de canal actif"_w,
    "No chanel enabled"_w,
    "Alle Kanäle sind geschlossen"_w,
    "No hay canal activo"_w,
    "Nessun canale attivo"_w,
    // 30
    "Vitesse d'acquisition trop rapide"_w,
    "Acquisition speed to fast"_w,
    "Erfassungsgeschwindigkeit zu schnelle"_w,
    "Velocidad de adquisición demasiado rápida"_w,
    "Velocità di acquisizione troppo elevata"_w};

// ---- untranslated tables --------------------------------------------------------------------

// Unit text of a measurement type, by measType.
const std::array<const char*, 13> typ = {
    "V", "A", "F", "Ohm", "VA", "dB", "Hz", "Vd", "°"_w, "%", "s", "W", "dBm"};

// Entries 0-2: mode suffix by mode; entries 3-5: temperature scale letter by mode.
const std::array<const char*, 6> mod = {"dc", "ac", "acdc", "C", "F", "K"};

// Unit of the main quantity of an imported memory record.
const std::array<const char*, 13> typStore = {
    "Vdc", "Vac", "Vacdc", "Adc", "Aac", "Aacdc", "Ohm", "Hz", "F", "°C"_w, "°F"_w, "K", "Math"};

// Secondary unit pairs of imported varel memory records: pair p is entries 2p and 2p + 1.
const std::array<const char*, 18> typStor2 = {
    "",    "",       // 0
    "s",   "Hz",     // 1
    "dB",  "Hz",     // 2
    "Ohm", "dBm",    // 3
    "Pk",  "CF",     // 4
    "PkMin", "PkMax",  // 5
    "Ohm", "W",      // 6
    "s",   "%+",     // 7
    "s",   "%-"};    // 8

// Secondary units of imported quiro memory records.
const std::array<const char*, 28> typStor3 = {
    "",    "Hz",  "s",   "Math", "dB",   "dBm",     "Ref",     "Pk+",     "Pk-", "CF",  // 0-9
    "W",   "Ref", "VxA", "A",    "%+",   "%-",      "s+",      "s-",      "+",   "-",   // 10-19
    "Min", "Max", "Avg", "Spec", "Spec", "Rel ref", "Rel abs", "Rel per"};             // 20-27

// Suffix of the manual of each language (KELTA_<country>.pdf).
const std::array<const char*, 5> country = {"fr", "gb", "de", "es", "it"};

// ---- Texts added for the recording dialogs --------------------------------------------------
const Item sonAlarme = {
    "Alarme sonore"_w, "Sound the alarm"_w, "Akustischer Alarm"_w, "Alarma sonora"_w,
    "Allarme sonoro"_w, "", "", ""};
// Takes the same two arguments as nonNombre: the channel's name or nothing, then the typed text.
// The first %s stands directly before the opening quote, so any blank after a name must come with
// the name.
const Item horsLimites = {
    "%s« %s » est hors des limites de l'axe."_w, "%s\"%s\" is beyond the range of the axis."_w,
    "%s„%s“ liegt außerhalb des Achsenbereichs."_w, "%s«%s» está fuera del rango del eje."_w,
    "%s\"%s\" è fuori dai limiti dell'asse."_w, "", "", ""};

// ---- Texts added for the derived curves -----------------------------------------------------
// Kinds of the Functions dialog's selector (besides "None", aucune, and "X-Y").
const Item somme = {"Somme"_w, "Sum"_w, "Summe"_w, "Suma"_w, "Somma"_w, "", "", ""};
const Item difference = {
    "Différence"_w, "Difference"_w, "Differenz"_w, "Diferencia"_w, "Differenza"_w, "", "", ""};
const Item produit = {"Produit"_w, "Product"_w, "Produkt"_w, "Producto"_w, "Prodotto"_w, "", "", ""};
const Item quotient = {"Quotient"_w, "Quotient"_w, "Quotient"_w, "Cociente"_w, "Quoziente"_w, "", "", ""};

// ---- Texts added for the recording's journal ------------------------------------------------
const Item recupererEnreg = {
    "Récupérer l'enregistrement du %s (%i points) ?"_w, "Recover the recording of %s (%i points)?"_w,
    "Die Aufzeichnung vom %s (%i Punkte) wiederherstellen?"_w, "¿Recuperar la grabación del %s (%i puntos)?"_w,
    "Recuperare la registrazione del %s (%i punti)?"_w, "", "", ""};
// Two %s: first the journal's name, then the name it is kept under, in that order in all five
// texts.
const Item journalIllisible = {
    "Le journal d'enregistrement %s est illisible ; il est conservé sous le nom %s."_w,
    "The recording journal %s cannot be read; it is kept as %s."_w,
    "Das Aufzeichnungsjournal %s ist nicht lesbar; es wird als %s aufbewahrt."_w,
    "El diario de grabación %s no se puede leer; se conserva como %s."_w,
    "Il giornale di registrazione %s è illeggibile; è conservato come %s."_w, "", "", ""};

// ---- Texts added for the colours, information and help dialogs ------------------------------
const Item lienAccueil = {
    "Site web de KELTA"_w, "KELTA home page"_w, "KELTA-Homepage"_w, "Página web de KELTA"_w,
    "Sito web di KELTA"_w, "", "", ""};
const Item lienSupport = {
    "Assistance en ligne"_w, "Online support"_w, "Online-Support"_w, "Soporte en línea"_w,
    "Assistenza online"_w, "", "", ""};
// The %s follows a newline, so the path stands on a line of its own in every language.
const Item manuelAbsent = {
    "Le manuel d'utilisation est introuvable :\n%s"_w, "The user manual cannot be found:\n%s"_w,
    "Das Benutzerhandbuch wurde nicht gefunden:\n%s"_w, "No se encuentra el manual del usuario:\n%s"_w,
    "Il manuale d'uso non è stato trovato:\n%s"_w, "", "", ""};
// The %s stands alone after the newline, as in manuelAbsent.
const Item ouvertureImpossible = {
    "Aucun programme du système ne peut ouvrir :\n%s"_w, "No program on this system can open:\n%s"_w,
    "Kein Programm auf diesem System kann Folgendes öffnen:\n%s"_w,
    "Ningún programa de este sistema puede abrir:\n%s"_w,
    "Nessun programma di questo sistema può aprire:\n%s"_w, "", "", ""};
// Two adjacent literals with the _w suffix form one text, and the suffix applies to the joined
// whole. The first %s is the refused address, the second the kelta.conf key.
const Item adresseRefusee = {
    "Adresse web refusée (seules les adresses http:// et https:// sont ouvertes) :\n%s\n"
    "Corrigez la clé %s de kelta.conf."_w,
    "Web address refused (only http:// and https:// addresses are opened):\n%s\n"
    "Correct the key %s in kelta.conf."_w,
    "Webadresse abgelehnt (nur http://- und https://-Adressen werden geöffnet):\n%s\n"
    "Korrigieren Sie den Schlüssel %s in kelta.conf."_w,
    "Dirección web rechazada (solo se abren direcciones http:// y https://):\n%s\n"
    "Corrija la clave %s de kelta.conf."_w,
    "Indirizzo web rifiutato (si aprono solo indirizzi http:// e https://):\n%s\n"
    "Correggere la chiave %s di kelta.conf."_w,
    "", "", ""};
// Three %i: the text's length, then the count a recording keeps, given twice. With 120 and 100 the
// English text reads: The text is 120 characters long; a recording keeps 100. Keep only the first
// 100 characters?
const Item commentaireLong = {
    "Le texte compte %i caractères ; un enregistrement en garde %i.\n"
    "Garder seulement les %i premiers caractères ?"_w,
    "The text is %i characters long; a recording keeps %i.\n"
    "Keep only the first %i characters?"_w,
    "Der Text ist %i Zeichen lang; eine Aufzeichnung behält %i.\n"
    "Nur die ersten %i Zeichen behalten?"_w,
    "El texto tiene %i caracteres; una grabación guarda %i.\n"
    "¿Conservar solo los %i primeros caracteres?"_w,
    "Il testo è lungo %i caratteri; una registrazione ne conserva %i.\n"
    "Conservare solo i primi %i caratteri?"_w,
    "", "", ""};

// ---- Texts added for the Help menu --------------------------------------------------------------
const Item item_support = {"__Assistance sur le web"_w, "__Support on the web"_w, "__Hilfe im Internet"_w,
                           "__Asistencia en la web"_w, "__Assistenza sul web"_w, "", "", ""};

// ---- Texts added for the spreadsheet export and printing ------------------------------------
const Item garderNom = {
    "Garder le nom"_w, "Keep the name"_w, "Namen behalten"_w, "Conservar el nombre"_w,
    "Mantieni il nome"_w, "", "", ""};
const Item ouvrirFeuille = {
    "Ouvrir chaque feuille écrite"_w, "Open each sheet once written"_w,
    "Jedes geschriebene Blatt öffnen"_w, "Abrir cada hoja escrita"_w,
    "Apri ogni foglio scritto"_w, "", "", ""};
// One %s after the newline; every language spells out the rule of 1 to 99 characters with no
// directory.
const Item nomFeuilleInvalide = {
    "Le nom de la feuille doit être un nom de fichier de 1 à 99 caractères, sans répertoire :\n%s"_w,
    "The sheet name must be a file name of 1 to 99 characters, without a directory:\n%s"_w,
    "Der Blattname muss ein Dateiname mit 1 bis 99 Zeichen ohne Verzeichnis sein:\n%s"_w,
    "El nombre de la hoja debe ser un nombre de fichero de 1 a 99 caracteres, sin directorio:\n%s"_w,
    "Il nome del foglio deve essere un nome di file da 1 a 99 caratteri, senza directory:\n%s"_w,
    "", "", ""};
// Two %s: the file on its own line, then a reason in parentheses on the next.
const Item feuilleNonEcrite = {
    "La feuille n'a pas pu être écrite :\n%s\n(%s)\nUn fichier existant de ce nom est resté tel quel."_w,
    "The sheet could not be written:\n%s\n(%s)\nAn existing file of that name was left as it was."_w,
    "Das Blatt konnte nicht geschrieben werden:\n%s\n(%s)\nEine vorhandene Datei dieses Namens blieb unverändert."_w,
    "No se pudo escribir la hoja:\n%s\n(%s)\nUn fichero existente con ese nombre se ha dejado como estaba."_w,
    "Impossibile scrivere il foglio:\n%s\n(%s)\nUn file esistente con questo nome è rimasto invariato."_w,
    "", "", ""};
// Same layout as feuilleNonEcrite: the workbook's path, then a reason in parentheses.
const Item modeleIllisible = {
    "Le classeur modèle ne peut pas être lu ; les feuilles sont écrites sans lui :\n%s\n(%s)"_w,
    "The template workbook cannot be read; sheets are written without it:\n%s\n(%s)"_w,
    "Die Vorlagenmappe kann nicht gelesen werden; die Blätter werden ohne sie geschrieben:\n%s\n(%s)"_w,
    "No se puede leer el libro plantilla; las hojas se escriben sin él:\n%s\n(%s)"_w,
    "Impossibile leggere la cartella modello; i fogli vengono scritti senza di essa:\n%s\n(%s)"_w,
    "", "", ""};
const Item repertoireProtege = {
    "Aucun fichier ne peut être écrit dans le répertoire de travail :\n%s"_w,
    "No file can be written in the working directory:\n%s"_w,
    "Im Arbeitsverzeichnis kann keine Datei geschrieben werden:\n%s"_w,
    "No se puede escribir ningún fichero en el directorio de trabajo:\n%s"_w,
    "Nessun file può essere scritto nella directory di lavoro:\n%s"_w,
    "", "", ""};
// A yes-or-no question with no %s; the line break separates the finding from the question.
const Item aucuneImprimante = {
    "Aucune imprimante n'est installée.\nImprimer dans un fichier PDF ?"_w,
    "No printer is installed.\nPrint to a PDF file instead?"_w,
    "Es ist kein Drucker installiert.\nIn eine PDF-Datei drucken?"_w,
    "No hay ninguna impresora instalada.\n¿Imprimir en un fichero PDF?"_w,
    "Nessuna stampante installata.\nStampare in un file PDF?"_w,
    "", "", ""};
// A name followed by three dots in every language, with no mnemonic mark.
const Item imprimerPdf = {
    "Imprimer en PDF ..."_w, "Print to PDF ..."_w, "Als PDF drucken ..."_w, "Imprimir en PDF ..."_w,
    "Stampa in PDF ..."_w, "", "", ""};
const Item impressionEchec = {
    "L'impression n'a pas pu être faite :\n%s"_w, "The printout could not be made:\n%s"_w,
    "Der Ausdruck konnte nicht erstellt werden:\n%s"_w, "No se pudo realizar la impresión:\n%s"_w,
    "Impossibile eseguire la stampa:\n%s"_w, "", "", ""};

// ---- Texts added for the trigger, the status line and the typing mistakes ------------------
const Item dateDepassee = {
    "La date de déclenchement est passée : démarrer maintenant ?\n%s"_w,
    "The trigger date has passed: start now?\n%s"_w,
    "Das Trigger-Datum ist bereits vorbei: jetzt starten?\n%s"_w,
    "La fecha de disparo ya ha pasado: ¿empezar ahora?\n%s"_w,
    "La data di attivazione è già passata: avviare ora?\n%s"_w,
    "", "", ""};
// The statement form of dateDepassee: it announces the start instead of asking, with the same %s
// after the newline.
const Item dateDepasseeDemarrage = {
    "La date de déclenchement est passée : l'enregistrement démarre maintenant.\n%s"_w,
    "The trigger date has passed: the recording starts now.\n%s"_w,
    "Das Trigger-Datum ist bereits vorbei: die Aufzeichnung beginnt jetzt.\n%s"_w,
    "La fecha de disparo ya ha pasado: la grabación empieza ahora.\n%s"_w,
    "La data di attivazione è già passata: la registrazione inizia ora.\n%s"_w,
    "", "", ""};
// One %s after the colon; French keeps a blank before the colon.
const Item etatAttente = {
    "Attente du déclenchement : %s"_w, "Waiting for the trigger: %s"_w, "Warten auf den Trigger: %s"_w,
    "Esperando el disparo: %s"_w, "In attesa dell'attivazione: %s"_w, "", "", ""};
// The word order differs by language, with the %s before or after the word, so the caller passes
// only the text that replaces %s.
const Item etatReste = {"encore %s"_w, "%s left"_w, "noch %s"_w, "faltan %s"_w, "mancano %s"_w, "", "", ""};
const Item etatEnregistrement = {
    "Enregistrement en cours"_w, "Recording"_w, "Aufzeichnung läuft"_w, "Grabando"_w,
    "Registrazione in corso"_w, "", "", ""};
const Item etatArret = {"Arrêté"_w, "Stopped"_w, "Gestoppt"_w, "Detenido"_w, "Fermo"_w, "", "", ""};
// Two %i around a slash, in the same order in every language.
const Item etatPoints = {
    "%i / %i points"_w, "%i / %i points"_w, "%i / %i Punkte"_w, "%i / %i puntos"_w, "%i / %i punti"_w,
    "", "", ""};
// The 12 characters are three day digits, a blank and eight for hh:mm:ss; 000 01:30:00 counts 3 +
// 1 + 8 = 12.
const Item formeDuree = {
    "Durée « %s » : 12 caractères, jjj hh:mm:ss (jours, heures, minutes et secondes de 00 à 59), "
    "p. ex. 000 01:30:00."_w,
    "Duration \"%s\": 12 characters, ddd hh:mm:ss (days, hours, minutes and seconds 00 to 59), "
    "e.g. 000 01:30:00."_w,
    "Dauer „%s“: 12 Zeichen, TTT hh:mm:ss (Tage, Stunden, Minuten und Sekunden 00 bis 59), "
    "z. B. 000 01:30:00."_w,
    "Duración «%s»: 12 caracteres, ddd hh:mm:ss (días, horas, minutos y segundos de 00 a 59), "
    "p. ej. 000 01:30:00."_w,
    "Durata \"%s\": 12 caratteri, ggg hh:mm:ss (giorni, ore, minuti e secondi da 00 a 59), "
    "ad es. 000 01:30:00."_w,
    "", "", ""};
// Two %s in the same order in every language: the duration first, then the capacity in
// parentheses.
const Item dureeTropLongue = {
    "Durée %s : plus longue que la capacité d'enregistrement à cet intervalle (%s)."_w,
    "Duration %s: longer than the recording capacity at this interval (%s)."_w,
    "Dauer %s: länger als die Speicherungsfähigkeit bei diesem Intervall (%s)."_w,
    "Duración %s: más larga que la capacidad de grabación con este intervalo (%s)."_w,
    "Durata %s: più lunga della capacità di salvataggio con questo intervallo (%s)."_w,
    "", "", ""};
// Two %s: a leading name, then the typed text in quotes. hh:mm:ss takes exactly 8 characters, as
// in 01:30:00.
const Item formeDelai = {
    "%s « %s » : 8 caractères, hh:mm:ss (minutes et secondes de 00 à 59), p. ex. 01:30:00."_w,
    "%s \"%s\": 8 characters, hh:mm:ss (minutes and seconds 00 to 59), e.g. 01:30:00."_w,
    "%s „%s“: 8 Zeichen, hh:mm:ss (Minuten und Sekunden 00 bis 59), z. B. 01:30:00."_w,
    "%s «%s»: 8 caracteres, hh:mm:ss (minutos y segundos de 00 a 59), p. ej. 01:30:00."_w,
    "%s \"%s\": 8 caratteri, hh:mm:ss (minuti e secondi da 00 a 59), ad es. 01:30:00."_w,
    "", "", ""};
// The 19 characters are ten for the date with a four-digit year, a blank and eight for the time:
// 31-12-2027 08:00:00 counts 10 + 1 + 8.
const Item formeDate = {
    "%s « %s » : 19 caractères, jj-mm-aaaa hh:mm:ss, p. ex. 31-12-2027 08:00:00."_w,
    "%s \"%s\": 19 characters, mm-dd-yyyy hh:mm:ss, e.g. 12-31-2027 08:00:00."_w,
    "%s „%s“: 19 Zeichen, TT-MM-JJJJ hh:mm:ss, z. B. 31-12-2027 08:00:00."_w,
    "%s «%s»: 19 caracteres, dd-mm-aaaa hh:mm:ss, p. ej. 31-12-2027 08:00:00."_w,
    "%s \"%s\": 19 caratteri, gg-mm-aaaa hh:mm:ss, ad es. 31-12-2027 08:00:00."_w,
    "", "", ""};
// One %s, the date named in the sentence.
const Item dateInexistante = {
    "Date : le %s n'existe pas."_w, "Date: %s does not exist."_w, "Datum: %s gibt es nicht."_w,
    "Fecha: %s no existe."_w, "Data: %s non esiste."_w, "", "", ""};
// The accepted range, 00:00:00 to 23:59:59, is written out in each text after the %s.
const Item heureInexistante = {
    "Heure : %s n'existe pas (de 00:00:00 à 23:59:59)."_w, "Time: %s does not exist (00:00:00 to 23:59:59)."_w,
    "Uhrzeit: %s gibt es nicht (00:00:00 bis 23:59:59)."_w, "Hora: %s no existe (de 00:00:00 a 23:59:59)."_w,
    "Ora: %s non esiste (da 00:00:00 a 23:59:59)."_w, "", "", ""};

}  // namespace kelta::tr
