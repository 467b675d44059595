#!/usr/bin/env bash
# Installs what is missing, builds, runs the whole test suite, then builds the
# Debian package and checks that it installs, runs and is removed cleanly.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
cd ..
tools/package-check.sh
