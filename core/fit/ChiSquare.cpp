/*
 * Computes the chi-square lower tail as the regularised lower incomplete gamma P(df/2, x/2): by
 * its series when z < a + 1, otherwise as one minus the continued fraction of the upper tail.
 */
#include "fit/ChiSquare.h"

#include <cmath>

namespace vellamy {

double ChiSquareCdf(double x, int df) {
    if (x <= 0) return 0;
    const double a = df / 2.0, z = x / 2;
    // The common factor z^a e^-z / Gamma(a) is taken through logs so that a large df does not
    // overflow.
    const double front = std::exp(a * std::log(z) - z - std::lgamma(a));
    if (z < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000 && std::abs(term) > 1e-16 * std::abs(sum); ++n) sum += term *= z / (a + n);
        return front * sum;
    }
    // Lentz's continued fraction of the upper tail.
    const double tiny = 1e-300;
    double b = z + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int n = 1; n < 1000; ++n) {
        const double an = -n * (n - a);
        b += 2;
        d = an * d + b;
        if (std::abs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny) c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-16) break;
    }
    return 1 - front * h;
}

double ChiSquareQuantile(double p, int df) {
    // The bracket starts past the mean df and the loop below doubles high until its tail reaches
    // p.
    double low = 0, high = df + 10.0;
    while (ChiSquareCdf(high, df) < p) high *= 2;
    while (high - low > 1e-10 * high) {
        const double mid = (low + high) / 2;
        (ChiSquareCdf(mid, df) < p ? low : high) = mid;
    }
    return (low + high) / 2;
}

}  // namespace vellamy
