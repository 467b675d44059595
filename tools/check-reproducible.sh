#!/usr/bin/env bash
# Builds the Debian package twice from the same commit, each in a fresh clone
# in a folder of its own (of different path lengths), and compares the two
# .deb files byte for byte. When they differ, diffoscope (when installed)
# writes its report, else the differing archive members are listed; the
# folders are then kept for a closer look. Two whole builds without the
# compiler cache (a cached object would hide a difference), so it takes a
# while and stays outside ./test.sh.
#
#   tools/check-reproducible.sh [COMMIT]     (HEAD when none is given)
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
work=$(mktemp -d "${TMPDIR:-/tmp}/linkforger-reproducible.XXXXXX")
keep=""
cleanup() { [ -n "$keep" ] || rm -rf "$work"; }
trap cleanup EXIT

build_in() {
  local dir=$1
  echo "Building $commit in $dir (log: $dir.log) ..."
  git clone -q --no-checkout "$source" "$dir"
  git -C "$dir" -c advice.detachedHead=false checkout -q "$commit"
  if ! (cd "$dir" &&
        env CCACHE_DISABLE=1 cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
          -DLINKFORGER_TESTS=OFF -DLINKFORGER_BENCH=OFF &&
        env CCACHE_DISABLE=1 cmake --build build -j"$(nproc)" &&
        cd build && cpack -G DEB) >"$dir.log" 2>&1; then
    tail -n 40 "$dir.log"
    keep=1
    echo "The build in $dir failed; the whole log is in $dir.log" >&2
    exit 1
  fi
}

first=$work/a
second=$work/a-second-folder-with-a-longer-path/b
mkdir -p "$(dirname "$second")"
build_in "$first"
build_in "$second"

deb_first=$(ls "$first"/build/linkforger_*.deb)
deb_second=$(ls "$second"/build/linkforger_*.deb)
if cmp -s "$deb_first" "$deb_second"; then
  echo "Reproducible: the two builds of $commit give the same $(basename "$deb_first")" \
       "($(sha256sum "$deb_first" | cut -c1-16)...)"
  exit 0
fi

keep=1
echo "NOT reproducible: $deb_first and $deb_second differ" >&2
if command -v diffoscope >/dev/null; then
  diffoscope --text "$work/diffoscope.txt" "$deb_first" "$deb_second" >/dev/null 2>&1 || true
  echo "diffoscope's report: $work/diffoscope.txt" >&2
  head -n 60 "$work/diffoscope.txt" >&2
else
  # The archives' members, then the files in them, that differ.
  for side in first second; do
    deb=deb_$side
    mkdir -p "$work/unpacked-$side"
    (cd "$work/unpacked-$side" && ar x "${!deb}")
    dpkg-deb -R "${!deb}" "$work/unpacked-$side/tree"
  done
  diff -rq "$work/unpacked-first" "$work/unpacked-second" >&2 || true
fi
exit 1
