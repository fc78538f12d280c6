/*
 * Brings up the main window on top of the program fixture. The display callbacks are registered by
 * name, and the language, directory, port and curve colours are set. The window is then loaded,
 * connected and shown, and the tile command is run through the window menu's callback.
 */
#include "tests/support/main_window.h"

#include "acquisition/records.h"
#include "display/colours.h"
#include "display/cursors.h"
#include "display/display_menu.h"
#include "display/edit_menu.h"
#include "display/functions.h"
#include "display/help.h"
#include "display/information.h"
#include "display/time_axis.h"
#include "display/windows.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta::test {

void MainWindowTest::SetUp() {
    ProgramTest::SetUp();
    ui::RegisterCallback("Gestion_fenetre", Gestion_fenetre);
    ui::RegisterCallback("Gestion_affichage", Gestion_affichage);
    ui::RegisterCallback("Couleurs", Couleurs);
    ui::RegisterCallback("Fermeture_couleurs", Fermeture_couleurs);
    ui::RegisterCallback("Informations", Informations);
    ui::RegisterCallback("Fermeture_informations", Fermeture_informations);
    ui::RegisterCallback("Gestion_aide", Gestion_aide);
    ui::RegisterCallback("Presentation", Presentation);
    ui::RegisterCallback("Fermeture_presentation", Fermeture_presentation);
    ui::RegisterCallback("Repere_fenetre", Repere_fenetre);
    ui::RegisterCallback("ScrollBarCallback", ScrollBarCallback);
    ui::RegisterCallback("ValCurseur", ValCurseur);
    ui::RegisterCallback("IndexTableau", IndexTableau);
    ui::RegisterCallback("Gestion_edition", Gestion_edition);
    ui::RegisterCallback("Minmax", Minmax);
    ui::RegisterCallback("Fermeture_insertext", Fermeture_insertext);
    ui::RegisterCallback("Config_fonction", Config_fonction);
    ui::RegisterCallback("Fermeture_fonctions", Fermeture_fonctions);
    // These records are set ahead of LoadMainWindow and Maj_connexion, so that both start from the
    // temporary home and port 1 on channel 0.
    langue = 1;
    directory = Home();
    Mesure[0].port = 1;
    // Each channel's curve colour comes from the color table at the same index.
    for (int ch = 0; ch < kChannels; ++ch) Mesure[static_cast<std::size_t>(ch)].curveColor = color[static_cast<std::size_t>(ch)];
    // A failed load ends SetUp here, and gtest then skips the test body, so no test runs on a
    // half-built window.
    ASSERT_EQ(LoadMainWindow(), 0);
    Maj_connexion();
    ui::DisplayPanel(FenPrinc.main);
    // The window menu's callback is called directly with the tile item and the main panel, in
    // place of a pick from the menu.
    Gestion_fenetre(menu, uir::MENU_WINDOW_TILE, nullptr, FenPrinc.main);
}

}  // namespace kelta::test
