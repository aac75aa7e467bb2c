#!/usr/bin/env bash
# The readers under hostile input: builds shared/, the plot readers, the run
# layers of the other readers and the libFuzzer harnesses of fuzz/ with
# clang, AddressSanitizer and UBSan into build-sanitize/ (or
# $TABULO_SANITIZE_BUILD_DIR), runs the tests of that build under the
# sanitizers, then runs every harness on its seeds.
#
#   TABULO_FUZZ_SECONDS   seconds per harness (default 30)
#   TABULO_FUZZ_ONLY      run only these harnesses, e.g. "matrix_file"
#   TABULO_FUZZ_PARALLEL  harnesses run at a time (default 2)
#   TABULO_FUZZ_TESTS=0   skip the sanitizer test run
#
# A harness fails the run on a crash, a memory error, undefined behaviour, a
# leak, an input slower than 2 s or a run above 2 GB, and so does a harness of
# fuzz/ that was not built or did not run; libFuzzer then leaves
# the input that did it as crash-*, leak-*, timeout-* or oom-* in
# build-sanitize/fuzz-findings/<harness>/. The corpus each harness builds is
# kept in build-sanitize/fuzz-corpus/<harness>/ and grows from run to run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build=${TABULO_SANITIZE_BUILD_DIR:-$here/build-sanitize}
seconds=${TABULO_FUZZ_SECONDS:-30}
jobs=${TABULO_JOBS:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tabulo-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
mkdir -p "$CCACHE_DIR"

# -O1 with line tables: quick to build, and stack traces name their lines.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTABULO_SANITIZE=ON -DTABULO_READERS_ONLY=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
cmake --build "$build" -j "$jobs"

# Memory errors and undefined behaviour stop a test; Qt's own allocations
# that live until exit are not leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ "${TABULO_FUZZ_TESTS:-1}" != 0 ]; then
  (cd "$build" && rm -rf test-home &&
    xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --output-on-failure -j "$jobs")
fi

# Seeds: the bundled data sets and the test fixtures by kind, and the
# hand-written seeds of fuzz/seeds/<harness>.
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
add_seeds() { # harness, find expression...
  local harness=$1
  shift
  mkdir -p "$seeds/$harness"
  if (($#)); then
    find "$here/package" "$here"/*/tests "$here"/*/*/tests -type f -size -32k "$@" 2>/dev/null |
      while read -r f; do cp "$f" "$seeds/$harness/$(echo "$f" | md5sum | cut -c1-12)-$(basename "$f")"; done
  fi
  if [ -d "$here/fuzz/seeds/$harness" ]; then cp "$here/fuzz/seeds/$harness"/* "$seeds/$harness/"; fi
}
add_seeds matrix_file \( -iname '*.dat' -o -iname '*.plt' -o -iname '*.sim' -o -iname '*.csv' \)
add_seeds plot_file \( -iname '*.plt' -o -iname '*.dat' \)
add_seeds drive_vector -iname '*.riv'
add_seeds text_decode \( -iname '*.dat' -o -iname '*.riv' -o -iname '*.txt' \)
add_seeds handoff
add_seeds number_parse
add_seeds axis_scale
add_seeds picture_file -iname '*.prs'
add_seeds presentation_package -iname '*.prp'
add_seeds page_settings -iname '*.prt'
add_seeds rich_text
add_seeds similarity_file -iname '*.sim'
add_seeds xyz_table \( -iname '*.plt' -o -iname '*.dat' \)
add_seeds shape_input \( -iname '*.plt' -o -iname '*.dat' \)
add_seeds flat_ods -iname '*.fods'
add_seeds xml_scanner -iname '*.fods'
add_seeds calculator_keys
add_seeds stored_parameters
add_seeds fun_parameters \( -iname '*.fun' -o -iname '*.dpr' -o -iname '*.pas' -o -iname 'RegFce*.txt' \)
add_seeds compiler_messages
add_seeds digitiser_picture \( -iname '*.bmp' -o -iname '*.jpg' -o -iname '*.gif' -o -iname '*.png' \)
add_seeds bank_reading -iname '*.dat'

# The readers write and read back scratch files; in memory, QSaveFile's sync
# to disk costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export build seeds seconds

ran="$build/fuzz-ran"
rm -rf "$ran"
mkdir -p "$ran"
export ran

run_harness() {
  local harness=$1
  local corpus="$build/fuzz-corpus/$harness" findings="$build/fuzz-findings/$harness"
  mkdir -p "$corpus" "$findings"
  if (cd "$findings" && "$build/fuzz/fuzz_$harness" "$corpus" "$seeds/$harness" \
      -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=2 -print_final_stats=1 \
      > "$findings/log.txt" 2>&1); then
    touch "$ran/$harness"
    echo "fuzz_$harness: ${seconds} s, $(grep -E "stat::number_of_executed_units" "$findings/log.txt" | awk '{print $2}') inputs, peak $(grep -E "stat::peak_rss_mb" "$findings/log.txt" | awk '{print $2}') MB"
  else
    tail -40 "$findings/log.txt"
    echo "fuzz_$harness FAILED (input and log in $findings)"
    return 1
  fi
}
export -f run_harness

# Every harness fuzz/ defines (a fuzz_*.cpp), each of which must have been built.
harnesses=$(cd "$here/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//' | sort | tr '\n' ' ')
[ -n "${TABULO_FUZZ_ONLY:-}" ] && harnesses=$TABULO_FUZZ_ONLY
missing=""
for harness in $harnesses; do
  [ -x "$build/fuzz/fuzz_$harness" ] || missing="$missing fuzz_$harness"
done
if [ -n "$missing" ]; then
  echo "not built (list them in fuzz/CMakeLists.txt, build with clang):$missing"
  exit 1
fi
# Each harness runs on one core.
echo $harnesses | tr ' ' '\n' | xargs -P "${TABULO_FUZZ_PARALLEL:-2}" -I{} bash -c 'run_harness {}'
# Fewer harnesses ran than were asked for: a run was lost on the way.
wanted=$(echo $harnesses | wc -w)
done_count=$(ls "$ran" | wc -l)
if [ "$done_count" -ne "$wanted" ]; then
  echo "only $done_count of $wanted harnesses ran"
  exit 1
fi
echo "all $wanted harnesses ran"
