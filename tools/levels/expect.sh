#!/bin/sh
# Runs the level tool on a fixture floor and checks its verdict:
#     expect.sh STATUS TEXT TOOL ARGS...
# Passes when TOOL ARGS ends with exit status STATUS and one of its output
# lines contains TEXT. The output is shown either way, so a failing test
# tells what the tool said instead.
status=$1 text=$2
shift 2
out=$("$@" 2>&1)
got=$?
printf '%s\n' "$out"
ok=0
[ "$got" = "$status" ] || { echo "expected exit status $status, got $got"; ok=1; }
printf '%s\n' "$out" | grep -qF -- "$text" || { echo "expected a line containing: $text"; ok=1; }
exit $ok
