# Sourced by the scripts that time whole linkforger-cli processes, after they
# set the name of their work folder (bench_name): the build's programs (bin,
# cli; BUILD_DIR selects the build, default build), a work folder on tmpfs
# (work, removed on exit: the figures are about computing, not the disk), a
# fixed hash seed (hashing order changes the work of hash maps from run to
# run), and cpu_ms for the scripts that count CPU time with perf.
bin=${BUILD_DIR:-build}/bin
cli=$bin/linkforger-cli
tmp=/dev/shm
[ -d "$tmp" ] && [ -w "$tmp" ] || tmp=${TMPDIR:-/tmp}
work=$(mktemp -d "$tmp/linkforger-$bench_name.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_HASH_SEED=0

# need TOOL WHY: stops the script when TOOL is not installed.
need() {
  command -v "$1" >/dev/null || { echo "$1 is missing: $2" >&2; exit 1; }
}

# The mean task-clock of RUNS runs of COMMAND (perf stat), in ms. A command's
# exit status is its answer (check exits 1 on faults), not a failure of the run.
cpu_ms() {
  perf stat -r "$1" -x, -e task-clock -- "${@:2}" 2>&1 >/dev/null |
    awk -F, '$3 == "task-clock" { print $1 }'
}
