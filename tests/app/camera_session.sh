#!/usr/bin/env bash
# The car's cameras as a player works them on a phone-shaped screen (2340 x 1080): MISSIONS
# from the garage (the first mission, a fire: the officer gets in with E), the views cycled with the CAM button and
# the C key (each remembered under IcCamera), the water view opened with V and aimed with
# its arrow buttons and the arrow keys, and the follow camera's distance changed on the
# pause screen's camera panel (remembered under FollowDistance). With a second argument,
# the screenshots are kept in that directory.
set -euo pipefail
bin=$1
shots=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
car=Cars/test/PoliceCar1
water=Canvas1/Driving/WaterCannon
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }
shot() { [ -z "$shots" ] || printf '%s\n' "screenshot $shots/$1.png"; }

session() {
  printf '%s\n' 'wait scene Garage 20' 'click GarageCanvas/Missions' 'wait scene Oyun 30' 'advance 11'
  # A few steps towards the car, until its GET IN shows.
  printf '%s\n' 'key down Up' 'key down Right' 'advance 0.6' 'key up Right' 'wait active Canvas1/BoardButton 6' \
    'key up Up'
  press E
  printf '%s\n' 'advance 1' 'query Canvas1/Driving'
  printf '%s\n' 'store get IcCamera'
  shot view-0
  printf '%s\n' 'click Canvas1/Driving/ViewButton' 'step 2' 'store get IcCamera'
  shot view-1
  press C
  printf '%s\n' 'store get IcCamera'
  shot view-2
  press C
  printf '%s\n' 'store get IcCamera'
  # The water view: V opens it, its arrows show; the arrow buttons and keys turn the turret.
  press V
  printf '%s\n' "query $water/Aim" "query $car/SuAt"
  for _ in 1 2 3 4 5 6 7 8 9 10; do printf '%s\n' "click $water/Aim/AimUp"; done
  printf '%s\n' 'key down Right' 'advance 1' 'key up Right' 'step 1' "query $car/SuAt"
  shot water-aimed
  printf '%s\n' "click $water/WaterOff" 'step 2' "query $water/Aim"
  # The camera panel of the pause screen.
  press Escape
  press C
  printf '%s\n' 'query Screens/CameraSettings' "click Screens/CameraSettings/Box/Distance/Plus"
  press Right
  printf '%s\n' 'store get FollowDistance float' 'query Screens/CameraSettings/Box/Distance/Value'
  shot camera-panel
  press Escape
  press Escape
  printf '%s\n' 'advance 1'
  shot farther
  printf '%s\n' 'quit'
}
out=$(session | "$bin" --headless --seed 1 --frame-time 0.02 --width 2340 --height 1080 --data-dir "$dir" \
  --script - --quiet) || true
failed=$(grep '"ok":false' <<<"$out" || true)
[ -z "$failed" ] || { echo "$failed" | cut -c1-300; exit 1; }
fail() { echo "$1"; exit 1; }
active() { grep "\"path\":\"$1\"" <<<"$out" | sed -n "${2}p" | grep -o '^{"active":[a-z]*' | cut -d: -f2; }
stored() { grep "\"key\":\"$1\"" <<<"$out" | grep -o '"value":[0-9.-]*' | cut -d: -f2 | tr '\n' ' '; }
turret() { jq -c "select(.cmd==\"query\" and .path==\"$car/SuAt\")" <<<"$out" | sed -n "${1}p" |
  jq -r "[.components[] | select(.type==\"WaterCannon\")][0].$2"; }

[ "$(stored IcCamera)" = "0 1 2 0 " ] || fail "the views did not cycle 0 1 2 0 by CAM and C: $(stored IcCamera)"
[ "$(active $water/Aim 1)" = true ] || fail "the water view opened without its arrows"
[ "$(active $water/Aim 2)" = false ] || fail "the arrows stayed after the water view closed"
awk -v a="$(turret 1 pitch)" -v b="$(turret 2 pitch)" 'BEGIN { exit !(b > a + 3) }' ||
  fail "the up arrow did not raise the turret: $(turret 1 pitch) -> $(turret 2 pitch)"
awk -v a="$(turret 1 yaw)" -v b="$(turret 2 yaw)" 'BEGIN { exit !(b > a + 30) }' ||
  fail "the Right key did not turn the turret: $(turret 1 yaw) -> $(turret 2 yaw)"
[ "$(active Screens/CameraSettings 1)" = true ] || fail "C on the pause screen did not open the camera panel"
[ "$(stored FollowDistance)" = "8.5 " ] || fail "the follow distance was not stepped twice (6.5 m and two steps of 1 m) and stored: $(stored FollowDistance)"
grep '"path":"Screens/CameraSettings/Box/Distance/Value"' <<<"$out" | grep -q '"text":"8.5 m"' ||
  fail "the camera panel does not show the distance"
echo "cameras: passed"
