#include "acquisition/records.h"

#include <gtest/gtest.h>

#include <string>

namespace kelta {
namespace {

// Whatever a run changed, ResetRecords gives the state a freshly started program has: every
// record equal to its default-constructed value, the shared settings back, the buffers freed.
TEST(Records, ResetUndoesEveryChange) {
    ResetRecords();
    Acq.nbPoints = 123, Acq.interval = 7, Acq.comment = "changed";
    Mesure[2].port = 1003, Mesure[2].unit = "Ohm", Mesure[2].factorA = 3.0;
    Info[4].zoomLevel = 2, Info[4].texts[0].text = "Min!";
    XY[1].window = 5, Store[3].type = 42, Trig[0].kind = 2, Filtr[1].value2 = 9.5;
    grafic = 3, nbPanel = 7, langue = 4, color[0] = 0x123456, nom[0] = "__1 /x.dat", menu = 9;
    AllocChannelBuffer(1), AllocPositionBuffer(), AllocDerivedBuffer();
    ResetRecords();
    EXPECT_EQ(Acq.nbPoints, AcqRecord{}.nbPoints);
    EXPECT_EQ(Acq.interval, AcqRecord{}.interval);
    EXPECT_EQ(Acq.comment, "");
    EXPECT_EQ(Mesure[2].port, ChannelRecord{}.port);
    EXPECT_EQ(Mesure[2].unit, ChannelRecord{}.unit);
    EXPECT_DOUBLE_EQ(Mesure[2].factorA, ChannelRecord{}.factorA);
    EXPECT_EQ(Info[4].zoomLevel, WindowRecord{}.zoomLevel);
    EXPECT_EQ(Info[4].texts[0].text, "");
    EXPECT_EQ(XY[1].window, 0);
    EXPECT_EQ(Store[3].type, StoreRecord{}.type);
    EXPECT_EQ(Trig[0].kind, 0);
    EXPECT_DOUBLE_EQ(Filtr[1].value2, 0.0);
    EXPECT_EQ(grafic, -1);   // no window is current
    EXPECT_EQ(nbPanel, 2);   // the data list and the LCD window only
    EXPECT_EQ(langue, 0);
    EXPECT_EQ(color, kDefaultColors);
    EXPECT_EQ(nom[0], "");
    EXPECT_EQ(menu, 0);
    EXPECT_FALSE(point[1]);
    EXPECT_FALSE(ptx);
    EXPECT_FALSE(ope);
}

// A capacity never above the buffers' size: a full recording cannot write past them.
TEST(Records, TheCapacityFitsTheBuffers) { EXPECT_LE(AcqRecord{}.capacity, kPointCapacity); }

TEST(Records, ChannelsInUseAndConnected) {
    ResetRecords();
    struct Case {
        int port, fromFile;
        bool connected, inUse;
    } cases[] = {{0, 0, false, false}, {1003, 0, true, true}, {3, 0, true, true}, {0, 1, false, true}};
    for (const auto& c : cases) {
        Mesure[1].port = c.port;
        Mesure[1].fromFile = c.fromFile;
        EXPECT_EQ(ChannelConnected(1), c.connected) << c.port;
        EXPECT_EQ(ChannelInUse(1), c.inUse) << c.port;
    }
    ResetRecords();
}

TEST(Records, BuffersAreZeroFilledAndReallocated) {
    ResetRecords();
    AllocChannelBuffer(2);
    AllocPositionBuffer();
    AllocDerivedBuffer();
    ASSERT_TRUE(point[2]);
    point[2][kPointCapacity - 1] = 5.0;
    EXPECT_DOUBLE_EQ(point[2][0], 0.0);
    AllocChannelBuffer(2);  // a rebuild starts from zeros again
    EXPECT_DOUBLE_EQ(point[2][kPointCapacity - 1], 0.0);
    EXPECT_EQ(ptx[kPointCapacity - 1], 0);
    EXPECT_DOUBLE_EQ(ope[0], 0.0);
    FreeAllBuffers();
    EXPECT_FALSE(point[2]);
    EXPECT_FALSE(ptx);
    EXPECT_FALSE(ope);
}

}  // namespace
}  // namespace kelta
