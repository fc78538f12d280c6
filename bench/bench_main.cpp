// Benchmark main: an offscreen Qt application (panels and toolbar are real), resources from
// the build directory, no real waits.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/system.h"
#include "platform/ui.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    kelta::ui::InitUserInterface(argc, argv);
    kelta::SetResourceDirs({KELTA_BUILD_DIR});
    kelta::SetDelayScale(0.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
