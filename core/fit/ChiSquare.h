#pragma once
// The chi-square distribution's lower tail and quantile, for the fit's confidence regions.
namespace vellamy {

// P(X <= x) for X chi-square with `df` degrees of freedom (the regularised lower incomplete
// gamma function P(df / 2, x / 2), by its series below a + 1 and its continued fraction above).
double ChiSquareCdf(double x, int df);
// The x with ChiSquareCdf(x, df) = p, to 1e-10 relative, by bisection; 0 < p < 1.
double ChiSquareQuantile(double p, int df);

}  // namespace vellamy
