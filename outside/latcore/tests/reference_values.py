#!/usr/bin/python3
# Prints the reference values that LatcoreTest.cpp and TwinaxisTest.cpp store.
# Run once with Debian 12's python3-numpy 1.24.2, python3-scipy 1.10.1 and
# python3-sklearn 1.2.1 on the iris data shipped with scikit-learn.
import numpy as np, scipy, scipy.linalg, sklearn
from sklearn.cross_decomposition import PLSRegression
from sklearn.datasets import load_iris

print("numpy", np.__version__, "scipy", scipy.__version__, "sklearn", sklearn.__version__)
X = load_iris().data
rows = [0, 50, 100, 149]

def show(name, a):
    a = np.atleast_2d(a)
    print(name + " = {" + ", ".join("{" + ", ".join(repr(float(v)) for v in r) + "}" for r in a) + "};")

def pca(A, k):
    Ac = A - A.mean(axis=0)
    u, s, vt = np.linalg.svd(Ac, full_matrices=False)
    P = vt[:k].T
    T = Ac @ P
    explained = np.cumsum(s[:k] ** 2) / (s ** 2).sum()
    return P, T, explained

P, T, e = pca(X, 3)
show("kIrisLoadings", P); show("kIrisScoreRows", T[rows]); show("kIrisExplained", e)
Z = (X - X.mean(axis=0)) / X.std(axis=0, ddof=1)
P, T, e = pca(Z, 2)
show("kIrisStdLoadings", P); show("kIrisStdScoreRows", T[rows]); show("kIrisStdExplained", e)

# omegaPCA on the standardised data: weights 1/(1 + (d/width)^exponent) about the
# weighted centre, iterated to the fixed point; then the weighted covariance.
width, exponent = 1.5, 2.0
c = np.zeros(4)
for _ in range(1000):
    d = np.sqrt(((Z - c) ** 2).sum(axis=1))
    w = 1 / (1 + (d / width) ** exponent)
    c_new = (w[:, None] * Z).sum(axis=0) / w.sum()
    if np.abs(c_new - c).max() < 1e-15: c = c_new; break
    c = c_new
d = np.sqrt(((Z - c) ** 2).sum(axis=1)); w = 1 / (1 + (d / width) ** exponent)
C = (Z - c).T @ np.diag(w) @ (Z - c)
vals, vecs = np.linalg.eigh(C)
P = vecs[:, ::-1][:, :2]
show("kIrisWeightedLoadings", P); show("kIrisWeightedScoreRows", ((Z - c) @ P)[rows]); show("kIrisWeightedCentre", c)

# PLS2: sepal length and width against petal length and width, standardised.
pls = PLSRegression(n_components=2, scale=True, max_iter=100000, tol=1e-30).fit(X[:, :2], X[:, 2:])
show("kPlsXWeights", pls.x_weights_); show("kPlsXLoadings", pls.x_loadings_)
show("kPlsXScoreRows", pls.x_scores_[rows]); show("kPlsYScoreRows", pls.y_scores_[rows])
pls = PLSRegression(n_components=1, scale=False, max_iter=100000, tol=1e-30).fit(X[:, :3], X[:, 3:])
show("kPls1XWeights", pls.x_weights_); show("kPls1XScoreRows", pls.x_scores_[rows]); show("kPls1YScoreRows", pls.y_scores_[rows])

# Canonical correlation, sepal against petal: the generalised symmetric
# eigenproblem Sxy Syy^-1 Syx a = r^2 Sxx a (covariances with divisor n - 1).
Xs, Ys = X[:, :2], X[:, 2:]
S = np.cov(np.hstack([Xs, Ys]).T)
Sxx, Syy, Sxy = S[:2, :2], S[2:, 2:], S[:2, 2:]
vals, A = scipy.linalg.eigh(Sxy @ np.linalg.solve(Syy, Sxy.T), Sxx)
order = np.argsort(vals)[::-1]; vals = vals[order]; A = A[:, order]
B = np.linalg.solve(Syy, Sxy.T @ A) / np.sqrt(vals)
U = (Xs - Xs.mean(axis=0)) @ A; V = (Ys - Ys.mean(axis=0)) @ B
show("kCcaSquaredCorrelations", vals); show("kCcaXScoreRows", U[rows]); show("kCcaYScoreRows", V[rows])
print("check unit variance", U.std(axis=0, ddof=1), V.std(axis=0, ddof=1))
