#!/bin/sh
# Runs the level tool and holds what it says, and its exit status, to a
# recorded verdict (tools/levels/record_verdicts.sh):
#     compare_verdict.sh EXPECTED TOOL ARGS...
expected=$1
shift
got=$("$@" 2>&1; echo "exit $?")
printf '%s\n' "$got" | diff -u "$expected" - && echo "as recorded: $expected"
