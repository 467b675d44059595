#!/usr/bin/env bash
# Start-up of the configurator to its first painted main window, as a whole
# process, against two floors timed in the same rounds of hyperfine:
# bare_widget (a QApplication with one plain window of the same size that ends
# once painted) and bare_text_window (the same window with one label and one
# button: the font database and text shaping that any window with text pays).
# Then the peak resident memory of all three, run one after the other in each
# of five rounds; the medians and the median of the rounds' ratios. Uses a
# fresh home folder; runs offscreen, or under an X server of its own (Xvfb)
# when called with --xvfb.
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
text=("$bin/bare_text_window")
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
    --export-csv "$home/round$round.csv" "${floor[*]}" "${text[*]}" "${app[*]}" >/dev/null
  sed -i "s|$home|HOME|g" "$home/round$round.csv"
done
awk -F, -v SECOND="${text[*]}" -f bench/ratios.awk "$home"/round*.csv

# Peak resident memory in KiB of each program, in five rounds that run each
# of them once.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
if [ -x /usr/bin/time ]; then
  for _ in 1 2 3 4 5; do
    echo "$(peak "${floor[@]}") $(peak "${text[@]}") $(peak "${app[@]}")"
  done >"$home/peaks"
  echo
  awk 'function median(v, n,    i, j, t) {
         for (i = 2; i <= n; ++i)
           for (j = i; j > 1 && v[j - 1] > v[j]; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
         return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
       }
       { f[NR] = $1; t[NR] = $2; a[NR] = $3; af[NR] = $3 / $1; at[NR] = $3 / $2 }
       END {
         printf "peak resident memory, medians of %d rounds: bare_widget %.1f MB, bare_text_window %.1f MB, linkforger %.1f MB\n",
                NR, median(f, NR) / 1024, median(t, NR) / 1024, median(a, NR) / 1024
         printf "linkforger: %.2fx bare_widget, %.2fx bare_text_window\n", median(af, NR), median(at, NR)
       }' "$home/peaks"
else
  echo "peak memory: /usr/bin/time is missing (Debian package time)"
fi
