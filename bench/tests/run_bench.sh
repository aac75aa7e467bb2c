#!/usr/bin/env bash
# Runs a benchmark once, on a tiny input, as a test: every command must end
# with status 0, and the last line the last command prints must match LAST.
# Times are not looked at.
#
# Usage: run_bench.sh WORK LAST [--needs-python MODULE,...] [--needs-r PACKAGE,...]
#                     COMMAND [ARGS...] [&& COMMAND [ARGS...]]...
#   WORK   a folder of the run's own, emptied first and the commands' working
#          folder; "@WORK@" in the arguments stands for it
#   LAST   an extended regular expression ("^seconds=")
#   --needs-python  skip (status 77) when python3 lacks one of the modules;
#   --needs-r       skip when Rscript or one of the R packages is missing:
#          the scripts that compare with outside programs need them, nothing
#          the project builds does
set -u
work=$1
last=$2
shift 2
if [ "${1:-}" = --needs-python ]; then
    for module in ${2//,/ }; do
        if ! python3 -c "import $module" 2>/dev/null; then
            echo "skipped: the Python module $module is not installed"
            exit 77
        fi
    done
    shift 2
fi
if [ "${1:-}" = --needs-r ]; then
    for package in ${2//,/ }; do
        if ! Rscript -e "library($package)" >/dev/null 2>&1; then
            echo "skipped: Rscript or the R package $package is not installed"
            exit 77
        fi
    done
    shift 2
fi
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

# One command at a time, up to the next "&&".
run() {
    output=$("$@" 2>"$work/stderr.txt")
    status=$?
    printf '%s\n' "$output"
    cat "$work/stderr.txt"
    if [ "$status" -ne 0 ]; then
        echo "${1##*/} ended with status $status"
        exit 1
    fi
}
command=()
for arg in "$@"; do
    if [ "$arg" = "&&" ]; then
        run "${command[@]}"
        command=()
    else
        command+=("${arg//@WORK@/$work}")
    fi
done
run "${command[@]}"
if ! printf '%s\n' "$output" | tail -n 1 | grep -E -q -- "$last"; then
    echo "${command[0]##*/} did not end with a line matching $last"
    exit 1
fi
