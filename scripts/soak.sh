#!/usr/bin/env bash
# A long headless session under AddressSanitizer and UndefinedBehaviorSanitizer: every scene
# loaded in turn and each mode played (an open-world call accepted and chased, a numbered
# mission won, a parking mission, the level-set menu and a level, the demo), round after
# round until the time is up, with the game's resident memory sampled every 10 s.
#   scripts/soak.sh              one hour on build/asan (./test.sh --asan builds it)
#   scripts/soak.sh -m 480       eight hours
#   scripts/soak.sh -m 5 -b build/dev   five minutes without the sanitizers
# Writes build/soak/memory.csv (seconds, resident KiB) and build/soak/session.log (every
# answer), and prints the rounds played and the memory at the start, the peak and the end. It
# fails when the game stops early, a command fails or a sanitizer reports anything.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
minutes=60
build=build/asan
while getopts "m:b:" opt; do
  case $opt in
    m) minutes=$OPTARG ;;
    b) build=$OPTARG ;;
    *) echo "usage: $0 [-m minutes] [-b build-dir]" >&2; exit 2 ;;
  esac
done
game=$build/app/patrolcity
[ -x "$game" ] || { echo "no game binary at $game; build it first" >&2; exit 2; }
out=build/soak
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
car=Cars/test/PoliceCar1
deadline=$(( $(date +%s) + minutes * 60 ))

round() {
  printf '%s\n' 'load Intro' 'wait scene Garage 15' 'advance 0.5'
  # Open world: a call accepted, the suspect chased for a while, back to the garage.
  printf '%s\n' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 30' \
    'wait active DispatchCanvas/CallPrompt 60' 'click DispatchCanvas/CallPrompt/Accept' \
    'wait active @KarakterHareket|@AICarController 5' 'call Manager DurumDegistirGenel' 'step 2'
  for _ in 1 2 3 4 5 6; do
    printf '%s\n' "place $car facing @KarakterHareket|@AICarController 7 ahead" 'key down Up' 'advance 0.6' 'key up Up'
  done
  printf '%s\n' 'advance 5' 'call Manager Pause' 'click Screens/PauseScreen/Box/Garage' 'wait scene Garage 30' 'advance 0.5'
  # A numbered mission won (always the first: the counter is set back each round).
  printf '%s\n' 'store set Levels int 1' 'click GarageCanvas/Missions' 'wait scene Oyun 30' 'advance 11' \
    'call Manager DurumDegistirGenel' "place $car facing Levels/Level1/Finish 0" 'advance 3' \
    'click Screens/FinishScreen/Box/Garage' 'wait scene Garage 30' 'advance 0.5'
  # A parking mission.
  printf '%s\n' 'store set LevelsPark int 1' 'click GarageCanvas/Parking' 'wait scene Oyun 30' 'advance 11' \
    "place $car facing ParkCity/FreeBay 0" 'advance 4' 'click Screens/FinishScreen/Box/Garage' \
    'wait scene Garage 30' 'advance 0.5'
  # The level set: its menu, a level, and the demo scene.
  printf '%s\n' 'load Menu' 'advance 1' 'load MenuLevels' 'advance 5' 'load Demo' 'advance 2' 'hash' 'store save'
}

# One round at a time: the next is written once the game has answered the last one's hash, so
# that nothing is left queued in the pipe when the time is up.
feed() {
  local n=0
  while [ "$(date +%s)" -lt "$deadline" ]; do
    round
    n=$((n + 1))
    local waited=0
    while [ "$(grep -c '"cmd":"hash"' "$out/session.log" 2>/dev/null || true)" -lt "$n" ]; do
      # A round takes seconds; ten minutes without an answer means the game has stopped.
      waited=$((waited + 1))
      [ "$waited" -lt 600 ] || exit 0
      sleep 1
    done
  done
  echo quit
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
start=$(date +%s)
feed | "$game" --headless --seed 11 --frame-time 0.02 --quiet --data-dir "$data" --script - \
  >"$out/session.log" 2>"$out/stderr.log" &
pid=$!
echo "seconds,rss_kib" >"$out/memory.csv"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(ps -o rss= -p "$pid" 2>/dev/null | tr -d ' ' || true)
  [ -n "$rss" ] && echo "$(( $(date +%s) - start )),$rss" >>"$out/memory.csv"
  sleep 10
done
set +e
wait "$pid"
code=$?
set -e
rounds=$(grep -c '"cmd":"hash"' "$out/session.log" || true)
failed=$(grep '"ok":false' "$out/session.log" | grep -v "no active object at '@KarakterHareket|@AICarController'" | head -5 || true)
mem=$(awk -F, 'NR == 2 {first = $2} NR > 1 {if ($2 > peak) peak = $2; last = $2}
               END {printf "memory %d MiB at the start, %d MiB at the peak, %d MiB at the end", first / 1024, peak / 1024, last / 1024}' "$out/memory.csv")
echo "soak: $(( $(date +%s) - start )) s, $rounds rounds, exit $code; $mem"
if [ $code -ne 0 ] || [ -n "$failed" ] || grep -q 'ERROR: \|runtime error' "$out/stderr.log"; then
  echo "$failed"
  grep -m5 -A20 'ERROR: \|runtime error' "$out/stderr.log" || true
  exit 1
fi
