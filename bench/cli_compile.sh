#!/usr/bin/env bash
# `linkforger-cli compile` on the largest configuration (every parameter set,
# 256 uplink + 256 downlink rules) as a whole process, against
# `linkforger-cli --version` as the floor of process start-up.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cli=$build/bin/linkforger-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/compile_bench" --write-largest "$work/Largest"
"$cli" compile "$work/Largest" >/dev/null # checks it compiles before timing
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 3 --runs 40 -N \
    "$cli --version" \
    "$cli compile $work/Largest"
else
  for command in "$cli --version" "$cli compile $work/Largest"; do
    echo "$command: 40 runs"
    time (for _ in $(seq 40); do $command >/dev/null; done)
  done
fi
