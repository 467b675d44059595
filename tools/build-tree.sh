# Sourced by the scripts that build a tree of their own (sanitize.sh, fuzz.sh).
#
# build_tree DIR WHAT CMAKE_ARGUMENT...
#   Configures and builds DIR from the sources (with ccache when there is one).
#   The compiler's output goes to DIR/build.log and is shown when the build
#   fails. A compiler warning fails it too, listed. WHAT names the build in
#   the messages ("sanitizer build"). Returns 1 on failure.
build_tree() {
  local out=$1 what=$2
  shift 2
  mkdir -p "$out"
  local log=$out/build.log
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  echo "Building the $what into $out/ (log: $log) ..."
  if ! { cmake -S . -B "$out" "$@" "${launcher[@]}" &&
         cmake --build "$out" -j"$(nproc)"; } >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "The $what failed; the whole log is in $log" >&2
    return 1
  fi
  local warnings
  warnings=$(grep -E ': warning: ' "$log" | sort -u || true)
  if [ -n "$warnings" ]; then
    echo "$warnings"
    echo "The $what has $(printf '%s\n' "$warnings" | wc -l) compiler warnings" >&2
    return 1
  fi
}
