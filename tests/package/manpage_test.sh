#!/usr/bin/env bash
# The manual pages were made from the programs' help: every command and every
# option of the help is in the page, and each command's own help (its usage
# line and every option it lists). manpage_test.sh CLI APP MAN1_FOLDER
set -uo pipefail
cli=$1 app=$2 man=$3
failed=0
check_page() { # page, words...
    local page=$1
    shift
    local text
    text=$(zcat "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g') || { echo "FAIL: cannot read $page"; failed=1; return; }
    for word in "$@"; do
        grep -qF -- "$word" <<<"$text" || { echo "FAIL: $page lacks $word"; failed=1; }
    done
}
commands=$("$cli" --help | awk '/^commands:/ {on = 1; next} /^$/ {on = 0} on && /^  [a-z]/ {print $1}')
check_page "$man/linkforger-cli.1.gz" $commands "VOR8A31" "1.000"
for command in $commands; do
    usage=$("$cli" "$command" --help | head -n 1)
    mapfile -t options < <("$cli" "$command" --help | awk '/^options:/ {on = 1; next} on && /^  --/')
    check_page "$man/linkforger-cli.1.gz" "$usage" "${options[@]/#  /}"
done
options=$(QT_QPA_PLATFORM= DISPLAY= "$app" --help | grep -o -- '--[a-z-]*' | sort -u)
check_page "$man/linkforger.1.gz" $options "LINKFORGER_HOME" "1.000"
exit $failed
