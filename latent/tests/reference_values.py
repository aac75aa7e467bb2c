#!/usr/bin/env python3
"""Independent reference numbers for the golden latent-variable runs.

Plain Python (no numpy), written from the textbook definitions, not from the
module's code: the correlation matrix and a cyclic Jacobi eigen solver for
PCA; PLS2 with w the leading left singular vector of X'Y (power iteration),
t = Xw, deflation by t p' and t c', u = Y c / c'c. The coefficients of
determination come from the normal equations of a regression of each
standardised column on the first k score vectors.

Data: data/IrisSubset.dat and data/WineSubset.dat (read here directly).
"""
import math, os

HERE = os.path.dirname(os.path.abspath(__file__))

def read(name):
    L = open(os.path.join(HERE, 'data', name), encoding='cp1250').read().splitlines()
    n, m = int(L[1][:10]), int(L[2][:10]); i = 3; cols = []
    for _ in range(n):
        i += 1
        cols.append([float(L[i + r][:10]) for r in range(m)]); i += m
    return cols

def standardise(c):
    n = len(c); mu = sum(c) / n
    sd = math.sqrt(sum((v - mu) ** 2 for v in c) / (n - 1))
    return [(v - mu) / sd for v in c]

def dot(a, b): return sum(x * y for x, y in zip(a, b))

def jacobi(a):
    n = len(a); a = [r[:] for r in a]; v = [[float(i == j) for j in range(n)] for i in range(n)]
    for _ in range(100):
        off = sum(a[i][j] ** 2 for i in range(n) for j in range(n) if i != j)
        if off < 1e-30: break
        for p in range(n):
            for q in range(p + 1, n):
                if abs(a[p][q]) < 1e-300: continue
                th = (a[q][q] - a[p][p]) / (2 * a[p][q])
                t = (1 if th >= 0 else -1) / (abs(th) + math.sqrt(th * th + 1))
                c = 1 / math.sqrt(t * t + 1); s = t * c
                for k in range(n):
                    akp, akq = a[k][p], a[k][q]
                    a[k][p], a[k][q] = c * akp - s * akq, s * akp + c * akq
                for k in range(n):
                    apk, aqk = a[p][k], a[q][k]
                    a[p][k], a[q][k] = c * apk - s * aqk, s * apk + c * aqk
                for k in range(n):
                    vkp, vkq = v[k][p], v[k][q]
                    v[k][p], v[k][q] = c * vkp - s * vkq, s * vkp + c * vkq
    pairs = sorted(((a[i][i], [v[k][i] for k in range(n)]) for i in range(n)), key=lambda e: -e[0])
    return pairs

def solve(m, b):
    n = len(b); a = [m[i][:] + [b[i]] for i in range(n)]
    for i in range(n):
        p = max(range(i, n), key=lambda r: abs(a[r][i])); a[i], a[p] = a[p], a[i]
        for r in range(n):
            if r != i:
                f = a[r][i] / a[i][i]
                a[r] = [x - f * y for x, y in zip(a[r], a[i])]
    return [a[i][n] / a[i][i] for i in range(n)]

def r2(y, scores):
    # regression with intercept on the score vectors
    n = len(y); X = [[1.0] + [s[i] for s in scores] for i in range(n)]
    xtx = [[sum(X[i][a] * X[i][b] for i in range(n)) for b in range(len(X[0]))] for a in range(len(X[0]))]
    xty = [sum(X[i][a] * y[i] for i in range(n)) for a in range(len(X[0]))]
    b = solve(xtx, xty); my = sum(y) / n
    rss = sum((y[i] - dot(X[i], b)) ** 2 for i in range(n)); tss = sum((v - my) ** 2 for v in y)
    return 1 - rss / tss, b

def leading(xty):  # leading left singular vector of the p x q matrix X'Y
    p = len(xty); w = [1.0] * p
    for _ in range(2000):
        z = [sum(xty[i][j] * sum(xty[k][j] * w[k] for k in range(p)) for j in range(len(xty[0]))) for i in range(p)]
        nz = math.sqrt(dot(z, z)); w = [v / nz for v in z]
    return w

def pca():
    z = [standardise(c) for c in read('IrisSubset.dat')]
    n = len(z[0]); m = len(z)
    corr = [[dot(z[a], z[b]) / (n - 1) for b in range(m)] for a in range(m)]
    pairs = jacobi(corr)
    print('PCA iris: cumulative interpreted %:', [round(100 * sum(p[0] for p in pairs[:k]) / m, 3) for k in (1, 2)])
    for k in (1, 2):
        print('  eigenvector', k, [round(v, 4) for v in pairs[k - 1][1]])
    t = [[dot([z[c][i] for c in range(m)], pairs[a][1]) for i in range(n)] for a in range(2)]
    for k in (1, 2):
        print('  h2 k=%d' % k, [round(r2(z[c], t[:k])[0], 4) for c in range(m)])

def pls():
    cols = [standardise(c) for c in read('WineSubset.dat')]
    X, Y = cols[:3], cols[3:]; n = len(X[0])
    Xa, Ya = [c[:] for c in X], [c[:] for c in Y]; ts, us = [], []
    for _ in range(2):
        xty = [[dot(x, y) for y in Ya] for x in Xa]
        w = leading(xty)
        t = [sum(w[c] * Xa[c][i] for c in range(3)) for i in range(n)]
        tt = dot(t, t)
        p = [dot(x, t) / tt for x in Xa]; cq = [dot(y, t) / tt for y in Ya]
        u = [sum(cq[c] * Ya[c][i] for c in range(3)) / dot(cq, cq) for i in range(n)]
        ts.append(t); us.append(u)
        Xa = [[Xa[c][i] - t[i] * p[c] for i in range(n)] for c in range(3)]
        Ya = [[Ya[c][i] - t[i] * cq[c] for i in range(n)] for c in range(3)]
    for k in (1, 2):
        h = [r2(x, ts[:k])[0] for x in X]
        print('PLS wine X k=%d: h2' % k, [round(v, 4) for v in h], 'interpreted %%: %.3f' % (100 * sum(h) / 3))
    for k in (1, 2):
        h = [r2(y, us[:k])[0] for y in Y]
        print('PLS wine Y k=%d: h2' % k, [round(v, 4) for v in h], 'interpreted %%: %.3f' % (100 * sum(h) / 3))

pca(); pls()
