#!/usr/bin/env python3
"""Reference figures of LogisticFitTest's known solution, by an independent method.

Newton's method for the logistic regression of `tie` on an intercept and the columns, in
50-digit decimal arithmetic (Python's decimal module, no floating point), iterated until the
step is below 1e-40; the standard errors are the square roots of the diagonal of the inverse
Fisher information at the estimates, by Gauss-Jordan elimination in the same arithmetic.
Run: python3 tests/fit/logistic_reference.py
"""
from decimal import Decimal, getcontext

getcontext().prec = 50


def rows():
    # The data set of the test: dyad d = 0..27 (the 28 dyads of 8 nodes) with two count columns
    # and its tie value.
    for d in range(28):
        yield (1, (d * 7) % 9, (d * 5) % 4), 1 if (d * 13) % 7 < 3 else 0


def solve(a, b):
    n = len(b)
    m = [row[:] + [v] for row, v in zip(a, b)]
    for c in range(n):
        pivot = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[pivot] = m[pivot], m[c]
        for r in range(n):
            if r != c:
                f = m[r][c] / m[c][c]
                m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def sums(beta):
    p = len(beta)
    info = [[Decimal(0)] * p for _ in range(p)]
    score = [Decimal(0)] * p
    deviance = Decimal(0)
    for x, y in rows():
        eta = sum(b * xi for b, xi in zip(beta, x))
        prob = 1 / (1 + (-eta).exp())
        for i in range(p):
            score[i] += x[i] * (y - prob)
            for j in range(p):
                info[i][j] += prob * (1 - prob) * x[i] * x[j]
        deviance -= 2 * (prob.ln() if y else (1 - prob).ln())
    return info, score, deviance


beta = [Decimal(0)] * 3
for _ in range(100):
    info, score, deviance = sums(beta)
    step = solve(info, score)
    beta = [b + s for b, s in zip(beta, step)]
    if max(abs(s) for s in step) < Decimal("1e-40"):
        break
info, score, deviance = sums(beta)
inverse = [solve(info, [Decimal(int(i == j)) for i in range(3)]) for j in range(3)]
for i in range(3):
    print(f"estimate {i}: {beta[i]:.20e}  se: {inverse[i][i].sqrt():.20e}")
print(f"deviance: {deviance:.20e}")
