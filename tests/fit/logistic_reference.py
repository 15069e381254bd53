#!/usr/bin/env python3
"""Reference figures of the logistic fit's tests, by an independent method.

Newton's method for the logistic regression of `tie` on an intercept and the columns, in
50-digit decimal arithmetic (Python's decimal module, no floating point), iterated until the
step is below 1e-40; the standard errors are the square roots of the diagonal of the inverse
Fisher information at the estimates, by Gauss-Jordan elimination in the same arithmetic.
A step that raises the deviance is halved until it no longer does (the rule of the fit under
test, from the same start: the intercept at the log odds of a tie, every column at 0), and the
halvings of each step are printed: Newton's method is invariant under the fit's centring and
scaling of the columns, so the counts are those the fit must take.
Run: python3 tests/fit/logistic_reference.py
"""
from decimal import Decimal, getcontext

getcontext().prec = 50


def known_rows():
    # Dyad d = 0..27 (the 28 dyads of 8 nodes) with two count columns and its tie value.
    for d in range(28):
        yield (1, (d * 7) % 9, (d * 5) % 4), 1 if (d * 13) % 7 < 3 else 0


def halving_rows():
    # Rare ties and a row far from the others: the first full step raises the deviance (and
    # full steps alone run off to infinity).
    for value, dyads, ties in ((1, 2, 1), (15, 7, 1), (17, 10, 0), (18, 9, 0)):
        for d in range(dyads):
            yield (1, value), 1 if d < ties else 0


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


def sums(rows, beta):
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


def fit(name, rows):
    data = list(rows())
    p = len(data[0][0])
    ties = sum(y for _, y in data)
    beta = [(Decimal(ties) / (len(data) - ties)).ln()] + [Decimal(0)] * (p - 1)
    info, score, deviance = sums(rows, beta)
    halvings = []
    for _ in range(100):
        step = solve(info, score)
        halvings.append(0)
        while True:
            trial = [b + s for b, s in zip(beta, step)]
            info_there, score_there, deviance_there = sums(rows, trial)
            if deviance_there <= deviance * (1 + Decimal("1e-12")) + Decimal("1e-12"):
                break
            step = [s / 2 for s in step]
            halvings[-1] += 1
        beta, info, score, deviance = trial, info_there, score_there, deviance_there
        if max(abs(s) for s in step) < Decimal("1e-40"):
            break
    inverse = [solve(info, [Decimal(int(i == j)) for i in range(p)]) for j in range(p)]
    print(f"{name}: halvings of each step {halvings}")
    for i in range(p):
        print(f"estimate {i}: {beta[i]:.20e}  se: {inverse[i][i].sqrt():.20e}")
    print(f"deviance: {deviance:.20e}")


fit("known", known_rows)
fit("halving", halving_rows)
