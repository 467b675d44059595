#!/usr/bin/env bash
# The completion offers every command of linkforger-cli --help, completes a
# started word, offers a command's options and leaves paths to the shell.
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
expect "the options of update" "$(printf -- '--home\n--ip\n--option\n--read-back')" \
    "$(complete_line linkforger-cli update x --)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/ParGen.xml"
expect "a path" "$scratch/ParGen.xml" "$(complete_line linkforger-cli check "$scratch/Par")"
exit $failed
