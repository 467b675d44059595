#!/usr/bin/env bash
# man and groff render the manual pages without a warning, and a narrow
# terminal never breaks a synopsis inside an option or a choice with a hyphen
# that no one could type.
# manpage_warnings_test.sh PAGE.1.gz... (exit 77, skipped, without man or groff)
set -uo pipefail
for tool in man groff; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh)"; exit 77; }
done
failed=0
for page in "$@"; do
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "FAIL: man -l $page warns:"; echo "$warnings"; failed=1; }
    warnings=$(zcat "$page" | groff -ww -z -man -Tutf8 2>&1)
    [ -z "$warnings" ] || { echo "FAIL: groff on $page warns:"; echo "$warnings"; failed=1; }
    for width in 50 60 72; do
        broken=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=$width man -E UTF-8 -l -Tutf8 "$page" 2>/dev/null |
            sed 's/.\x08//g' | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | grep -E '[][|-](‐|-)$')
        [ -z "$broken" ] || { echo "FAIL: $page's synopsis at $width columns:"; echo "$broken"; failed=1; }
    done
done
exit $failed
