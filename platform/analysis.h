#pragma once
// Array arithmetic over doubles. Each returns 0, or -1 when n is negative or an array is
// missing. Output may alias an input.
namespace kelta {

int Add1D(const double* x, const double* y, int n, double* out);
int Sub1D(const double* x, const double* y, int n, double* out);
int Mul1D(const double* x, const double* y, int n, double* out);
// Division by zero gives the IEEE result (inf or NaN), as the arrays are plotted as they are.
int Div1D(const double* x, const double* y, int n, double* out);
// Largest and smallest value and the index of their first occurrence; with n 0 the outputs
// are 0. NaN values are skipped.
int MaxMin1D(const double* x, int n, double& max, int& maxIndex, double& min, int& minIndex);

}  // namespace kelta
