#!/usr/bin/env bash
# A new player's keys and presses, headless, as they come: a second mode key and Enter on
# the garage's loading screen, the first E at the car's door, Enter and E while paused, back
# to the garage (the gameplay manager stays behind), and Escape during the garage's hold
# before the gameplay scene shows.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }

session() {
  # A car for sale on show and the coins for it; FREE DRIVE, then "2" (missions) and Enter
  # (buy) while the loading screen shows.
  printf '%s\n' 'wait scene Garage 10' 'advance 0.5' 'store set coin int 5000'
  press Right
  printf '%s\n' 'click GarageCanvas/FreeDrive' 'step 5'
  press 2
  press Return
  printf '%s\n' 'store get StartGO' 'store get car1' 'wait scene Oyun 20' 'advance 11'
  # Walk to the driver's door until GET IN shows, and press E once.
  printf '%s\n' 'key down Right' 'advance 1.2' 'key up Right' 'key down Up' \
    'wait active Canvas1/BoardButton 5' 'key up Up' 'advance 0.5'
  press E
  printf '%s\n' 'query Karakter' 'wait active DispatchCanvas/CallPrompt 60'
  # Paused with the call on screen: Enter and E reach nothing; Escape resumes.
  press Escape
  printf '%s\n' 'time'
  press Return
  press E
  printf '%s\n' 'query DispatchCanvas/CallPrompt' 'query Karakter'
  press Escape
  printf '%s\n' 'time' 'query Screens/PauseScreen'
  # Back to the garage from the pause screen.
  press Escape
  printf '%s\n' 'click Screens/PauseScreen/Box/Garage' 'wait scene Garage 20' 'advance 1' \
    'query Manager' 'query GameManager'
  # MISSIONS, and Escape while the loaded scene waits its 0.2 s to show.
  printf '%s\n' 'click GarageCanvas/Missions' 'advance 1.06'
  press Escape
  printf '%s\n' 'wait scene Oyun 10' 'step 5' 'time' 'quit'
}
out=$(session | "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet) || true
failed=$(grep '"ok":false' <<<"$out" || true)
[ -z "$failed" ] || { echo "$failed" | cut -c1-300; exit 1; }
lines() { grep "$1" <<<"$out"; }
fail() { echo "$1"; exit 1; }

grep -q '"key":"StartGO","ok":true,"value":1' <<<"$out" || fail "the second mode key changed the mode"
grep -q '"key":"car1","ok":true,"value":0' <<<"$out" || fail "Enter on the loading screen bought the car on show"
onFoot=$(lines '"path":"Karakter"' | grep -o '^{"active":[a-z]*' | cut -d: -f2 | tr '\n' ' ')
[ "$onFoot" = "false false " ] || fail "the officer on foot after the first E / after E while paused: $onFoot"
scales=$(lines '"cmd":"time"' | grep -o '"timeScale":[0-9.]*' | cut -d: -f2 | tr '\n' ' ')
[ "$scales" = "0.0 1.0 1.0 " ] || fail "time scales paused / resumed / after the garage's hold: $scales"
lines '"path":"DispatchCanvas/CallPrompt"' | grep -q '"active":true' || fail "Enter accepted the call while paused"
lines '"path":"Screens/PauseScreen"' | grep -q '"active":false' || fail "Escape did not resume"
lines '"path":"Manager"' | grep -q '"found":false' || fail "the gameplay manager went on into the garage"
lines '"path":"GameManager"' | grep -q '"found":true' || fail "the game manager was not kept"
echo "keys and loads: passed"
