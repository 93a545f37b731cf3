#!/usr/bin/env bash
# Free drive played headless through the crossings east of the police station, by keys: the
# officer boards with E, the patrol car stops short of the first crossing, waits there for
# its light to turn red and drives through at red; past it, it waits for the next crossing's
# green and drives through at green. The lights are read by query as the car passes: the
# way it drives shows red (or green) and has its stop volume on (or its go volume), the
# crossing way shows the other colour, and the lamps shown are the lit ones. With SHOTS set
# to a directory, screenshots are left there.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
car=Cars/test/PoliceCar1
first=City/TrafficLights/Crossing4   # at x = 78 m on the road the station faces
second=City/TrafficLights/Crossing9  # at x = 156 m, the next one east
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }
shot() { [ -z "${SHOTS:-}" ] || printf '%s\n' "screenshot $SHOTS/$1.png"; }
# Throttle held for N quarter seconds, the car and both lights of crossing $1 read after each.
drive() {
  printf '%s\n' 'key down Up'
  for _ in $(seq "$2"); do
    printf '%s\n' 'advance 0.25' "query $car" "query $1/TrafikIsik2" "query $1/TrafikIsik" \
      "query $1/TrafikIsik2/Head2/red" "query $1/TrafikIsik2/Head2/green"
  done
  printf '%s\n' 'key up Up'
}
brake() { printf '%s\n' 'key down Down' "advance $1" 'key up Down' 'advance 0.5'; }

session() {
  printf '%s\n' 'store set StartGO int 1' 'load Oyun' 'advance 1'
  press Return
  # A few steps towards the car, until its GET IN shows.
  printf '%s\n' 'key down Up' 'key down Right' 'advance 0.6' 'key up Right' 'wait active Canvas1/BoardButton 6' \
    'key up Up'
  press E
  printf '%s\n' 'advance 1' 'key down Up' 'advance 4.4' 'key up Up'
  brake 1.6
  printf '%s\n' "query $car"
  shot waiting-green
  printf '%s\n' "wait field $first/TrafikIsik2 phase red 30" 'advance 0.5'
  shot waiting-red
  drive "$first" 16
  brake 2
  printf '%s\n' "wait field $second/TrafikIsik2 phase green 30" 'advance 0.5'
  drive "$second" 28
  shot through-green
  printf '%s\n' 'quit'
}
out=$(session | "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet) || true
fail() { echo "traffic lights: $1"; exit 1; }
bad=$(jq -c 'select(.ok == false)' <<<"$out" | head -3)
[ -z "$bad" ] || fail "a command failed: $bad"
# The readings as one line each: the car's x, then the phases and lamps read after it.
readings() {
  jq -rs --arg car "$car" --arg at "$1" '
    [.[] | select(.cmd == "query")] as $q
    | [range(0; $q | length) | select($q[.].path == $car and ($q[. + 1].path // "" | startswith($at)))
       | [$q[.].position[0], $q[. + 1].components[0].phase, $q[. + 1].components[0].stopOn,
          $q[. + 2].components[0].phase, $q[. + 3].active, $q[. + 4].active] | @tsv] | .[]' <<<"$out"
}
# As the car passes the crossing's centre line (x0 - 8 to x0 + 8, the crossing's box).
check() {
  local at=$1 x0=$2 want=$3 other=$4 stop=$5 red=$6 green=$7 seen=0
  while IFS=$'\t' read -r x phase stopOn cross redOn greenOn; do
    awk -v x="$x" -v a="$x0" 'BEGIN { exit !(x > a - 8 && x < a + 8) }' || continue
    seen=1
    [ "$phase" = "$want" ] || fail "at x $x in $at the car's way shows $phase, not $want"
    [ "$cross" = "$other" ] || fail "at x $x in $at the crossing way shows $cross, not $other"
    [ "$stopOn" = "$stop" ] || fail "at x $x in $at the stop volume is $stopOn while $want"
    [ "$redOn" = "$red" ] && [ "$greenOn" = "$green" ] || fail "at x $x in $at the lamps are red $redOn green $greenOn while $want"
  done < <(readings "$at")
  [ "$seen" = 1 ] || fail "the car never passed through $at: $(readings "$at" | cut -f1 | tr '\n' ' ')"
}
check "$first" 78 red green true true false
check "$second" 156 green red false false true
echo "traffic lights: passed (through at red and at green)"
