/*
 * Checks the element-wise array routines and MaxMin1D. It covers the result for each element, IEEE
 * results of dividing by zero, writing the output into one of the inputs, refusal of a negative
 * count or null pointer, and finding the first extreme while skipping NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/analysis.h"

namespace kelta {
namespace {

TEST(Analysis, ElementwiseOperations) {
    const double x[] = {1, -2, 3.5, 0};
    const double y[] = {2, 4, -0.5, 0};
    double out[4];
    struct Case {
        // Each routine takes two input arrays, a count and an output array, and returns 0 on
        // success, so one loop can check all three.
        int (*op)(const double*, const double*, int, double*);
        double expected[4];
    } cases[] = {
        {Add1D, {3, 2, 3, 0}},
        {Sub1D, {-1, -6, 4, 0}},
        {Mul1D, {2, -8, -1.75, 0}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.op(x, y, 4, out), 0);
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(out[i], c.expected[i]) << i;
    }
}

TEST(Analysis, DivisionByZeroGivesIeeeValues) {
    const double x[] = {1, -1, 0, 6};
    const double y[] = {0, 0, 0, 3};
    double out[4];
    ASSERT_EQ(Div1D(x, y, 4, out), 0);
    EXPECT_TRUE(std::isinf(out[0]) && out[0] > 0);
    EXPECT_TRUE(std::isinf(out[1]) && out[1] < 0);
    EXPECT_TRUE(std::isnan(out[2]));
    EXPECT_DOUBLE_EQ(out[3], 2);
}

TEST(Analysis, OutputMayAliasAnInput) {
    double x[] = {1, 2, 3};
    const double y[] = {1, 1, 1};
    ASSERT_EQ(Add1D(x, y, 3, x), 0);
    EXPECT_DOUBLE_EQ(x[2], 4);
}

TEST(Analysis, BadArgumentsAreRefused) {
    double out[1];
    const double x[] = {1};
    EXPECT_EQ(Add1D(x, x, -1, out), -1);
    EXPECT_EQ(Add1D(nullptr, x, 1, out), -1);
    // Null pointers are accepted when the count is zero, because no element is read.
    EXPECT_EQ(Add1D(nullptr, nullptr, 0, nullptr), 0);
}

TEST(Analysis, MaxMinFindsFirstExtremesAndSkipsNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double x[] = {nan, 3, -1, 3, -1, nan};
    double mx = 0, mn = 0;
    int imx = -1, imn = -1;
    ASSERT_EQ(MaxMin1D(x, 6, mx, imx, mn, imn), 0);
    EXPECT_DOUBLE_EQ(mx, 3);
    EXPECT_EQ(imx, 1);
    EXPECT_DOUBLE_EQ(mn, -1);
    EXPECT_EQ(imn, 2);
    // With a count of zero the call still returns 0, and the checks below expect the maximum and
    // its index reset to 0.
    ASSERT_EQ(MaxMin1D(x, 0, mx, imx, mn, imn), 0);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(imx, 0);
}

}  // namespace
}  // namespace kelta
