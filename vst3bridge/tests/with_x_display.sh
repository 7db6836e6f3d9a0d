#!/usr/bin/env bash
# Runs a program on a virtual X display of its own, which goes when the program ends.
set -euo pipefail
folder=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$folder/display" >"$folder/log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$folder"' EXIT
for _ in $(seq 100); do
  [ -s "$folder/display" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$folder/log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$folder/display" ] || { echo "the X server did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$folder/display")" "$@"
