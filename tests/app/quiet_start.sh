#!/usr/bin/env bash
# A windowed start on a machine without a sound card prints nothing of ALSA's or OpenAL's
# on standard error; the log says once that the game runs silent (or names the device it
# plays on, where there is one). Needs a display (the suite runs under Xvfb); skipped
# without one.
set -euo pipefail
bin=$1
if [ -z "${DISPLAY:-}" ]; then echo "quiet start: skipped (no display)"; exit 0; fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Under the sanitizers, the leak check is the unit tests' (which suppress the GL driver's
# and D-Bus's own allocations); here those would end the run with a report.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --frames 10 --data-dir "$dir" 2>"$dir/stderr.txt"
cat "$dir/stderr.txt"
! grep -q 'ALSA lib' "$dir/stderr.txt"
! grep -q 'AL lib:' "$dir/stderr.txt"
silent=$(grep -c 'running silent' "$dir/patrolcity.log" || true)
device=$(grep -c 'playing on OpenAL device' "$dir/patrolcity.log" || true)
[ $((silent + device)) = 1 ]
echo "quiet start: passed"
