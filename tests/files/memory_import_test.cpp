// The memory import as the user sees it: the imported recording's rows in the data list, its
// curve zoomed out until it spans the recording, the progress popup, and an emptied recording
// after a failed transfer. Against a simulated quiro instrument on CH1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/records.h"
#include "display/progress.h"
#include "files/file_menu.h"
#include "instrument/instrument.h"
#include "instrument/memory.h"
#include "instrument/quiro/quiro_protocol.h"
#include "platform/graph.h"
#include "platform/serial.h"
#include "platform/ui.h"
#include "resources/uir.h"
#include "sim/quiro_sim.h"
#include "tests/support/main_window.h"

namespace kelta {
namespace {

class MemoryImportTest : public test::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        InstallFileHooks();
        SetSerialTimeScale(0.05);
        ASSERT_TRUE(sim_.Start());
        MapSerialPort(1, sim_.DevicePath());
        ASSERT_EQ(Init_DMM(1, kFamilyQuiro, 0), 0);
    }
    void TearDown() override {
        sim_.Stop();
        ClearSerialPortMap();
        SetSerialTimeScale(1.0);
        MainWindowTest::TearDown();
    }
    int Rows() {
        int n = -1;
        ui::GetNumListItems(Info[0].panel, uir::DATA_LIST, n);
        return n;
    }
    sim::QuiroSim sim_;
};

TEST_F(MemoryImportTest, TheRecordingIsListedDrawnAndZoomedOut) {
    std::vector<double> values(3000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.001 * static_cast<double>(i);
    sim_.AddRecording(1230681600, 2, quiro::kFnVoltage, 1, 0, values, 0, 3);
    std::vector<CatalogueLine> lines;
    ASSERT_EQ(Store_DMM(1, lines), 0);
    ASSERT_EQ(Mesure[0].window, 2);
    ASSERT_EQ(ImportStore_DMM(1, 0), 0);
    EXPECT_EQ(ui::GetPlotPointCount(Info[2].panel, uir::GRAPH_GRAPH, Mesure[0].plot), 3000);
    EXPECT_EQ(Info[2].zoomLevel, 3);  // a span of 3000 ticks
    EXPECT_EQ(Rows(), 3000);
    int selected = -1;
    ui::GetCtrlIndex(Info[0].panel, uir::DATA_LIST, selected);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(ProgressLast(), 100);
    EXPECT_EQ(ui::GetWaitCursorDepth(), 0);
}

TEST_F(MemoryImportTest, AFailedTransferEmptiesTheRecordingAndSaysSo) {
    sim_.AddRecording(1230681600, 1, quiro::kFnVoltage, 1, 0, std::vector<double>(3000, 1.0), 0, 3);
    std::vector<CatalogueLine> lines;
    ASSERT_EQ(Store_DMM(1, lines), 0);
    sim_.SetFault(sim::QuiroFault::Silence, sim::QuiroSim::kForever, 10);
    EXPECT_LT(ImportStore_DMM(1, 0), 0);
    EXPECT_EQ(Acq.nbPoints, 0);
    EXPECT_EQ(Rows(), 0);
    ASSERT_FALSE(responder_->log().empty());
    EXPECT_NE(responder_->log().back().text.find("Time Out"), std::string::npos);
    ProgressClose();  // the import dialog removes it when it closes
}

}  // namespace
}  // namespace kelta
