#!/usr/bin/env bash
# The manual pages hold their sections, and linkforger-cli's page every
# command and every option of the declarations (linkforger-cli
# --completion-data), with a choice's allowed words; the configurator's page
# every option of its --help. The footers name the program and its version.
# manpage_test.sh CLI APP MAN1_FOLDER VERSION
set -uo pipefail
cli=$1 app=$2 man=$3 version=$4
failed=0
fail() { echo "FAIL: $*"; failed=1; }
read_page() { # page: its roff source with dashes and font changes plain
    zcat "$1" | sed 's/\\-/-/g; s/\\f[BIRP]//g; s/\\~/ /g'
}
check_page() { # page, words...
    local page=$1 text
    shift
    text=$(read_page "$page") || { fail "cannot read $page"; return; }
    for word in "$@"; do
        grep -qF -- "$word" <<<"$text" || fail "$(basename "$page") lacks $word"
    done
}
sections=(".SH NAME" ".SH SYNOPSIS" ".SH DESCRIPTION" ".SH EXIT STATUS" ".SH ENVIRONMENT"
    ".SH FILES" ".SH EXAMPLES" ".SH SEE ALSO" LINKFORGER_HOME LINKFORGER_UPDATE_URL
    XDG_DATA_HOME PROJECTS LANGUAGE Linkforger.xml Ethernet_Update.xml Ethernet_Update.lock
    update.log bin/bank1.bin bin/bank2.bin keys-out)

data=$("$cli" --completion-data) || { echo "FAIL: $cli --completion-data"; exit 1; }
commands=$(awk '$1 == "command" {print $2}' <<<"$data")
[ -n "$commands" ] || { echo "FAIL: no commands declared"; exit 1; }
page="$man/linkforger-cli.1.gz"
check_page "$page" "${sections[@]}" ".SH COMMANDS" "\"linkforger-cli $version\""
for command in $commands; do
    check_page "$page" ".SS $command" ".SY linkforger-cli
$command"
done
# Each option in its command's subsection: the text from ".SS command" to the next.
while read -r _ command option kind words; do
    section=$(read_page "$page" | awk -v c=".SS $command" '$0 == c {on = 1; next} /^\.S[SH] / {on = 0} on')
    grep -qF -- "$option" <<<"$section" || fail "the page's $command lacks $option"
    for word in $words; do
        grep -qF -- "$word" <<<"$section" || fail "the page's $command $option lacks the value $word"
    done
done < <(grep '^option ' <<<"$data")

page="$man/linkforger.1.gz"
options=$(QT_QPA_PLATFORM= DISPLAY= "$app" --help | grep -o -- '--[a-z-]*' | sort -u)
check_page "$page" "${sections[@]}" ".SH OPTIONS" "\"linkforger $version\"" $options
exit $failed
