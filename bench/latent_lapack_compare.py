#!/usr/bin/python3
"""Companion of bench_latent for the PCA target (needs python3-numpy, python3-scipy).

  latent_lapack_compare.py write ROWS COLS SEED DATA.dat DRIVE.riv
      writes a random matrix file (a few strong components plus noise) and a
      drive vector marking every column "x".
  latent_lapack_compare.py run DATA.dat NLV [OUT.csv]
      times a LAPACK-based truncated decomposition of the centred matrix
      (cross products by BLAS, then scipy.linalg.eigh for the top NLV
      eigenpairs, LAPACK dsyevr), and with OUT.csv of "bench_latent ... pca
      NLV 0" compares its scores up to sign.
Run with OPENBLAS_NUM_THREADS=1 (and OMP_NUM_THREADS=1) for one core.
"""
import sys, time
import numpy as np
import scipy, scipy.linalg


def write(rows, cols, seed, data, drive):
    rng = np.random.default_rng(seed)
    k = 8
    x = rng.standard_normal((rows, k)) @ (rng.standard_normal((k, cols)) * np.linspace(8, 1, k)[:, None])
    x += rng.standard_normal((rows, cols)) + 50.0
    with open(data, "w", newline="\r\n") as f:
        f.write("bench %d x %d\n%10d\n%10d\n" % (rows, cols, cols, rows))
        for j in range(cols):
            f.write("%-20s\n" % ("V%d" % (j + 1)))
            f.write("".join("%10.5f#\n" % v for v in x[:, j]))
        f.write("".join("%-20s#\n" % ("O%d" % (i + 1)) for i in range(rows)))
    with open(drive, "w", newline="\r\n") as f:
        f.write("%s\n%d\n" % (drive, cols))
        f.write("".join("x V%d\n" % (j + 1) for j in range(cols)))


def read(data):
    with open(data) as f:
        lines = f.read().splitlines()
    cols, rows = int(lines[1][:10]), int(lines[2][:10])
    x = np.empty((rows, cols))
    at = 3
    for j in range(cols):
        at += 1
        x[:, j] = [float(s[:10]) for s in lines[at:at + rows]]
        at += rows
    return x


def run(data, nlv, out=None):
    x = read(data)
    t0 = time.perf_counter()
    xc = x - x.mean(axis=0)
    c = xc.T @ xc
    m = c.shape[0]
    vals, vecs = scipy.linalg.eigh(c, subset_by_index=[m - nlv, m - 1], driver="evr")
    p = vecs[:, ::-1]
    t = xc @ p
    seconds = time.perf_counter() - t0
    print("numpy", np.__version__, "scipy", scipy.__version__)
    if out:
        with open(out) as f:
            ours = np.array([[float(v) for v in line.split(";")] for line in f.read().splitlines() if line])
        signs = np.sign((ours * t).sum(axis=0))
        print("max_abs_score_difference=%.3g" % np.abs(ours - t * signs).max())
        print("max_abs_score=%.3g" % np.abs(t).max())
    print("lapack_seconds=%.6f" % seconds)


if __name__ == "__main__":
    if len(sys.argv) == 7 and sys.argv[1] == "write":
        write(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6])
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "run":
        run(sys.argv[2], int(sys.argv[3]), sys.argv[4] if len(sys.argv) == 5 else None)
    else:
        sys.exit(__doc__)
