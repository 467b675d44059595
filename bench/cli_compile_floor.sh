#!/usr/bin/env bash
# `linkforger-cli compile` of the largest configuration (256 + 256 rules,
# tests/data/golden/projects/Largest) against its physical floor, the
# Qt-free floor_pugixml, which parses the same two files with the XML parser
# alone and writes two banks of the same sizes; `--version` is timed beside
# them for reference. Whole-process CPU (task-clock) with perf stat, in
# rounds that each time every command, so that a change of the machine's
# load weighs on all alike; prints each one's median over the rounds and the
# ratios, compile over the floor first.
#   bench/cli_compile_floor.sh [RUNS]   (RUNS per command, default 50;
#                                        BUILD_DIR selects the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bench_name=floor
source bench/cli_bench_setup.sh
floor=$bin/floor_pugixml
runs=${1:-50}
need perf "linux-perf measures the processes' CPU"
cp tests/data/golden/projects/Largest/*.xml "$work/"
mkdir -p "$work/bin"
"$cli" compile "$work" >/dev/null # it compiles before it is timed
"$floor" "$work"

rounds=5
per_round=$(((runs + rounds - 1) / rounds))
: >"$work/times"
for round in $(seq $rounds); do
  echo "compile $(cpu_ms "$per_round" "$cli" compile "$work")" >>"$work/times"
  echo "floor $(cpu_ms "$per_round" "$floor" "$work")" >>"$work/times"
  echo "version $(cpu_ms "$per_round" "$cli" --version)" >>"$work/times"
done
awk -v runs="$((per_round * rounds))" '
  { times[$1] = times[$1] " " $2; ++count[$1] }
  function median(list, n,    v, i, j, t) {
    split(list, v, " ")
    for (i = 2; i <= n; ++i) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; --j) v[j + 1] = v[j]; v[j + 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    c = median(times["compile"], count["compile"])
    f = median(times["floor"], count["floor"])
    v = median(times["version"], count["version"])
    printf "CPU per process (task-clock, median of %d rounds, %d runs each command):\n", count["floor"], runs
    printf "  floor_pugixml               %7.3f ms\n", f
    printf "  linkforger-cli compile      %7.3f ms   %.2fx the floor\n", c, c / f
    printf "  linkforger-cli --version    %7.3f ms   %.2fx the floor (compile is %.2fx --version)\n", v, v / f, c / v
  }' "$work/times"
