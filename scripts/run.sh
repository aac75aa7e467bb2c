#!/usr/bin/env bash
# Builds Tabulo and starts it on the package root that the build fills.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh" run
bash "$here/scripts/build.sh"
build=${TABULO_BUILD_DIR:-$here/build}
exec "$build/package-root/ExeS/tabulo" "$@"
