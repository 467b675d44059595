#!/usr/bin/env bash
# The completion offers every command of linkforger-cli --help and every
# option of each command's own help, completes a started word, offers the
# allowed values of a choice, and folders or files where a command wants them.
# completion_test.sh CLI COMPLETION_FILE
set -uo pipefail
cli=$1
source "$2" || { echo "cannot read $2"; exit 1; }
failed=0
complete_line() { # words... : prints the offered words, sorted
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _linkforger_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort
}
expect() { # what, expected, got
    if [ "$2" != "$3" ]; then
        echo "FAIL $1: expected [$2], got [$3]"
        failed=1
    fi
}

commands=$("$cli" --help | awk '/^commands:/ {on = 1; next} /^$/ {on = 0} on && /^  [a-z]/ {print $1}')
[ -n "$commands" ] || { echo "no commands in $cli --help"; exit 1; }
offered=$(complete_line linkforger-cli "")
for command in $commands --help --version; do
    grep -qx -- "$command" <<<"$offered" || { echo "FAIL: $command not offered"; failed=1; }
done
expect "the number of words offered" "$(($(wc -w <<<"$commands") + 2))" "$(wc -l <<<"$offered")"
expect "a started command" "compile" "$(complete_line linkforger-cli comp)"
for command in $commands; do
    options=$("$cli" "$command" --help | awk '/^options:/ {on = 1; next} on && /^  --/ {print $1}')
    expect "the options of $command" "$(printf '%s\n' $options --help | sort)" \
        "$(complete_line linkforger-cli "$command" x --)"
done
expect "the values of --option" "$(printf '0\n1\n2')" "$(complete_line linkforger-cli update x --option "")"
expect "the values of --read-back" "$(printf 'no\nyes')" \
    "$(complete_line linkforger-cli batch t d.csv --update --read-back "")"
expect "an address" "" "$(complete_line linkforger-cli update x --ip "")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/Plant"
touch "$scratch/ParGen.xml" "$scratch/Planting.csv"
expect "a configuration folder" "$scratch/Plant" "$(complete_line linkforger-cli check "$scratch/Pla")"
expect "a file" "$scratch/ParGen.xml" "$(complete_line linkforger-cli inspect "$scratch/Par")"
expect "a folder after an option" "$scratch/Plant" \
    "$(complete_line linkforger-cli compile x --out "$scratch/Pla")"
# The CSV file is batch's second argument, also behind an option and its value.
expect "the second argument" "$(printf '%s\n' "$scratch/Plant" "$scratch/Planting.csv")" \
    "$(complete_line linkforger-cli batch --out p "$scratch/Plant" "$scratch/Pla")"
exit $failed
