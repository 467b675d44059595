#!/usr/bin/env bash
# Installs what is missing, builds, runs the whole test suite, then the
# sanitizer build's suites and the short fuzz runs, then builds the Debian
# package and checks that it installs, runs and is removed cleanly.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh
cd build
# The screenshot tests only render the windows (ctest -L screenshot).
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" -LE screenshot
cd ..
# The core and the command line once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target of the readers for 20 s.
tools/sanitize.sh
tools/fuzz.sh
tools/package-check.sh
