#!/usr/bin/env bash
# man and groff render the manual pages without a warning.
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
done
exit $failed
