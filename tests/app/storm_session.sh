#!/usr/bin/env bash
# A mission played in the storm, headless: mission 4's content gives it the storm. After the
# fly-in the sky is dark and the ambient light low, the rain is on round the patrol car; the
# officer walks to his car by keys, gets in with E and drives off up the street, and the first
# thunder comes 4 s after the start, while the mission's clock runs on. Screenshots of the
# storm are left in the data directory when KEEP is set.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$dir"' EXIT
[ -z "${KEEP:-}" ] || echo "screenshots in $dir"
car=Cars/test/PoliceCar1
fail() { echo "storm session: $1"; exit 1; }
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 1'; }

script() {
  printf '%s\n' 'store set StartGO int 2' 'store set Levels int 4' 'load Oyun' 'advance 0.5'
  press Return # skip the fly-in
  printf '%s\n' 'advance 0.5' 'query Weather' 'query @SceneLook' "query $car" \
    'query Canvas1/RemainingTime' 'screenshot storm-street.png'
  # The officer stands a few metres behind and to the left of the car: a step to the right
  # and on along its side to the driver's door, where GET IN shows.
  printf '%s\n' 'key down Up' 'key down Right' 'advance 0.35' 'key up Right' 'advance 0.5' \
    'key up Up' 'query Canvas1/BoardButton'
  press E
  printf '%s\n' 'advance 1' 'query /Karakter' 'key down Up' 'advance 4' 'key up Up' 'advance 0.5' \
    "query $car" 'query Weather' 'query Canvas1/RemainingTime' 'sounds' \
    'screenshot storm-driving.png' 'quit'
}
out=$(script | "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet) || true
failed=$(grep '"ok":false' <<<"$out" || true)
[ -z "$failed" ] && [ -n "$out" ] || fail "$(echo "$failed" | cut -c1-300)"
q() { jq -c "select(.cmd==\"query\" and .path==\"$1\")" <<<"$out" | sed -n "${2}p"; }
comp() { jq -c "[.components[] | select(.type==\"$1\")][0]"; }

weather=$(q Weather 1 | comp HavaDurumu)
[ "$(jq .yazi <<<"$weather")" = 2 ] || fail "the mission is not in the storm: $weather"
[ "$(jq .rainOn <<<"$weather")" = true ] || fail "no rain round the patrol car: $weather"
[ "$(jq .thunders <<<"$weather")" = 0 ] || fail "thunder before its time: $weather"
look=$(q @SceneLook 1 | comp SceneLook)
# The storm's light: the ambient at a third or so, the top of the sky dark grey-blue.
jq -e '(.ambient[0:3] | max) < 0.5 and (.skyTop[0:3] | max) < 0.3' <<<"$look" >/dev/null ||
  fail "the sky and light are not the storm's: $look"

[ "$(q Canvas1/BoardButton 1 | jq .activeInHierarchy)" = true ] || fail "GET IN did not show by the car"
[ "$(q /Karakter 1 | comp KarakterTrigger | jq .inCar)" = true ] || fail "E did not put the officer at the wheel"
read -r z0 < <(q $car 1 | jq '.position[2]')
read -r z1 kmh < <(q $car 2 | jq -r '"\(.position[2]) \([.components[] | select(.type=="CarController")][0].speedKmh)"')
awk -v a="$z0" -v b="$z1" 'BEGIN { exit !(b - a > 15) }' || fail "the car did not drive up the street: z $z0 -> $z1"
weather=$(q Weather 2 | comp HavaDurumu)
[ "$(jq .thunders <<<"$weather")" -ge 1 ] || fail "no thunder 6 s into the storm: $weather"
[ "$(jq .rainOn <<<"$weather")" = true ] || fail "the rain stopped: $weather"
clips=$(jq -c 'select(.cmd=="sounds") | [.sounds[].clip] | unique' <<<"$out")
jq -e 'index("rain") != null and index("thunder") != null' <<<"$clips" >/dev/null ||
  fail "the storm was not heard: $clips"
t0=$(q Canvas1/RemainingTime 1 | jq -r .text)
t1=$(q Canvas1/RemainingTime 2 | jq -r .text)
[ -n "$t0" ] && [ "$t0" != "$t1" ] || fail "the mission's clock stood: $t0 -> $t1"
echo "storm session: passed (rain, dark sky, $(jq .thunders <<<"$weather") thunder; car up the street at $kmh km/h; clock $t0 -> $t1)"
