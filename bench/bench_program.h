#pragma once
// What the benchmarks start from: the program started in a program directory of its own, the
// first start's questions answered (English), and everything it showed discarded at the end.
#include <memory>
#include <string>

#include "platform/popups.h"

namespace kelta::bench {

// Discards the windows, toolbar and tray icon of a started program.
void DiscardProgramWindows();

class StartedProgram {
public:
    StartedProgram();
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    std::string File(const char* name) const { return home + "/" + name; }

    std::string home;
    std::shared_ptr<ui::ScriptedResponder> responder;

private:
    std::shared_ptr<ui::Responder> previous_;
};

}  // namespace kelta::bench
