/*
 * Element-wise arithmetic over two double arrays through one template that checks the arguments
 * and applies an operation at each index, plus a scan for the largest and smallest non-NaN values.
 */
#include "platform/analysis.h"

#include <cmath>

namespace kelta {
namespace {

template <typename Op>
int Elementwise(const double* x, const double* y, int n, double* out, Op op) {
    // With n 0, null pointers pass because nothing is read or written; out[i] depends only on x[i]
    // and y[i], so out may be x or y.
    if (n < 0 || (n > 0 && (!x || !y || !out))) return -1;
    for (int i = 0; i < n; ++i) out[i] = op(x[i], y[i]);
    return 0;
}

}  // namespace

int Add1D(const double* x, const double* y, int n, double* out) {
    return Elementwise(x, y, n, out, [](double a, double b) { return a + b; });
}
int Sub1D(const double* x, const double* y, int n, double* out) {
    return Elementwise(x, y, n, out, [](double a, double b) { return a - b; });
}
int Mul1D(const double* x, const double* y, int n, double* out) {
    return Elementwise(x, y, n, out, [](double a, double b) { return a * b; });
}
int Div1D(const double* x, const double* y, int n, double* out) {
    return Elementwise(x, y, n, out, [](double a, double b) { return a / b; });
}

int MaxMin1D(const double* x, int n, double& max, int& maxIndex, double& min, int& minIndex) {
    max = min = 0.0;
    maxIndex = minIndex = 0;
    if (n < 0 || (n > 0 && !x)) return -1;
    bool first = true;
    for (int i = 0; i < n; ++i) {
        if (std::isnan(x[i])) continue;
        // The first non-NaN value seeds both results, and strict comparisons keep the earliest
        // index on ties: {NaN, 3, 5, 5} gives max 5 at index 2 and min 3 at index 1. All NaN
        // leaves the zeros and still returns 0.
        if (first || x[i] > max) { max = x[i]; maxIndex = i; }
        if (first || x[i] < min) { min = x[i]; minIndex = i; }
        first = false;
    }
    return 0;
}

}  // namespace kelta
