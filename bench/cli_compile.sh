#!/usr/bin/env bash
# Whole linkforger-cli processes against their floors, timed in one hyperfine
# run: `compile` (banks written to tmpfs) and `check` on configurations with
# 0, 16, 64 and 256 rules per list (every parameter set; variable ports up to
# 223 rules, a fixed port beyond, so that each passes check and compiles) and
# with 256 rules in files padded with 10,000 comments. The floors are
# `linkforger-cli --version` and bare_core, a QCoreApplication alone. Prints
# each command's time as a ratio of the --version floor.
#   bench/cli_compile.sh [RUNS]        (BUILD_DIR selects the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bench_name=bench
source bench/cli_bench_setup.sh
runs=${1:-30}
need hyperfine "tools/install-deps.sh installs it"

commands=("$cli --version" "$bin/bare_core")
dirs=()
for config in 0 16 64 256 256+10000; do
  rules=${config%+*}
  comments=0
  [ "$config" = "$rules" ] || comments=${config#*+}
  dir=$work/rules$rules
  [ "$comments" = 0 ] || dir+=-comments$comments
  "$bin/compile_bench" --write-config "$dir" "$rules" "$comments"
  "$cli" compile "$dir" >/dev/null # it compiles before it is timed
  commands+=("$cli compile $dir")
  dirs+=("$dir")
done
for dir in "${dirs[@]}"; do
  commands+=("$cli check $dir")
done
# check exits 1 when it finds faults; that is its answer, not a failure of
# the run. The runs are split
# into rounds that each time every command, so that a change of the
# machine's load reaches the floors as much as the rest.
rounds=5
for round in $(seq $rounds); do
  hyperfine -N -i --warmup 2 --runs $(((runs + rounds - 1) / rounds)) \
    --export-csv "$work/round$round.csv" "${commands[@]}" >/dev/null
  sed -i "s|$work/||g" "$work/round$round.csv"
done
awk -F, -f bench/ratios.awk "$work"/round*.csv
