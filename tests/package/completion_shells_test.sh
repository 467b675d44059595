#!/usr/bin/env bash
# The zsh and fish completion offer every command and every option of the
# declarations (linkforger-cli --completion-data) and a choice's words, and
# the shells read them without a syntax error (when installed). fish also
# completes a command line: the options of a command, a choice's words.
# completion_shells_test.sh CLI BASH_FILE ZSH_FILE FISH_FILE
set -uo pipefail
cli=$1 bash_file=$2 zsh_file=$3 fish_file=$4
failed=0
fail() { echo "FAIL: $*"; failed=1; }
data=$("$cli" --completion-data) || { echo "FAIL: $cli --completion-data"; exit 1; }
commands=$(awk '$1 == "command" {print $2}' <<<"$data")
[ -n "$commands" ] || { echo "FAIL: no commands declared"; exit 1; }

# Every file names every command, and every option with its words within
# that command's part (zsh: its case; fish: the lines of its condition).
for command in $commands; do
    grep -q "^                $command)\$" "$zsh_file" || fail "zsh lacks the command $command"
    grep -q -- "-a $command -d" "$fish_file" || fail "fish lacks the command $command"
    grep -q "^        $command) options=" "$bash_file" || fail "bash lacks the command $command"
done
while read -r _ command option kind words; do
    zsh_part=$(awk -v c="                $command)" '$0 == c {on = 1; next} /^                    ;;$/ {on = 0} on' "$zsh_file")
    grep -qF -- "'$option[" <<<"$zsh_part" || grep -qF -- ")$option[" <<<"$zsh_part" ||
        fail "zsh's $command lacks $option"
    fish_line=$(grep -F -- "__fish_seen_subcommand_from $command' -l ${option#--} " "$fish_file")
    [ -n "$fish_line" ] || fail "fish's $command lacks $option"
    bash_line=$(grep "^        $command) options=" "$bash_file")
    grep -qw -- "$option" <<<"$bash_line" || fail "bash's $command lacks $option"
    for word in $words; do
        grep -qF -- ":($words)'" <<<"$zsh_part" || fail "zsh's $command $option lacks the value $word"
        grep -qF -- "-a '$words'" <<<"$fish_line" || fail "fish's $command $option lacks the value $word"
    done
done < <(grep '^option ' <<<"$data")

if command -v zsh >/dev/null; then
    zsh -n "$zsh_file" || fail "zsh -n $zsh_file"
else
    echo "zsh is not installed: its completion's syntax is not checked"
fi
if command -v fish >/dev/null; then
    fish --no-execute "$fish_file" || fail "fish --no-execute $fish_file"
    fish_home=$(mktemp -d)
    complete_line() { # command line: the words offered, sorted; fish must not complain
        local errors
        errors=$(HOME=$fish_home fish --no-config -c "source '$fish_file'; complete -C '$1'" 2>&1 >/dev/null)
        [ -z "$errors" ] || fail "fish on [$1] says: $errors"
        HOME=$fish_home fish --no-config -c "source '$fish_file'; complete -C '$1'" 2>/dev/null |
            cut -f1 | sort
    }
    expect() { # what, expected, got
        [ "$2" = "$3" ] || fail "fish, $1: expected [$2], got [$3]"
    }
    offered=$(complete_line "linkforger-cli ")
    expect "the commands" "$(printf '%s\n' $commands | sort)" "$offered"
    for command in $commands; do
        options=$(awk -v c="$command" '$1 == "option" && $2 == c {print $3}' <<<"$data")
        expect "the options of $command" "$(printf '%s\n' $options --help | sort)" \
            "$(complete_line "linkforger-cli $command x --")"
    done
    expect "the values of --option" "$(printf '0\n1\n2')" "$(complete_line "linkforger-cli update x --option ")"
    expect "an address" "" "$(complete_line "linkforger-cli update x --ip ")"
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch" "$fish_home"' EXIT
    mkdir "$scratch/Plant"
    touch "$scratch/ParGen.xml" "$scratch/Planting.csv"
    expect "a configuration folder" "$scratch/Plant/" "$(complete_line "linkforger-cli check $scratch/Pla")"
    expect "a file" "$scratch/ParGen.xml" "$(complete_line "linkforger-cli inspect $scratch/Par")"
    expect "the second argument" "$(printf '%s\n' "$scratch/Plant/" "$scratch/Planting.csv")" \
        "$(complete_line "linkforger-cli batch --out p $scratch/Plant $scratch/Pla")"
else
    echo "fish is not installed: its completion is not checked"
fi
exit $failed
