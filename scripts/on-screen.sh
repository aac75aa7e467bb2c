#!/usr/bin/env bash
# on-screen.sh WIDTHxHEIGHT COMMAND [ARGS...]
# Runs COMMAND on an X server of its own whose one screen has the given size
# (the window tests on a laptop's screen). The server picks a free display
# number itself, so several of these may start at once; it ends with COMMAND.
set -euo pipefail
size=$1
shift
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
server=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$work/log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")" "$@"
