#!/usr/bin/env bash
# Start-up of the configurator to its first painted main window, as a whole
# process, against the floor of bare_widget (a QApplication with one plain
# window of the same size that ends once painted), both timed in the same
# rounds of hyperfine; then the peak resident memory of both (the median of five
# runs each). Uses a fresh home folder; runs offscreen, or under an X server
# of its own (Xvfb) when called with --xvfb.
#   bench/startup.sh [--xvfb] [RUNS]   (BUILD_DIR selects the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${BUILD_DIR:-build}/bin
xvfb=no
if [ "${1:-}" = --xvfb ]; then
  xvfb=yes
  shift
fi
runs=${1:-30}
command -v hyperfine >/dev/null ||
  { echo "hyperfine is missing: tools/install-deps.sh installs it" >&2; exit 1; }
home=$(mktemp -d)
cleanup() { rm -rf "$home"; }
trap cleanup EXIT
app=("$bin/linkforger" --home "$home" --exit-when-shown)
floor=("$bin/bare_widget")
if [ $xvfb = yes ]; then
  # One X server for all runs, so its own start is not counted; a display
  # number no other server uses.
  display=
  for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=:$n; break; }
  done
  [ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  cleanup() { kill "$xvfb_pid"; wait "$xvfb_pid" || true; rm -rf "$home"; }
  sleep 1
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$home}
export QT_HASH_SEED=0
"${app[@]}" # the first run creates the folders
# Rounds that each time both, so that a change of the machine's load reaches
# the floor as much as the configurator.
rounds=5
for round in $(seq $rounds); do
  hyperfine -N --warmup 2 --runs $(((runs + rounds - 1) / rounds)) \
    --export-csv "$home/round$round.csv" "${floor[*]}" "${app[*]}" >/dev/null
  sed -i "s|$home|HOME|g" "$home/round$round.csv"
done
awk -F, -f bench/ratios.awk "$home"/round*.csv

# Peak resident memory in KiB, the median of five runs.
peak() {
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
  done | sort -n | sed -n 3p
}
if [ -x /usr/bin/time ]; then
  floor_kib=$(peak "${floor[@]}")
  app_kib=$(peak "${app[@]}")
  echo
  awk -v f="$floor_kib" -v a="$app_kib" 'BEGIN {
    printf "peak resident memory: bare_widget %.1f MB, linkforger %.1f MB, %.2fx\n",
           f / 1024, a / 1024, a / f }'
else
  echo "peak memory: /usr/bin/time is missing (Debian package time)"
fi
