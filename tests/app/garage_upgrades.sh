#!/usr/bin/env bash
# The garage's upgrades as a player buys and feels them, headless: UPGRADES opens the
# statistics of the car on show; the engine is upgraded by a click, the brakes by key 2, the
# engine again by key 1 and the brakes by a controller's Y; the slider moves and the coins
# drop with each; too few coins open the notice (OK closes it); the arrows step the showroom
# and the screen together; Escape closes it. Then FREE DRIVE: the officer walks to the car,
# gets in and drives, and the car drives with the tuning the upgrades gave it. Screenshots
# stay in the data directory when KEEP is set.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$dir"' EXIT
[ -z "${KEEP:-}" ] || echo "screenshots in $dir"
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }
pad() { printf '%s\n' "pad down $1" 'step 1' "pad up $1" 'step 2'; }
stats=GarageCanvas/StatsPanel
rows=$stats/Window

session() {
  printf '%s\n' 'wait scene Garage 10' 'advance 0.5' 'store set coin int 30000' 'screenshot garage.png'
  printf '%s\n' 'click GarageCanvas/Upgrades' 'advance 0.7' "query $rows/Motor/Slider" \
    "query $rows/Motor/Cost" "query $rows/Motor/Percent" 'screenshot stats-open.png'
  # The engine by a click: the slider is on its way after 0.2 s, there after 0.7 s.
  printf '%s\n' "click $rows/Motor/Upgrade" 'store get coin' 'store get Motor_0' 'advance 0.2' \
    "query $rows/Motor/Slider" 'screenshot stats-sliding.png' 'advance 0.5' "query $rows/Motor/Slider" \
    "query $rows/Motor/Level" "query $stats/Window/coinText" 'query GarageCanvas/Balance/coinText' \
    'screenshot stats-engine1.png'
  # The brakes by key 2, the engine by key 1, the brakes by the controller's Y.
  press 2
  printf '%s\n' 'store get coin' 'store get Brake_0'
  press 1
  printf '%s\n' 'store get coin' 'store get Motor_0'
  pad y
  printf '%s\n' 'advance 0.7' 'store get coin' 'store get Brake_0' "query $rows/Brake/Slider" \
    'screenshot stats-keys.png'
  # Too few coins for the next level: the notice, and nothing bought; Enter closes it.
  printf '%s\n' 'store set coin int 500'
  press 3
  printf '%s\n' "query $stats/NoMoney" 'store get coin' 'store get MaxSpeed_0' 'screenshot stats-no-money.png'
  press Return
  printf '%s\n' "query $stats/NoMoney"
  # The arrows step the showroom and the screen together; back to the first car.
  press Right
  printf '%s\n' "query $stats/Stats" 'query Showroom'
  press Left
  printf '%s\n' "query $stats/Stats" 'query Showroom'
  press Escape
  printf '%s\n' "query $stats" 'store set coin int 0'
  # FREE DRIVE: walk to the driver's door until GET IN shows, get in, and drive.
  printf '%s\n' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 20' 'advance 11' \
    'key down Right' 'advance 1.2' 'key up Right' 'key down Up' 'wait active Canvas1/BoardButton 5' \
    'key up Up' 'advance 0.5'
  press E
  printf '%s\n' 'advance 1' 'query Cars/test/PoliceCar1' 'key down Up' 'advance 3' \
    'query Cars/test/PoliceCar1' 'screenshot driving.png' 'key up Up' 'quit'
}
out=$(session | "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet) || true
fail() { echo "$1"; exit 1; }
failed=$(grep '"ok":false' <<<"$out" || true)
[ -z "$failed" ] && [ -n "$out" ] || fail "$(echo "$failed" | cut -c1-300)"
# The answers to one command kind, in order.
gets() { jq -c "select(.cmd == \"store\" and .key == \"$1\") | .value" <<<"$out" | tr '\n' ' '; }
at() { jq -c "select(.path == \"$1\")" <<<"$out"; }
field() { at "$1" | jq -r "$2" | tr '\n' ' '; }

coins=$(gets coin)
[ "$coins" = "29000 28000 23000 18000 500 " ] || fail "coins after each press: $coins"
[ "$(gets Motor_0)" = "1 2 " ] || fail "engine levels: $(gets Motor_0)"
[ "$(gets Brake_0)" = "1 2 " ] || fail "brake levels: $(gets Brake_0)"
[ "$(gets MaxSpeed_0)" = "0 " ] || fail "top speed bought without the coins: $(gets MaxSpeed_0)"
slider=$(field $rows/Motor/Slider '.value')
read -r first sliding arrived <<<"$slider"
[ "$first" = 2000 ] || fail "the engine slider opened at $first"
awk -v v="$sliding" 'BEGIN { exit !(v > 2000 && v < 2200) }' || fail "the slider was not on its way: $sliding"
[ "$arrived" = 2200 ] || fail "the slider arrived at $arrived"
[ "$(field $rows/Motor/Cost '.text')" = "1,000 " ] || fail "first price: $(field $rows/Motor/Cost '.text')"
[ "$(field $rows/Motor/Percent '.text')" = "%57 " ] || fail "first percentage"
[ "$(field $rows/Motor/Level '.text')" = "1/5 " ] || fail "level after the click"
[ "$(field $stats/Window/coinText '.text')" = "29,000 " ] || fail "the screen's balance"
[ "$(field GarageCanvas/Balance/coinText '.text')" = "29,000 " ] || fail "the garage's balance"
[ "$(field $rows/Brake/Slider '.value')" = "5000 " ] || fail "brake slider after two levels"
[ "$(field $stats/NoMoney '.active')" = "true false " ] || fail "the notice: $(field $stats/NoMoney '.active')"
picked=$(field $stats/Stats '.components[] | select(.type == "CarStatsUI") | .selectedCarIndex')
shown=$(field Showroom '.components[] | select(.type == "Showroom") | .index')
[ "$picked" = "1 0 " ] && [ "$shown" = "1 0 " ] || fail "screen / showroom after Right, Left: $picked / $shown"
[ "$(field $stats '.active')" = "false " ] || fail "Escape left the screen open"

# The car's tuning: the Cruiser's engine two levels towards its bound, the brakes two.
tuning() { at Cars/test/PoliceCar1 | jq -r ".components[] | select(.type == \"CarController\") | .$1" | tail -1; }
read -r ownForce boundForce <<<"$(jq -r '.cars[0] | "\(.settings.engineForce) \(.upgrades.engineForce)"' "$(dirname "$0")/../../data/cars/cars.json")"
awk -v f="$(tuning engineForce)" -v own="$ownForce" -v b="$boundForce" \
  'BEGIN { want = own + (b - own) * 500 / 1500; exit !(f > want - 1 && f < want + 1) }' ||
  fail "engine force $(tuning engineForce), own $ownForce, bound $boundForce"
awk -v f="$(tuning brakeForce)" 'BEGIN { exit !(f > 120) }' || fail "brake force $(tuning brakeForce)"
speed=$(tuning speedKmh)
awk -v v="$speed" 'BEGIN { exit !(v > 20) }' || fail "the upgraded car does not drive: $speed km/h"
echo "garage upgrades: passed (engine force $(tuning engineForce) N, brake $(tuning brakeForce), $speed km/h after 3 s)"
