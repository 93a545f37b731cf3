#!/usr/bin/env bash
# The patrol car's equipment as a player works it on a phone-shaped screen (2340 x 1080):
# PARKING from the garage (the officer starts at the wheel), every lamp of the car dark at
# first, then each piece of equipment switched from its HUD button and some by their keys,
# checked on the car itself: the light bar, the lamps, the headlights, the indicators, the
# brake and reversing lamps, the radios, the wheel sets. With a second argument, the
# screenshots are kept in that directory.
set -euo pipefail
bin=$1
shots=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
car=Cars/test/PoliceCar1
eq=Canvas1/Driving/Equipment
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }
shot() { [ -z "$shots" ] || printf '%s\n' "screenshot $shots/$1.png"; }

session() {
  printf '%s\n' 'wait scene Garage 20' 'click GarageCanvas/Parking' 'wait scene Oyun 30' 'advance 11'  # after the fly-in
  printf '%s\n' "query $car/Chassis/Lights/Lamps" "query $car/Chassis/Lights/SinyalSol" \
    "query $car/Chassis/Rear/SolFren" "query $car/Chassis/Rear/SolReverse" "query $car/Chassis/Lights/Isiklar"
  shot equipment-off
  for b in Siren1 Lamp Lamp2 Lights IndicatorLeft Music; do printf '%s\n' "click $eq/$b"; done
  printf '%s\n' 'advance 0.4' "query $car/Chassis/LightBar" "query $car/Chassis/Lights/Lamps" \
    "query $car/Chassis/Lights/Lamps2" "query $car/Chassis/Lights/Isiklar" "query $car/Chassis/Lights/SinyalSol"
  shot equipment-on
  press .  # the right indicator cancels the left one
  printf '%s\n' "query $car/Chassis/Lights/SinyalSol" "query $car/Chassis/Lights/SinyalSag"
  # Brake held at a standstill: the car backs up with its reversing lamps lit.
  printf '%s\n' 'key down S' 'advance 1.5' "query $car/Chassis/Rear/SolReverse" "query $car/Chassis/Rear/SolFren"
  shot equipment-reversing
  printf '%s\n' 'key up S' 'key down W' 'advance 1.5' 'key up W' 'key down S' 'advance 0.2' \
    "query $car/Chassis/Rear/SolFren" 'key up S'
  # The police radio from the panel and from the manager's button: one stored state.
  printf '%s\n' 'store get TelsizDurum' "click $eq/Telsiz" 'store get TelsizDurum' \
    'click Canvas1/TelsizButton' 'store get TelsizDurum' "click $eq/Telsiz" 'store get TelsizDurum'
  printf '%s\n' "click $eq/WheelsButton" "click $eq/WheelSets/Wheel3" 'store get Wheels' \
    "query $car/Wheels/WheelFL1/Rim3" "query $car/Wheels/WheelFL1/Rim0"
  shot equipment-wheels
  printf '%s\n' "click $eq/WheelsButton"
  press F1
  printf '%s\n' "query $eq/Help"
  shot equipment-help
  # The buttons not pressed yet: sirens 2 and 3 (each on, then off again), the buzzer and
  # the horn (heard), the right indicator.
  printf '%s\n' 'sounds' "click $eq/Siren2" 'query AracGenel' "click $eq/Siren2" "click $eq/Siren3" \
    'query AracGenel' "click $eq/Siren3" "click $eq/Buzzer" "click $eq/Horn" 'sounds' \
    "click $eq/IndicatorRight"
  # A game controller: the left shoulder held with X is siren 3, with the d-pad's right
  # the push-bar lamps (switched off again: their button left them on).
  printf '%s\n' 'pad down leftshoulder' 'step 1' 'pad down x' 'step 1' 'pad up x' 'step 1' \
    'pad down dpright' 'step 1' 'pad up dpright' 'step 1' 'pad up leftshoulder' 'step 2'
  printf '%s\n' 'query AracGenel' 'quit'
}
out=$(session | "$bin" --headless --seed 1 --frame-time 0.02 --width 2340 --height 1080 --data-dir "$dir" \
  --script - --quiet) || true
failed=$(grep '"ok":false' <<<"$out" || true)
[ -z "$failed" ] || { echo "$failed" | cut -c1-300; exit 1; }
fail() { echo "$1"; exit 1; }
# The n-th answer about an object: its own active flag.
active() { grep "\"path\":\"$1\"" <<<"$out" | sed -n "${2}p" | grep -o '^{"active":[a-z]*' | cut -d: -f2; }
stored() { grep "\"key\":\"$1\"" <<<"$out" | grep -o '"value":[0-9-]*' | cut -d: -f2 | tr '\n' ' '; }

for o in Chassis/Lights/Lamps Chassis/Lights/SinyalSol Chassis/Rear/SolFren Chassis/Rear/SolReverse \
  Chassis/Lights/Isiklar; do
  [ "$(active $car/$o 1)" = false ] || fail "$o is lit before the player switched it on"
done
for o in Chassis/Lights/Lamps:2 Chassis/Lights/Lamps2:1 Chassis/Lights/Isiklar:2 Chassis/Lights/SinyalSol:2; do
  [ "$(active $car/${o%:*} ${o#*:})" = true ] || fail "${o%:*} did not come on from its button"
done
grep "\"path\":\"$car/Chassis/LightBar\"" <<<"$out" | grep -q '"playing":"CarSiren"' || fail "siren 1 left the light bar dark"
[ "$(active $car/Chassis/Lights/SinyalSol 3)" = false ] || fail "the right indicator did not cancel the left"
[ "$(active $car/Chassis/Lights/SinyalSag 1)" = true ] || fail "the right indicator's key did nothing"
[ "$(active $car/Chassis/Rear/SolReverse 2)" = true ] || fail "no reversing lamps while backing up"
[ "$(active $car/Chassis/Rear/SolFren 2)" = false ] || fail "brake lamps lit while the pedal backs the car up"
[ "$(active $car/Chassis/Rear/SolFren 3)" = true ] || fail "no brake lamps when braking from speed"
[ "$(stored TelsizDurum)" = "1 0 1 0 " ] || fail "the two radio buttons fell out of step: $(stored TelsizDurum)"
[ "$(stored Wheels)" = "3 " ] || fail "the wheel set was not stored"
[ "$(active $car/Wheels/WheelFL1/Rim3 1)" = true ] && [ "$(active $car/Wheels/WheelFL1/Rim0 1)" = false ] ||
  fail "the chosen wheel set does not show alone"
[ "$(active $eq/Help 1)" = true ] || fail "F1 did not open the help"
grep '"path":"AracGenel"' <<<"$out" | grep -q '"radioTelsiz":true' || fail "the music radio did not come on"
panel() { grep '"path":"AracGenel"' <<<"$out" | sed -n "${1}p"; }
panel 1 | grep -q '"siren3":true' || fail "SIREN 2 did not start siren 2"
panel 2 | grep -q '"siren3":false' && panel 2 | grep -q '"siren4":true' || fail "SIREN 3 did not take over"
heard=$(grep '"cmd":"sounds"' <<<"$out" | sed -n 2p)
grep -q '"clip":"horn' <<<"$heard" || fail "the HORN button was not heard: ${heard:0:300}"
panel 3 | grep -q '"buton2Press":true' || fail "the right indicator's button did not switch it off"
panel 3 | grep -q '"siren4":true' || fail "the controller's LB+X did not start siren 3"
grep '"path":"AracGenel"' <<<"$out" | grep -q '"lampOK":false' || fail "the controller's LB+d-pad right left the push-bar lamps on"
echo "equipment: passed"
