#!/usr/bin/env bash
# Builds the core, the command line and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (no windows: Qt is not
# instrumented) and runs those suites there. Any report fails the run: the
# sanitizers stop the program at the first one with exit code 86, which no
# test expects of a program it starts, and the address and leak reports are
# also written into build-asan/sanitizer-reports/, whose every file fails the
# run. (Undefined-behaviour reports go to standard error only: beside
# AddressSanitizer, GCC's runtime ignores their log_path.)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=build-asan
source tools/build-tree.sh
# -O1 keeps the build short and the reports exact; -g1 gives them file and line.
build_tree "$out" "sanitizer build" -DLINKFORGER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" || exit 1

reports=$root/$out/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
common="halt_on_error=1:abort_on_error=0:exitcode=86:log_path=$reports/report"
export ASAN_OPTIONS="$common:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="$common:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
status=0
(cd "$out" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)") || status=$?
# A file with no finding in it is the leak checker's own complaint about a
# process stopped while it ran (the kill tests stop programs on purpose:
# "Unable to get registers from thread"); it is shown, but it is no fault.
faults=()
for report in "$reports"/report*; do
  [ -e "$report" ] || continue
  if grep -q -e 'ERROR:' -e 'runtime error' -e 'SUMMARY:' "$report"; then
    faults+=("$report")
  else
    echo "Not a finding: $(cat "$report")"
  fi
done
if [ ${#faults[@]} -gt 0 ]; then
  cat "${faults[@]}"
  echo "The sanitizers reported faults (above; kept in $reports)" >&2
  status=1
fi
exit $status
