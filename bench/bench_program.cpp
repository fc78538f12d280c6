/*
 * StartedProgram gives each benchmark a started program in a fresh temporary program directory.
 * The constructor points the program at that directory, installs a scripted responder with the
 * first-start answers queued, resets the records and calls StartUp. The destructor undoes this in
 * reverse order: it discards what StartUp showed, resets the records, restores the previous
 * responder and deletes the directory.
 */
#include "bench/bench_program.h"

#include <stdlib.h>

#include <filesystem>

#include "acquisition/records.h"
#include "app/startup.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "resources/uir.h"

namespace kelta::bench {

void DiscardProgramWindows() {
    if (gToolbar > 0) ui::DiscardToolbar(gToolbar);
    if (tIcon > 0) ui::RemoveSysTrayIcon(tIcon);
    for (auto& w : Info)
        if (w.panel > 0) ui::DiscardPanel(w.panel);
    for (int p : {FenPrinc.graphTemplate, FenPrinc.splash, FenPrinc.main})
        if (p > 0) ui::DiscardPanel(p);
    ui::ProcessSystemEvents();
}

StartedProgram::StartedProgram() {
    // mkdtemp rewrites the trailing X's in place, so the template must stay a writable buffer.
    std::string t = (std::filesystem::temp_directory_path() / "kelta-bench-XXXXXX").string();
    home = mkdtemp(t.data());
    SetProgramDirectory(home);
    responder = std::make_shared<ui::ScriptedResponder>();
    // Kept so the destructor can put it back.
    previous_ = ui::SetResponder(responder);
    responder->PushButton(1);  // the settings file is missing
    responder->PushButton(uir::LANGUE_GB);
    ResetRecords();
    StartUp();
}

StartedProgram::~StartedProgram() {
    DiscardProgramWindows();
    ResetRecords();
    ui::SetResponder(previous_);
    std::filesystem::remove_all(home);
}

}  // namespace kelta::bench
