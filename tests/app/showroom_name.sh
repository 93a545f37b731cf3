#!/usr/bin/env bash
# The showroom camera and the officer's name as a new player meets them, headless at
# 1920 x 1080: at the first start the name panel shows; a name with quotes and Turkish
# letters is typed into its field and saved with Enter, and the plate shows it. A drag on
# the open showroom circles the camera round the car while the turntable stands still, a
# drag that begins on a button turns nothing, and E held turns the view. After a restart
# the panel stays shut and the plate keeps the name; N reopens it, the name is rubbed out
# with Backspace and a hostile one (SQL, a format specifier, braces) typed and saved; after
# another restart it is shown as typed, and Escape in the field drops an edit without
# asking to quit. With a second argument, the screenshots are kept in that directory.
set -euo pipefail
bin=$1
shots=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
plate=OfficerCanvas/OfficerName/policeName
panel=OfficerCanvas/NamePanel
first='Çağrı "Ace" O'"'"'Brien'
hostile="'); DROP %s {}--"
quoted() { local s=${1//\\/\\\\}; printf '"%s"' "${s//\"/\\\"}"; }
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 1'; }
shot() { [ -z "$shots" ] || printf '%s\n' "screenshot $shots/$1.png"; }
run() { "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet; }

first_visit() {
  printf '%s\n' 'wait scene Garage 20' 'step 2' "query $panel" 'query ShowroomCamera'
  shot first-start
  printf '%s\n' "click $panel/inputText" "text $(quoted "$first")" 'step 1'
  press Return
  printf '%s\n' "query $panel" "query $plate" 'store get tutorialTextKeyName string' \
    'query GarageCanvas/NotEnough' 'query GarageCanvas/QuitQuestion'
  shot name-saved
  # A finger on the open showroom (over the car), dragged 300 pixels right in three frames.
  printf '%s\n' 'query ShowroomCamera' 'pointer down 960 480 0' 'step 1'
  for x in 1060 1160 1260; do printf '%s\n' "pointer move $x 480 0" 'step 1'; done
  printf '%s\n' 'query ShowroomCamera' 'query Showroom3D/Turntable' 'step 25' 'query Showroom3D/Turntable'
  shot dragged
  printf '%s\n' 'pointer up 1260 480 0' 'step 1' 'query Showroom3D/Turntable'
  # A finger landing on EXTRAS and dragged off it: no turn, no click.
  printf '%s\n' 'query GarageCanvas/eklentiler' 'query ShowroomCamera' 'pointer down 1130 818 1' 'step 1'
  for x in 1030 930 830; do printf '%s\n' "pointer move $x 818 1" 'step 1'; done
  printf '%s\n' 'query ShowroomCamera' 'pointer up 830 818 1' 'step 1' 'query GarageCanvas/eklentiler'
  # E held for a second.
  printf '%s\n' 'query ShowroomCamera' 'key down E' 'advance 1' 'query ShowroomCamera' \
    'query Showroom3D/Turntable' 'key up E' 'step 1' 'query Showroom3D/Turntable'
  shot turned-by-key
  printf '%s\n' 'quit'
}

second_visit() {
  printf '%s\n' 'wait scene Garage 20' 'step 2' "query $panel" "query $plate"
  shot restarted
  press N
  printf '%s\n' "query $panel/inputText"
  for _ in $(seq 19); do press Backspace; done
  printf '%s\n' "text $(quoted "$hostile")" 'step 1'
  press Return
  printf '%s\n' "query $plate" 'store get tutorialTextKeyName string' 'query GarageCanvas/QuitQuestion' 'quit'
}

third_visit() {
  printf '%s\n' 'wait scene Garage 20' 'step 2' "query $plate" "query $panel/inputText"
  press N
  printf '%s\n' 'text "x"' 'step 1'
  press Escape
  printf '%s\n' "query $panel" "query $plate" 'query GarageCanvas/QuitQuestion'
  shot hostile-kept
  printf '%s\n' 'quit'
}

fail() { echo "$1"; exit 1; }
check_ok() { ! grep '"ok":false' <<<"$1" | cut -c1-300 | grep . || fail "a command failed in the $2 visit"; }
q() { jq -c "select(.cmd==\"query\" and .path==\"$1\")" <<<"$2" | sed -n "${3}p"; }
field() { q "$1" "$2" "$3" | jq -r "[.components[] | select(.type==\"$4\")][0].$5"; }
stored() { jq -r 'select(.cmd=="store") | .value' <<<"$1"; }

out=$(first_visit | run) || true
check_ok "$out" first
[ "$(q $panel "$out" 1 | jq -r .activeInHierarchy)" = true ] || fail "the name panel did not open at the first start"
[ "$(q $panel "$out" 2 | jq -r .activeInHierarchy)" = false ] || fail "Enter did not close the name panel"
[ "$(q $plate "$out" 1 | jq -r .text)" = "$first" ] || fail "the plate shows $(q $plate "$out" 1 | jq -r .text), not the name typed"
[ "$(stored "$out")" = "$first" ] || fail "the store holds $(stored "$out"), not the name typed"
[ "$(q GarageCanvas/NotEnough "$out" 1 | jq -r .activeInHierarchy)" = false ] || fail "the Enter that saved the name pressed a garage button"
cam() { field ShowroomCamera "$out" "$1" CameraLookAtCar "$2"; }
table() { field Showroom3D/Turntable "$out" "$1" Turntable stopped; }
awk -v a="$(cam 2 targetRotation)" -v b="$(cam 3 targetRotation)" 'BEGIN { exit !(b - a > 45 && b - a < 55) }' ||
  fail "a 300-pixel drag did not turn the view by about 50 degrees: $(cam 2 targetRotation) -> $(cam 3 targetRotation)"
[ "$(table 1) $(table 2) $(table 3)" = "true true false" ] ||
  fail "the turntable did not stand still during the drag and turn again after it: $(table 1) $(table 2) $(table 3)"
[ "$(cam 5 isUserInteracting)" = false ] || fail "a drag that began on EXTRAS steered the camera"
awk -v a="$(cam 4 targetRotation)" -v b="$(cam 5 targetRotation)" 'BEGIN { exit !(b - a < 1) }' ||
  fail "a drag that began on EXTRAS turned the view: $(cam 4 targetRotation) -> $(cam 5 targetRotation)"
[ "$(q GarageCanvas/eklentiler "$out" 1 | jq -r .activeInHierarchy)" = "$(q GarageCanvas/eklentiler "$out" 2 | jq -r .activeInHierarchy)" ] ||
  fail "the finger dragged off EXTRAS still clicked it"
awk -v a="$(cam 6 targetRotation)" -v b="$(cam 7 targetRotation)" 'BEGIN { exit !(b - a > 85 && b - a < 95) }' ||
  fail "E held for a second did not turn the view by 90 degrees: $(cam 6 targetRotation) -> $(cam 7 targetRotation)"
[ "$(table 4) $(table 5)" = "true false" ] || fail "E held did not stop the turntable until let go"

out=$(second_visit | run) || true
check_ok "$out" second
[ "$(q $panel "$out" 1 | jq -r .activeInHierarchy)" = false ] || fail "the name panel opened again after the first start"
[ "$(q $plate "$out" 1 | jq -r .text)" = "$first" ] || fail "after a restart the plate shows $(q $plate "$out" 1 | jq -r .text)"
[ "$(field $panel/inputText "$out" 1 InputField focused)" = true ] || fail "N did not put the keyboard in the name field"
[ "$(q $plate "$out" 2 | jq -r .text)" = "$hostile" ] || fail "the plate shows $(q $plate "$out" 2 | jq -r .text), not $hostile"
[ "$(stored "$out")" = "$hostile" ] || fail "the store holds $(stored "$out"), not $hostile"

out=$(third_visit | run) || true
check_ok "$out" third
[ "$(q $plate "$out" 1 | jq -r .text)" = "$hostile" ] || fail "after a restart the plate shows $(q $plate "$out" 1 | jq -r .text), not $hostile"
[ "$(field $panel/inputText "$out" 1 InputField text)" = "$hostile" ] || fail "the field does not offer the stored name"
[ "$(q $panel "$out" 1 | jq -r .activeInHierarchy)" = false ] || fail "Escape did not close the name panel"
[ "$(q $plate "$out" 2 | jq -r .text)" = "$hostile" ] || fail "Escape changed the name"
[ "$(q GarageCanvas/QuitQuestion "$out" 1 | jq -r .activeInHierarchy)" = false ] || fail "the Escape that left the field asked to quit"
echo "showroom camera and officer name: passed"
