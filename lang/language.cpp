/*
 * Relabels the menu bar and the data window in the current language, and keeps the listeners that
 * other layers install for their own texts. Changement_langue first sets each menu id in
 * kMenuLabels to its item's current text and names the data window's menu entry. It then runs the
 * listeners in g_listeners and titles the data window's panel last. SetLanguageListener is the
 * only writer of g_listeners, which lasts for the whole run.
 */
#include "lang/language.h"

#include <string>
#include <utility>
#include <vector>

#include "acquisition/records.h"
#include "lang/translations.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta {
namespace {

using namespace uir;

// Holds a pointer to the item rather than a text, so the text is chosen in the language current at
// each call.
struct Label {
    int id;
    const tr::Item* text;
};

// Menus and items relabelled by the language. The Help menu's name, the support entry, Min and
// Max, the recent files, the language entries and the graph windows' entries keep their names.
constexpr Label kMenuLabels[] = {
    {MENU_FILE, &tr::barre_fichier},
    {MENU_SETUP, &tr::barre_parametre},
    {MENU_EDIT, &tr::barre_edition},
    {MENU_OPTIONS, &tr::barre_options},
    {MENU_DISPLAY, &tr::barre_affichag},
    {MENU_WINDOW, &tr::barre_fenetre},
    {MENU_FILE_NEW, &tr::item_nouveau},
    {MENU_FILE_OPEN, &tr::item_ouvrir},
    {MENU_FILE_SAVE, &tr::item_enregist},
    {MENU_FILE_IMPORT, &tr::item_importer},
    {MENU_FILE_RUN, &tr::item_lancer},
    {MENU_FILE_STOP, &tr::item_stop},
    {MENU_FILE_PRINT, &tr::item_imprimer},
    {MENU_FILE_EXIT, &tr::item_quitter},
    {MENU_SETUP_COMM, &tr::item_communication},
    {MENU_SETUP_MEASURE, &tr::item_typemes},
    {MENU_SETUP_INTERVAL, &tr::item_interval},
    {MENU_SETUP_TRIGGER, &tr::item_declench},
    {MENU_SETUP_SORT, &tr::item_tri},
    {MENU_SETUP_ABSTIME, &tr::item_tpsabs},
    {MENU_SETUP_RELTIME, &tr::item_tpsreel},
    {MENU_SETUP_SCALES, &tr::item_echelle},
    {MENU_SETUP_ALARM, &tr::item_alarme},
    {MENU_SETUP_FACTOR, &tr::item_facteur},
    {MENU_EDIT_TEXT1, &tr::item_text1},
    {MENU_EDIT_TEXT2, &tr::item_text2},
    {MENU_EDIT_TEXT3, &tr::item_text3},
    {MENU_EDIT_COPY, &tr::item_copgra},
    {MENU_EDIT_RENAME, &tr::item_rengra},
    {MENU_OPTIONS_EXCEL, &tr::item_excel},
    {MENU_OPTIONS_FUNCTIONS, &tr::item_fonction},
    {MENU_OPTIONS_LANGUAGE, &tr::item_langue},
    {MENU_OPTIONS_SAVE, &tr::item_enregist2},
    {MENU_DISPLAY_GRID, &tr::item_reticule},
    {MENU_DISPLAY_CURSORS, &tr::item_curseur},
    {MENU_DISPLAY_LEGEND, &tr::item_legende},
    {MENU_DISPLAY_INFO, &tr::item_info},
    {MENU_DISPLAY_COLORS, &tr::item_couleur},
    {MENU_DISPLAY_ZOOMIN, &tr::item_zoomplus},
    {MENU_DISPLAY_ZOOMOUT, &tr::item_zoommoins},
    {MENU_DISPLAY_FULL, &tr::item_ecran},
    {MENU_WINDOW_CASCADE, &tr::item_cascade},
    {MENU_WINDOW_TILE, &tr::item_mosaique},
    {MENU_HELP_CONTENTS, &tr::item_contenu},
    {MENU_HELP_SUPPORT, &tr::item_support},
    {MENU_HELP_ABOUT, &tr::item_aproposd},
};

// A vector rather than a map, so listeners run in the order their owners were first added, and a
// replaced listener keeps its place.
std::vector<std::pair<std::string, std::function<void()>>> g_listeners;

}  // namespace

void SetLanguageListener(const std::string& owner, std::function<void()> listener) {
    // Linear search by owner name. A match is replaced in place, even by an empty function, which
    // stays in the list and is only skipped when listeners run.
    for (auto& [name, fn] : g_listeners)
        if (name == owner) {
            fn = std::move(listener);
            return;
        }
    g_listeners.emplace_back(owner, std::move(listener));
}

void Changement_langue() {
    // With menu 0 or negative the menu bar is left alone, while listeners and the panel title
    // still run.
    if (menu > 0) {
        for (const Label& l : kMenuLabels) ui::SetMenuBarAttribute(menu, l.id, ui::ATTR_ITEM_NAME, tr::T(*l.text));
        if (Info[0].menuItem > 0) ui::SetMenuBarAttribute(menu, Info[0].menuItem, ui::ATTR_ITEM_NAME, tr::T(tr::donnee));
    }
    for (const auto& [owner, listener] : g_listeners)
        if (listener) listener();
    if (Info[0].panel > 0) ui::SetPanelAttribute(Info[0].panel, ui::ATTR_TITLE, tr::T(tr::donnee));
}

}  // namespace kelta
