#!/usr/bin/env bash
# `linkforger-cli batch` of 1,000 rows as a whole process, from the template
# and CSV file of build/bin/batch_bench (256 uplink + 256 downlink rules;
# each row its own name, device name, address, device address and two keys;
# band, data rate and port mode vary, and the rows with a variable port fail
# the rule check, as they must). Everything is written under /dev/shm, so the figure is the
# tool's own work rather than the disk's. ROWS=N changes the count.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cli=$build/bin/linkforger-cli
rows=${ROWS:-1000}
work=$(mktemp -d -p /dev/shm lf-batch.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$build/bin/batch_bench" --write-example "$work" "$rows"
run="$cli batch $work/Template $work/devices.csv --out $work/PROJECTS --keys-out $work/keys.csv"
# Every row must be reported before the timing means anything (this run also
# warms the caches); it exits 1 for the rows that fail their check.
$run >"$work/summary.txt" || [ $? -eq 1 ]
reported=$(grep -c '^row ' "$work/summary.txt")
[ "$reported" -eq "$rows" ] || { echo "only $reported of $rows rows reported" >&2; exit 1; }
echo "$(grep -c ': created, compiled$' "$work/summary.txt") of $rows rows created"
if command -v hyperfine >/dev/null; then
  hyperfine --runs 3 -N -i --prepare "rm -rf $work/PROJECTS $work/keys.csv" "$run"
else
  echo "$run: 3 runs"
  time (for _ in 1 2 3; do rm -rf "$work/PROJECTS" "$work/keys.csv"; $run >/dev/null || true; done)
fi
