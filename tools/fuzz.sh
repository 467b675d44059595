#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs them.
#
#   tools/fuzz.sh                      the short runs that ./test.sh makes (20 s each)
#   tools/fuzz.sh --time SECONDS [NAME...]   each target (or the named ones) that long
#   tools/fuzz.sh --runs N [NAME...]         each target for N inputs
#   (--runs and --time together: whichever ends first; a libFuzzer flag such
#   as -max_len=8192 before the names goes to each target as it is)
#
# NAME is a target without its prefix: xml_readers, language_file,
# bank_decoder. The inputs a run finds stay in build-fuzz/fuzz/NAME/corpus and
# are read again by the next run; a crash, a leak, an input slower than 10 s or
# memory above 2 GB stops the target, keeps the input in
# build-fuzz/fuzz/NAME/artifacts/ and fails the script. Each run ends with the
# number of inputs run and the time of the slowest one.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build-fuzz

limit=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) limit+=(-max_total_time="${2:?--time needs seconds}"); shift 2 ;;
    --runs) limit+=(-runs="${2:?--runs needs a count}"); shift 2 ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*=*) limit+=("$1"); shift ;;
    *) break ;;
  esac
done

if [ ${#limit[@]} -eq 0 ] && [ $# -gt 0 ]; then
  echo "Named targets run with --time or --runs; without them every target runs its short run" >&2
  exit 2
fi

source tools/build-tree.sh
CC=clang CXX=clang++ build_tree "$out" "fuzz build" -DLINKFORGER_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" || exit 1

if [ ${#limit[@]} -eq 0 ]; then
  cd "$out"
  exec ctest --output-on-failure -j"$(nproc)"
fi

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
fi
failed=()
for name in "${names[@]}"; do
  target=$out/bin/fuzz_$name
  [ -x "$target" ] || { echo "No fuzz target $name (fuzz/fuzz_$name.cpp)" >&2; exit 2; }
  work=$out/fuzz/$name
  mkdir -p "$work/corpus" "$work/artifacts"
  echo "== $name: ${limit[*]}"
  runlog=$work/last-run.log
  if "$target" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -report_slow_units=1 \
       -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
       "$work/corpus" "$root/fuzz/corpus/$name" >"$runlog" 2>&1; then
    result=passed
  else
    result=FAILED
    failed+=("$name")
    tail -n 40 "$runlog"
  fi
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$runlog" | tail -n 1)
  slowest=$(sed -n 's/^stat::slowest_unit_time_sec: *//p' "$runlog" | tail -n 1)
  # libFuzzer counts the slowest input in whole seconds; the corpus it kept
  # (every input that reached new code) is replayed one by one for milliseconds.
  replay=$(find "$work/corpus" "$root/fuzz/corpus/$name" -type f -print0 |
             { xargs -0 -r "$target" 2>&1 || true; } | sed -n 's/^Executed \(.*\) in \([0-9]*\) ms$/\2 \1/p' |
             sort -n | tail -n 1)
  echo "$name: $result, ${inputs:-?} inputs, slowest input ${slowest:-?} s;" \
       "slowest of the corpus ${replay%% *} ms (${replay#* }); log: $runlog"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
