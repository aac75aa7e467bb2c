#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (or $TABULO_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
build=${TABULO_BUILD_DIR:-$here/build}
# The compiler cache lives outside the checkout, so fresh clones reuse it.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tabulo-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
mkdir -p "$CCACHE_DIR"
cmake -S "$here" -B "$build" -G Ninja "$@"
jobs=${TABULO_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs"
