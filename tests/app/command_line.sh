#!/usr/bin/env bash
# The command line: --version gives the project's version, --help the generated help with
# every option, and values out of range are refused before anything starts.
set -euo pipefail
bin=$1
version=$2
[ "$("$bin" --version)" = "patrolcity $version" ]
help=$("$bin" --help)
for o in --headless --script --frames --frame-time --seed --data-dir --scene --width --height \
         --fullscreen --no-vsync --pause-on-focus-loss --quiet --version; do
  grep -q -- "$o" <<<"$help" || { echo "help lacks $o"; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for bad in "--frame-time 1e-300" "--frame-time 1e30" "--frames 99999999999" "--seed -1" "--width 5" "--bogus"; do
  set +e
  # shellcheck disable=SC2086
  err=$(timeout 20 "$bin" --headless --frames 1 --data-dir "$dir" $bad 2>&1)
  rc=$?
  set -e
  [ "$rc" = 2 ] || { echo "$bad: exit code $rc"; exit 1; }
  grep -q "Run with --help" <<<"$err"
done
[ ! -e "$dir/patrolcity.log" ]   # refused before the game started
echo "command line: passed"
