#!/usr/bin/env bash
# `linkforger-cli check` and `map --json` of the largest configuration (256 +
# 256 rules, tests/data/golden/projects/Largest: thousands of overlaps, each
# printed) against their floor, `linkforger-cli --version` (the same process
# started and ended without reading anything). Whole-process CPU (task-clock)
# with perf stat, in rounds that each time every command, so that a change of
# the machine's load weighs on all alike; prints each one's median over the
# rounds and its ratio to --version.
#   bench/cli_check_map.sh [RUNS]   (RUNS per command, default 50;
#                                    BUILD_DIR selects the build, default build)
set -euo pipefail
cd "$(dirname "$0")/.."
bench_name=check-map
source bench/cli_bench_setup.sh
runs=${1:-50}
need perf "linux-perf measures the processes' CPU"
cp tests/data/golden/projects/Largest/*.xml "$work/"

rounds=5
per_round=$(((runs + rounds - 1) / rounds))
: >"$work/times"
for round in $(seq $rounds); do
  echo "$round version $(cpu_ms "$per_round" "$cli" --version)" >>"$work/times"
  echo "$round check $(cpu_ms "$per_round" "$cli" check "$work")" >>"$work/times"
  echo "$round check_json $(cpu_ms "$per_round" "$cli" check "$work" --json)" >>"$work/times"
  echo "$round map_json $(cpu_ms "$per_round" "$cli" map "$work" --json)" >>"$work/times"
  echo "$round map $(cpu_ms "$per_round" "$cli" map "$work")" >>"$work/times"
done
# Each round's time over that round's --version, then the median of those
# ratios: a round on a busier machine is slower for the floor too.
awk -v runs="$((per_round * rounds))" '
  { t[$1, $2] = $3; rounds[$1] = 1 }
  function median(list, n,    v, i, j, x) {
    split(list, v, " ")
    for (i = 2; i <= n; ++i) { x = v[i]; for (j = i - 1; j >= 1 && v[j] > x; --j) v[j + 1] = v[j]; v[j + 1] = x }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    n = 0
    for (r in rounds) { ++n; versions = versions " " t[r, "version"] }
    printf "CPU per process (task-clock, %d rounds of %d runs each command), 256 + 256 rules;\n", n, runs / n
    printf "medians of the times and of the per-round ratios to --version:\n"
    printf "  linkforger-cli --version        %7.3f ms\n", median(versions, n)
    count = split("check check_json map_json map", names, " ")
    for (i = 1; i <= count; ++i) {
      times = ""; ratios = ""
      for (r in rounds) {
        times = times " " t[r, names[i]]
        ratios = ratios " " t[r, names[i]] / t[r, "version"]
      }
      label = names[i]; sub(/_json/, " --json", label)
      printf "  linkforger-cli %-16s %7.3f ms   %.2fx --version\n", label, median(times, n), median(ratios, n)
    }
  }' "$work/times"
