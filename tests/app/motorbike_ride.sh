#!/usr/bin/env bash
# The police motorbike played headless with keys: the officer walks to it and rides it off,
# works each piece of its equipment by key and one by its button, takes a call and rams the
# suspect (on foot, or a car or truck) from the bike until it is arrested; the reward is
# credited. Screenshots of the ride are left in the data directory when KEEP is set.
set -euo pipefail
bin=$1
seed=${2:-3}
dir=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$dir"' EXIT
suspect='@KarakterHareket|@AICarController'
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 1'; }

script() {
  printf '%s\n' 'store set StartGO int 1' 'store set coin int 1000' 'load Oyun' 'advance 0.5'
  press Return  # skip the fly-in
  # The bike is parked behind the car, a few steps back and to the right of the officer.
  printf '%s\n' 'advance 0.5' 'key down Down' 'advance 2.0' 'key up Down' 'key down Right' 'advance 0.6' \
    'key up Right' 'advance 0.5' 'query Canvas1/RideButton' 'query Canvas1/BoardButton'
  press E
  printf '%s\n' 'advance 0.5' 'query motor' 'screenshot on-the-bike.png'
  # Out of the lane round the car, and down the street.
  printf '%s\n' 'key down Up' 'key down Right' 'advance 1.1' 'key up Right' 'key down Left' 'advance 0.9' \
    'key up Left' 'advance 3' 'query motor' 'screenshot riding.png'
  for k in K Q L ,; do press "$k"; done  # the car's keys: lamps, siren, lights, left indicator
  printf '%s\n' 'advance 0.2' 'query motor' 'screenshot equipment.png'
  press .  # the right indicator cancels the left
  printf '%s\n' 'click Canvas1/Riding/Siren' 'advance 0.2' 'query motor'
  printf '%s\n' 'key up Up' 'key down Down' 'advance 3' 'key up Down' 'advance 1' 'query Canvas1/Riding/GetOffButton'
  # A call: accepted by key.
  printf '%s\n' 'wait active DispatchCanvas/CallPrompt 60'
  press Return
  printf '%s\n' "wait active $suspect 5" 'query @KarakterHareket'
  # Rammed head on from a few metres in front, again and again (as the car is in the
  # dispatch session); a vehicle takes 5 to 20 hits.
  for _ in $(seq 30); do
    printf '%s\n' "place motor facing $suspect 6 ahead" 'key down Up' 'advance 0.6' 'key up Up'
  done
  printf '%s\n' 'screenshot rammed.png' 'advance 9' "query $suspect" 'query motor' 'store get coin' 'quit'
}
out=$(script | "$bin" --headless --seed "$seed" --frame-time 0.02 --data-dir "$dir" --script - --quiet) || true
fail() { echo "motorbike ride: $1"; exit 1; }
comp() { jq -c "select(.cmd==\"query\" and .path==\"$1\")" <<<"$out" | sed -n "${2}p"; }
[ "$(comp Canvas1/RideButton 1 | jq .active)" = true ] || fail "the RIDE button did not show beside the bike"
[ "$(comp Canvas1/BoardButton 1 | jq .active)" = false ] || fail "the car's GET IN showed at the bike"
bike() { comp motor "$1" | jq -c "[.components[] | select(.type==\"$2\")][0]"; }
[ "$(bike 1 MotorbikeController | jq .ridden)" = true ] || fail "E did not put the officer on the bike"
x0=$(comp motor 1 | jq '.position[0]'); z0=$(comp motor 1 | jq '.position[2]')
x1=$(comp motor 2 | jq '.position[0]'); z1=$(comp motor 2 | jq '.position[2]')
awk -v a="$x0" -v b="$z0" -v c="$x1" -v d="$z1" 'BEGIN { exit !((c-a)^2 + (d-b)^2 > 30^2) }' ||
  fail "the bike did not ride off ($x0,$z0 to $x1,$z1)"
roll=$(bike 2 MotorbikeController | jq '.rollDegrees')
awk -v r="$roll" 'BEGIN { exit !(r < 5 && r > -5) }' || fail "the bike rides rolled over by $roll degrees"
panel=$(bike 3 MotorScript)
[ "$(jq -c '[.isLightActive, .isSirenActive, .farState, .isLeftSignalActive]' <<<"$panel")" = '[true,true,1,true]' ] ||
  fail "the keys K Q L , did not switch the equipment: $panel"
panel=$(bike 4 MotorScript)
[ "$(jq -c '[.isLeftSignalActive, .isRightSignalActive, .isSirenActive]' <<<"$panel")" = '[false,true,false]' ] ||
  fail ". or the SIREN button did not act: $panel"
[ "$(comp Canvas1/Riding/GetOffButton 1 | jq .active)" = true ] || fail "GET OFF is not offered at a standstill"
grep -q "\"found\":false,\"ok\":true,\"path\":\"$suspect\"" <<<"$out" || fail "the suspect was never arrested"
coin=$(jq -r 'select(.cmd=="store" and .key=="coin") | .value' <<<"$out")
[ "$coin" -ge 1500 ] && [ "$coin" -le 2400 ] || fail "coin $coin is not 1000 + an arrest's reward"
echo "motorbike ride: passed (coin $coin)"
