#!/usr/bin/env python3
"""Hierarchical clustering: bench_cluster against fastcluster on the same matrix.

usage: cluster_peer_compare.py BENCH_CLUSTER [--sizes 3000,10000] [--rounds 5]
                               [--cpu 5] [--work DIR]

For each size N, bench_cluster --random Nx10 writes the values of its
dissimilarity matrix above the diagonal, row by row (--save-condensed), the
form fastcluster takes. Then, round by round and method by method (single,
complete, average linkage), bench_cluster and fastcluster run one after the
other, each as a process of its own on one core (taskset -c CPU), so that
both meet the same load of a shared machine. Printed per size and method:
the best linkage seconds of each over the rounds (bench_cluster's linkage_s=,
fastcluster.linkage with its default of keeping the input), their ratio, and
the peak resident memory of each process next to the size of the condensed
matrix.

fastcluster (Debian: python3-fastcluster) and NumPy are needed to run this
comparison only; nothing the project builds or tests uses them.
"""
import argparse
import os
import subprocess
import sys

METHODS = [(0, "single"), (1, "complete"), (2, "average")]

PEER = r"""
import resource, sys, time
import numpy, fastcluster
d = numpy.fromfile(sys.argv[1], dtype=numpy.float64)
start = time.perf_counter()
fastcluster.linkage(d, method=sys.argv[2])
seconds = time.perf_counter() - start
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
print("linkage_s=%.3f" % seconds)
print("peak_rss_mb=%.1f" % peak)
"""


def values(text):
    out = {}
    for line in text.splitlines():
        key, _, value = line.partition("=")
        out[key.strip()] = value.strip()
    return out


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit("failed: %s\n%s%s" % (" ".join(command), done.stdout, done.stderr))
    return values(done.stdout)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench")
    parser.add_argument("--sizes", default="3000,10000")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", default="5")
    parser.add_argument("--work", default="/tmp/cluster_peer_compare")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    pin = ["taskset", "-c", args.cpu]
    peer = os.path.join(args.work, "peer.py")
    with open(peer, "w") as f:
        f.write(PEER)

    for n in [int(s) for s in args.sizes.split(",")]:
        condensed = os.path.join(args.work, "condensed-%d.bin" % n)
        out = os.path.join(args.work, "out-%d" % n)
        run([args.bench, "--random", "%dx10" % n, "--method", "0", "--out", out,
             "--save-condensed", condensed, "--linkage-only"])
        condensedMb = n * (n - 1) / 2 * 8 / 2**20
        best = {}
        for _ in range(args.rounds):
            for method, name in METHODS:
                ours = run(pin + [args.bench, "--random", "%dx10" % n, "--method", str(method),
                                  "--out", out, "--linkage-only"])
                theirs = run(pin + [sys.executable, peer, condensed, name])
                for who, got in (("ours", ours), ("fastcluster", theirs)):
                    key = (name, who)
                    seconds = float(got["linkage_s"])
                    peak = float(got["peak_rss_mb"])
                    if key not in best or seconds < best[key][0]:
                        best[key] = (seconds, best.get(key, (0, 0))[1])
                    best[key] = (best[key][0], max(peak, best[key][1]))
        print("N=%d condensed_mb=%.1f (best of %d rounds, one core)" % (n, condensedMb, args.rounds))
        for _, name in METHODS:
            o, f = best[(name, "ours")], best[(name, "fastcluster")]
            print("  %-8s linkage_s ours=%.3f fastcluster=%.3f ratio=%.2f   peak_rss_mb ours=%.1f (%.2fx condensed)"
                  " fastcluster=%.1f" % (name, o[0], f[0], o[0] / f[0], o[1], o[1] / condensedMb, f[1]))
        os.remove(condensed)


if __name__ == "__main__":
    main()
