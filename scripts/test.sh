#!/usr/bin/env bash
# Builds Tabulo and runs every test. Window tests that need OpenGL run on the
# X server of xvfb-run; the rest use Qt's offscreen platform. The server does
# not reset when its last client leaves: a test that opens a second
# application in one process would otherwise meet a server in its reset.
# (The tests of outside callers and of the display probe start a server of
# their own that does reset, as xvfb-run's does by default.)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh" test
bash "$here/scripts/build.sh"
build=${TABULO_BUILD_DIR:-$here/build}
cd "$build"
rm -rf test-home
jobs=${TABULO_JOBS:-$(nproc)}
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" ctest --output-on-failure -j "$jobs" "$@"
