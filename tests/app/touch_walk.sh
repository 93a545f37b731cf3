#!/usr/bin/env bash
# The officer on foot as a touch player walks him, on a phone-shaped screen (2340 x 1080):
# MISSIONS from the garage, a finger on the walking stick pushed up and to the right walks
# him to the car until its GET IN shows, GET IN tapped puts him at the wheel. Before that a
# finger on the look stick turns the view round him, and once it lifts the follow rig has
# the view again, where the finger left it; and a finger dragged on the open screen, in the
# middle between the sticks, orbits the view round him and back. With a second argument,
# the screenshots are kept in that directory.
set -euo pipefail
bin=$1
shots=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shot() { [ -z "$shots" ] || printf '%s\n' "screenshot $shots/$1.png"; }
run() { "$bin" --headless --seed 1 --frame-time 0.02 --width 2340 --height 1080 --data-dir "$dir" \
  --script - --quiet; }
fail() { echo "$1"; exit 1; }
start() { printf '%s\n' 'wait scene Garage 20' 'click GarageCanvas/Missions' 'wait scene Oyun 30' 'advance 11'; }

# Where the two sticks are on this screen, as a player sees them.
layout=$({ start; printf '%s\n' 'screen Canvas1/Walking' 'quit'; } | run) || true
centre() {
  jq -r "select(.cmd==\"screen\") | .widgets[] | select(.path==\"Canvas1/Walking/$1\") | .center | map(round) | join(\" \")" \
    <<<"$layout" | head -1
}
read -r sx sy <<<"$(centre Joystick)"
read -r lx ly <<<"$(centre LookStick)"
# The open screen: the middle, clear of every control.
ox=1170 oy=540
[ -n "$sx" ] && [ -n "$lx" ] || fail "the walking interface shows no sticks: $(grep screen <<<"$layout" | cut -c1-300)"

session() {
  start
  shot on-foot
  printf '%s\n' 'query Karakter'
  # The look stick held right for half a second, then let go.
  printf '%s\n' "pointer down $lx $ly 0" 'step 1' "pointer move $((lx + 120)) $ly 0" 'advance 0.5'
  shot looked
  printf '%s\n' "pointer up $((lx + 120)) $ly 0" 'step 1' 'query Karakter' 'query KarakterCamera'
  printf '%s\n' "pointer down $lx $ly 0" 'step 1' "pointer move $((lx - 120)) $ly 0" 'advance 0.5' \
    "pointer up $((lx - 120)) $ly 0" 'step 1'
  # A finger dragged right across the open screen, held, and lifted; then back again.
  printf '%s\n' 'query KarakterCamera' "pointer down $ox $oy 0" 'step 1' "pointer move $((ox + 120)) $oy 0" \
    'step 1' "pointer move $((ox + 240)) $oy 0" 'advance 0.5' 'query Karakter'
  shot orbited
  printf '%s\n' "pointer up $((ox + 240)) $oy 0" 'advance 0.5' 'query KarakterCamera'
  shot orbit-let-go
  printf '%s\n' "pointer down $((ox + 240)) $oy 0" 'step 1' "pointer move $((ox + 120)) $oy 0" \
    'step 1' "pointer move $ox $oy 0" 'advance 0.5' "pointer up $ox $oy 0" 'advance 0.5' \
    'query KarakterCamera'
  # The walking stick pushed up and to the right until GET IN shows.
  printf '%s\n' "pointer down $sx $sy 1" 'step 1' "pointer move $((sx + 80)) $((sy - 80)) 1" 'advance 0.3'
  shot walking
  printf '%s\n' 'wait active Canvas1/BoardButton 8' "pointer up $((sx + 80)) $((sy - 80)) 1" 'step 2'
  printf '%s\n' 'query Karakter'
  shot at-the-car
  printf '%s\n' 'click Canvas1/BoardButton' 'advance 1.5' 'query Cars/test/PoliceCar1/Driver'
  shot at-the-wheel
  printf '%s\n' 'quit'
}
out=$(session | run) || true
failed=$(grep '"ok":false' <<<"$out" || true)
[ -z "$failed" ] || { echo "$failed" | cut -c1-300; exit 1; }
officer() { jq -c "select(.cmd==\"query\" and .path==\"Karakter\")" <<<"$out" | sed -n "${1}p"; }
angle() { officer "$1" | jq -r '[.components[] | select(.type=="ThirdPersonInput")][0].CameraAngle'; }
moved() { jq -rn --argjson a "$(officer "$1" | jq -c .position)" --argjson b "$(officer "$2" | jq -c .position)" \
  '(($a[0]-$b[0])*($a[0]-$b[0]) + ($a[2]-$b[2])*($a[2]-$b[2])) | sqrt'; }

awk -v a="$(angle 1)" -v b="$(angle 2)" 'BEGIN { exit !(b > a + 30) }' ||
  fail "the look stick did not turn the view: $(angle 1) -> $(angle 2)"
# Let go, the follow rig has the view again, looking where the finger left it.
rig=$(jq -c 'select(.cmd=="query" and .path=="KarakterCamera") | [.components[] | select(.type=="WalkCamera")][0]' <<<"$out" | head -1)
[ "$(jq -r .enabled <<<"$rig")" != false ] || fail "the follow rig stayed off after the look stick was let go: $rig"
awk -v y="$(jq -r .yaw <<<"$rig")" -v a="$(angle 2)" \
  'BEGIN { d = (y + 180 - a) % 360; if (d < 0) d += 360; exit !(d < 0.01 || d > 359.99) }' ||
  fail "the follow rig did not take the view back where it was left: yaw $(jq -r .yaw <<<"$rig"), angle $(angle 2)"
# The drag on the open screen turned the view (half a degree a pixel: 120 degrees), the
# orbit placing the camera meanwhile; let go, the follow rig kept the turn; dragged back,
# the view is back where it was.
view() { jq -c 'select(.cmd=="query" and .path=="KarakterCamera")' <<<"$out" | sed -n "${1}p" | jq -r '.rotation[1]'; }
turn() { awk -v a="$1" -v b="$2" 'BEGIN { d = (b - a) % 360; if (d > 180) d -= 360; if (d < -180) d += 360; print d }'; }
orbit=$(officer 3 | jq -c '[.components[] | select(.type=="CameraTouchControl")][0]')
[ "$(jq -r .engaged <<<"$orbit")" = true ] || fail "a drag on the open screen did not take the view: $orbit"
awk -v d="$(turn "$(view 2)" "$(view 3)")" 'BEGIN { exit !(d > 100 && d < 140) }' ||
  fail "the drag on the open screen did not turn the view by about 120 degrees: $(view 2) -> $(view 3)"
awk -v d="$(turn "$(view 2)" "$(view 4)")" 'BEGIN { exit !(d > -10 && d < 10) }' ||
  fail "the drag back did not turn the view back: $(view 2) -> $(view 4)"
awk -v d="$(moved 3 4)" 'BEGIN { exit !(d > 0.3) }' || fail "the walking stick did not walk him: $(moved 3 4) m"
grep '"path":"Cars/test/PoliceCar1/Driver"' <<<"$out" | grep -q '"activeInHierarchy":true' ||
  fail "GET IN did not put him at the wheel"
echo "touch walk: passed"
