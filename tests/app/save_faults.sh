#!/usr/bin/env bash
# The save under faults, played headless as a player would meet them: a second game on the
# same data directory is refused; a disk that is full at start shows the notice, keeps the
# saved progress as it was and says the save failed (in the script's answer and the exit
# code); once there is room again the progress is all there.
set -euo pipefail
bin=$1
work=$(mktemp -d)
cleanup() { umount "$work/full" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
run() { "$bin" --headless --seed 1 --frame-time 0.02 --quiet "$@"; }

# Two games, one directory: the second is refused and says why.
( (echo 'wait scene Garage 10'; sleep 2; echo quit) | run --data-dir "$work/one" --script - >/dev/null ) &
first=$!
sleep 0.5
set +e
second=$(printf 'quit\n' | run --data-dir "$work/one" --script - 2>&1)
code=$?
set -e
wait $first
[ $code -eq 2 ] || { echo "the second game ran (exit $code)"; exit 1; }
grep -q "another Patrol City (process [0-9]*) is already running" <<<"$second" || { echo "$second"; exit 1; }
echo "second game: refused"

# A full disk at start. Needs a small file system of our own (root may mount a tmpfs).
mkdir -p "$work/full"
if ! mount -t tmpfs -o size=1m tmpfs "$work/full" 2>/dev/null; then
  echo "full disk: skipped (cannot mount a small file system here)"
  exit 0
fi
data=$work/full/data
printf '%s\n' 'wait scene Garage 10' 'store set coin int 9000' 'store set Levels int 12' 'store save' 'quit' |
  run --data-dir "$data" --script - >/dev/null
dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
set +e
out=$(printf '%s\n' 'wait scene Garage 10' 'advance 1' 'query SaveNotice' 'store save' 'quit' |
      run --data-dir "$data" --script - 2>"$work/stderr")
code=$?
set -e
[ $code -ne 0 ] || { echo "a run whose saves all failed exited 0"; exit 1; }
grep -q '"shown":true' <<<"$out" || { echo "no notice: $out" | cut -c1-400; exit 1; }
grep -q 'Progress is not being saved: the disk is full' <<<"$out" || { echo "$out" | cut -c1-400; exit 1; }
grep '"cmd":"store"' <<<"$out" | grep -q '"ok":false.*"problem":"disk full"' || { echo "$out"; exit 1; }
grep -q 'progress could not be saved' "$work/stderr" || { cat "$work/stderr"; exit 1; }
echo "full disk: notice shown, save refused, exit $code"
rm "$work/full/filler"
after=$(printf '%s\n' 'store get coin' 'store get Levels' 'quit' | run --data-dir "$data" --script -)
grep -q '"key":"coin".*"value":9000' <<<"$after" && grep -q '"key":"Levels".*"value":12' <<<"$after" ||
  { echo "progress lost: $after"; exit 1; }
echo "full disk: progress kept"
echo "save faults: passed"
