#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it saves, and checks after each kill that
# the save passes SQLite's integrity check, that the game starts on it with saving working,
# and that every save the game acknowledged ("saved": true) is there. Every fourth kill lands
# in the first 60 ms of a new player's very first start. Then the store's own crash test
# (a child saving in a loop, killed at random) runs with as many kills.
#   scripts/crash-consistency.sh            100 kills of each
#   scripts/crash-consistency.sh -n 60      what CI runs
#   scripts/crash-consistency.sh -n 5000    a long run
#   scripts/crash-consistency.sh -b build/asan -n 300   against another build
# Prints the kills, the acknowledged saves and the losses (always 0, or it fails).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
kills=100
build=build/dev
while getopts "n:b:" opt; do
  case $opt in
    n) kills=$OPTARG ;;
    b) build=$OPTARG ;;
    *) echo "usage: $0 [-n kills] [-b build-dir]" >&2; exit 2 ;;
  esac
done
game=$build/app/patrolcity
[ -x "$game" ] || { echo "no game binary at $game; build first (./test.sh)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
script=$work/save-loop.txt
for k in $(seq 1 20000); do printf 'store set counter int %d\nstore save\n' "$k"; done >"$script"

integrity() {
  python3 - "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(db.execute("PRAGMA integrity_check").fetchone()[0])
PY
}

acked_total=0 losses=0 first_starts=0
for round in $(seq 1 "$kills"); do
  if [ $((round % 4)) -eq 1 ]; then
    rm -rf "$data"
    delay_ms=$((RANDOM % 60))
    first_starts=$((first_starts + 1))
  else
    delay_ms=$((RANDOM % 200))
  fi
  before=$(printf 'store get counter\nquit\n' | "$game" --headless --seed 1 --frame-time 0.02 --quiet \
             --data-dir "$data" --script - 2>/dev/null | python3 -c 'import json,sys; print(json.loads(sys.stdin.readline())["value"])') ||
    { echo "round $round: the game did not start on the save" >&2; exit 1; }
  # The loop counts from 1 again; the counter only means something relative to this run.
  awk -v b="$before" '/^store set/ {print "store set counter int " ($5 + b); next} {print}' "$script" >"$work/run.txt"
  "$game" --headless --seed 1 --frame-time 0.02 --quiet --data-dir "$data" --script "$work/run.txt" \
    >"$work/out.txt" 2>/dev/null &
  pid=$!
  sleep "0.$(printf '%03d' "$delay_ms")"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  acked=$(grep -c '"saved":true' "$work/out.txt" || true)
  acked_total=$((acked_total + acked))
  want=$((before + acked))

  answer=$(printf 'store status\nstore get counter\nstore set probe int %d\nstore save\nquit\n' "$round" |
           "$game" --headless --seed 1 --frame-time 0.02 --quiet --data-dir "$data" --script - 2>/dev/null) ||
    { echo "round $round: the game did not start or save after the kill" >&2; echo "$answer" >&2; exit 1; }
  got=$(echo "$answer" | sed -n 2p | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["value"])')
  if ! echo "$answer" | sed -n 1p | grep -q '"ok":true' || ! echo "$answer" | sed -n 4p | grep -q '"saved":true'; then
    echo "round $round: saving does not work after the kill: $answer" >&2; exit 1
  fi
  if [ "$got" -lt "$want" ] || [ "$got" -gt $((want + 1)) ]; then
    echo "round $round: the save holds counter $got, acknowledged $want" >&2
    losses=$((losses + 1))
  fi
  check=$(integrity "$data/save.db")
  [ "$check" = "ok" ] || { echo "round $round: integrity check: $check" >&2; exit 1; }
done
echo "game killed $kills times ($first_starts during the first start): $acked_total saves acknowledged, $losses lost"
[ "$losses" -eq 0 ] || exit 1

PC_CRASH_KILLS=$kills "$build"/engine/test_store --gtest_filter='SqliteStoreCrash.*' --gtest_brief=1 |
  grep -E 'kills|PASSED|FAILED'
