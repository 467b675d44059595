#!/usr/bin/env bash
# Configures and builds into build/ (Release unless BUILD_TYPE says otherwise).
# The compiler's output goes to build/build.log; it is shown when the build
# fails, and the compiler's warnings are counted and listed after a build that
# succeeds, so that none goes unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
log=build/build.log
echo "Building into build/ (log: $log) ..."
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" &&
       cmake --build build -j"$(nproc)"; } >"$log" 2>&1; then
  tail -n 60 "$log"
  echo "The build failed; the whole log is in $log" >&2
  exit 1
fi
warnings=$(grep -E ': warning: ' "$log" | sort -u || true)
if [ -n "$warnings" ]; then
  echo "$warnings"
  echo "The build has $(printf '%s\n' "$warnings" | wc -l) compiler warnings (listed above; the whole log is in $log)"
else
  echo "The build has no compiler warnings"
fi
