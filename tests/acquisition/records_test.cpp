/*
 * Checks the global acquisition records that ResetRecords restores. It covers the default settings
 * of the acquisition, channels and windows, and how a channel's port and file flag decide whether
 * it counts as connected or in use. It also checks that the point, position and derived buffers
 * are allocated zero-filled, are zeroed again when rebuilt, and are released by FreeAllBuffers.
 * Each test calls ResetRecords first because the records are shared by every test.
 */
#include "acquisition/records.h"

#include <gtest/gtest.h>

namespace kelta {
namespace {

TEST(Records, InitialValues) {
    ResetRecords();
    EXPECT_EQ(Acq.configState, 0);
    EXPECT_EQ(Acq.capacity, 30000);
    EXPECT_EQ(Acq.interval, 1);
    EXPECT_EQ(Acq.fastInterval, -1);
    EXPECT_EQ(nbPanel, 2);
    EXPECT_EQ(grafic, -1);
    EXPECT_EQ(langue, 0);
    EXPECT_EQ(Mesure[0].family, 200);
    EXPECT_EQ(Mesure[0].refOhm, 600);
    EXPECT_EQ(Mesure[0].unit, " ");
    EXPECT_EQ(Mesure[0].window, -1);
    EXPECT_EQ(Mesure[0].scaleMode, 1);
    EXPECT_DOUBLE_EQ(Mesure[0].factorA, 1.0);
    EXPECT_EQ(Info[2].zoomLevel, 7);
    EXPECT_DOUBLE_EQ(Info[2].zoom, 1.0);
    EXPECT_EQ(color, kDefaultColors);
}

TEST(Records, ChannelsInUseAndConnected) {
    ResetRecords();
    struct Case {
        int port, fromFile;
        bool connected, inUse;
    } cases[] = {{0, 0, false, false}, {1003, 0, true, true}, {3, 0, true, true}, {0, 1, false, true}};
    // A port such as 1003 counts as connected just like a plain port 3. A channel with port 0 that
    // comes from a file is in use without being connected.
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
