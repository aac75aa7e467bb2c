#!/bin/sh
# The files the non-linear benchmarks write: bench_nlm's similarity file names
# the drive vector it used; bench_nist_nls writes the parameters reached and
# how a run ended when the method showed no result.
# Usage: bench_contracts.sh BENCH_FOLDER FIXTURE_FOLDER
set -u
bench=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

"$bench/bench_nlm" synthetic:3:8 unused.riv 2 1 2 lm:0.01:1 "$work/nlm" >/dev/null || {
    echo "bench_nlm failed"
    failed=1
}
# The trailer names the drive vector (a line of its own).
drive=$(tr -d '\r' <"$work/nlm/map.sim" | grep -c -F -x "$work/nlm/synthetic.riv")
if [ "$drive" != 1 ] || [ ! -s "$work/nlm/synthetic.riv" ]; then
    echo "map.sim does not name the drive vector $work/nlm/synthetic.riv:"
    tail -n 12 "$work/nlm/map.sim"
    failed=1
fi

"$bench/bench_nist_nls" "$fixtures" lm:0.01:5 "$work/nist.csv" >/dev/null 2>&1
line=$(head -n 1 "$work/nist.csv" | tr -d '\r')
# Start 1 (500, 1e-4); the sum of the squared observations, 10.07^2 + 14.73^2 + 17.94^2.
case "$line" in
"Misra1a;1;500;0.0001;"*";hess_singular") ;;
*)
    echo "bench_nist_nls wrote: $line"
    failed=1
    ;;
esac
rss=$(echo "$line" | cut -d';' -f5)
if [ "$(awk -v r="$rss" 'BEGIN { print (r > 640.2213 && r < 640.2215) ? "ok" : "bad" }')" != ok ]; then
    echo "RSS $rss, not 640.2214"
    failed=1
fi
exit $failed
