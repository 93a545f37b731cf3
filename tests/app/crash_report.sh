#!/usr/bin/env bash
# A crash on purpose (--crash-test) in a real run: the process dies of SIGSEGV, the data
# directory holds a crash report with a symbolised backtrace, the log has the crash, and
# the next start says where the report is.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
set +e
"$bin" --headless --frames 5 --data-dir "$dir" --crash-test --quiet 2>"$dir/stderr.txt"
rc=$?
set -e
[ "$rc" = 139 ] || { echo "exit code $rc, not death by SIGSEGV"; exit 1; }
reports=("$dir"/crash-*.txt)
[ "${#reports[@]}" = 1 ] && [ -f "${reports[0]}" ]
grep -q 'crashed: signal 11, SIGSEGV' "${reports[0]}"
grep -q 'CrashOnPurpose' "${reports[0]}"
grep -q 'Game.cpp' "${reports[0]}"
grep -q '\[error\] Crash: Patrol City .* crashed: signal 11' "$dir/patrolcity.log"
grep -q "Crash report: ${reports[0]}" "$dir/patrolcity.log"
grep -q "The crash report is ${reports[0]}" "$dir/stderr.txt"
"$bin" --headless --frames 1 --data-dir "$dir" --quiet
grep -q "The last run crashed; its report is ${reports[0]}" "$dir/patrolcity.log"
"$bin" --headless --frames 1 --data-dir "$dir" --quiet
[ "$(grep -c 'The last run crashed' "$dir/patrolcity.log")" = 1 ]   # told once
echo "crash report: passed"
