#!/usr/bin/env bash
# Start-up of the configurator to its first painted main window, as a whole
# process, and its peak memory. Uses a fresh home folder; runs offscreen, or
# under Xvfb when called with --xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
app=build/bin/linkforger
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
run=("$app" --home "$home" --exit-when-shown)
if [ "${1:-}" = --xvfb ]; then
  # One X server for all runs, so its own start is not counted.
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill $xvfb_pid; rm -rf "$home"' EXIT
  sleep 1
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$home}
"${run[@]}" # the first run creates the folders
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs 20 "${run[*]}"
else
  time (for _ in $(seq 20); do "${run[@]}"; done)
fi
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "peak resident memory: %M KiB" "${run[@]}"
fi
