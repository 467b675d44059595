#!/usr/bin/env bash
# The command line's outputs on fixed configurations, compared byte for byte
# with the outputs stored beside them: a change of any text, bank byte or JSON
# field shows in the diff of the stored files. With --update the stored files
# are written anew instead (review the diff before committing it).
#
#   golden_outputs.sh CLI DATA_DIR [--update]
set -euo pipefail
cli=$(realpath "$1")
data=$(realpath "$2")
language_file=$(realpath "$(dirname "$0")/../../data/LANGUAGE/Deutsch.lng")
update=${3:-}
expected=$data/expected
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
out=$scratch/out
mkdir -p "$out" "$scratch/home"
cp -r "$data/projects/." "$scratch/"
cp "$language_file" "$scratch/Deutsch.lng"
rm -f "$scratch"/*/.keep
cd "$scratch"

# One case: its exit code, standard output and standard error in one file.
# The scratch folder's path is written as $SCRATCH, so the files do not depend
# on where the run happens.
run() {
  local name=$1
  shift
  local rc=0
  env -i PATH="$PATH" HOME="$scratch/home" LC_ALL=C.UTF-8 "$cli" "$@" \
    >"$out/stdout" 2>"$out/stderr" || rc=$?
  {
    echo "\$ linkforger-cli $*"
    echo "--- exit $rc"
    echo "--- stdout"
    cat "$out/stdout"
    echo "--- stderr"
    cat "$out/stderr"
  } | sed "s|$scratch|\$SCRATCH|g" >"$out/$name.txt"
  rm -f "$out/stdout" "$out/stderr"
}

run strings strings
run strings_german strings --language-file Deutsch.lng
for project in Typical Largest Faulty Empty; do
  run "check_$project" check "$project"
  run "check_${project}_german" check "$project" --language-file Deutsch.lng
  run "check_${project}_json" check "$project" --json
  run "map_$project" map "$project" --json
  run "compile_$project" compile "$project"
  if [ -f "$project/bin/bank1.bin" ]; then
    cp "$project/bin/bank1.bin" "$out/${project}_bank1.bin"
    cp "$project/bin/bank2.bin" "$out/${project}_bank2.bin"
    run "inspect_${project}_bank1" inspect "$project/bin/bank1.bin" --json
    run "inspect_${project}_bank2" inspect "$project/bin/bank2.bin" --json
    run "inspect_${project}_bank1_text" inspect "$project/bin/bank1.bin"
  fi
  run "updater_file_$project" updater-file "$project" --ip 127.0.0.2 --option 1 --read-back yes --home "$scratch/home"
  if [ -f "$scratch/home/Ethernet_Update.xml" ]; then
    sed "s|$scratch|\$SCRATCH|g" "$scratch/home/Ethernet_Update.xml" >"$out/${project}_Ethernet_Update.xml"
    rm "$scratch/home/Ethernet_Update.xml"
  fi
done

if [ "$update" = --update ]; then
  rm -rf "$expected"
  cp -r "$out" "$expected"
  echo "stored $(ls "$expected" | wc -l) outputs in $expected"
  exit 0
fi
if ! diff -r "$expected" "$out"; then
  echo "The outputs differ from those stored in $expected (above: stored, then now)." >&2
  echo "When the change is meant, store them with: $0 $cli $data --update" >&2
  exit 1
fi
echo "all $(ls "$out" | wc -l) outputs as stored"
