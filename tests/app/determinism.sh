#!/usr/bin/env bash
# The same seed and script give the same simulation: a session through the three modes prints
# the `hash` of the clock, the store and every object's pose after each mode, and two runs
# must print the same hashes. With two binaries (say the developer and the sanitizer build),
# each runs the session and all runs must agree.
#   tests/app/determinism.sh build/dev/app/patrolcity
#   tests/app/determinism.sh build/dev/app/patrolcity build/asan/app/patrolcity
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BINARY [BINARY ...]" >&2; exit 2; }
car=Cars/test/PoliceCar1

session() {
  printf '%s\n' 'wait scene Garage 10' 'advance 0.5' 'hash'
  printf '%s\n' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 20' \
    'wait active DispatchCanvas/CallPrompt 60' 'click DispatchCanvas/CallPrompt/Accept' \
    'wait active @KarakterHareket|@AICarController 5' 'call Manager DurumDegistirGenel' 'step 2' \
    'key down Up' 'advance 3' 'key up Up' 'advance 2' 'hash' \
    'call Manager Pause' 'click Screens/PauseScreen/Box/Garage' 'wait scene Garage 20' 'advance 0.5'
  printf '%s\n' 'click GarageCanvas/Missions' 'wait scene Oyun 20' 'advance 11' 'call Manager DurumDegistirGenel' \
    "place $car facing Levels/Level1/Finish 0" 'advance 3' 'hash' \
    'click Screens/FinishScreen/Box/Garage' 'wait scene Garage 20' 'advance 0.5'
  printf '%s\n' 'click GarageCanvas/Parking' 'wait scene Oyun 20' 'advance 11' \
    "place $car facing ParkCity/FreeBay 0" 'advance 4' 'hash' 'quit'
}

run() {
  local dir
  dir=$(mktemp -d)
  session | "$1" --headless --seed 5 --frame-time 0.02 --data-dir "$dir" --script - --quiet |
    grep '"cmd":"hash"' | grep -o '"hash":"[0-9a-f]*"' | cut -d'"' -f4 | tr '\n' ' '
  rm -rf "$dir"
}

first=""
for bin in "$@"; do
  for n in 1 2; do
    got=$(run "$bin")
    echo "$bin run $n: $got"
    [ "$(wc -w <<<"$got")" -eq 4 ] || { echo "expected four hashes"; exit 1; }
    if [ -z "$first" ]; then first=$got; elif [ "$got" != "$first" ]; then
      echo "the simulation differs from the first run: $first"; exit 1
    fi
  done
done
echo "determinism: passed"
