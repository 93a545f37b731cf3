#!/usr/bin/env bash
# A suspect car that flees, played headless in free drive with keys only: calls are accepted
# until one sends a fleeing car (the session's content makes every suspect vehicle a fleeing
# one, so a vehicle call is one), the officer boards by key, and the patrol car chases the
# car, which runs from it, and rams it by keys until it is arrested; the reward is credited.
#
# The one set-up move: the suspect is put 25 m in front of the patrol car (`place` warps it
# on the navigation mesh), so that the chase starts at once instead of across the city. The
# patrol car is never moved but by its keys. With KEEP set, the data directory
# stays, with screenshots of the chase and the transcript of the session.
set -euo pipefail
bin=$1
# Seeds 3 and 5 arrest in 8 rams. Seed 4 leaves the chase on a street bin: the script's way
# round an obstacle is a fixed swerve, and there it swerves back into the same bin.
seed=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
data=${PATROLCITY_CONTENT_DIR:-$here/../../data}
dir=$(mktemp -d)
echo "data directory: $dir" >&2
[ -n "${KEEP:-}" ] || trap 'rm -rf "$dir"' EXIT
fail() { echo "flee arrest: $1"; exit 1; }

# The content: the shipped files, the suspects' vehicles all driven by fleeing drivers.
content=$dir/content
mkdir -p "$content/suspects"
for f in "$data"/*; do [ "$(basename "$f")" = suspects ] || ln -s "$(realpath "$f")" "$content/"; done
# They flee at 8 m/s (a patrol car does three times that), so that the chase is a short one
# down the straight road in front of the station.
jq '(.cars, .trucks) |= map(. + {driver: "flee", speed: 8, cruiseSpeed: 4})' \
  "$data/suspects/suspects.json" >"$content/suspects/suspects.json"

coproc GAME { PATROLCITY_CONTENT_DIR=$content "$bin" --headless --seed "$seed" --frame-time 0.02 \
  --data-dir "$dir" --script - --quiet 2>"$dir/stderr.txt"; }
reply=""
send() {
  printf '%s\n' "$1" >>"$dir/transcript.txt"
  printf '%s\n' "$1" >&"${GAME[1]}"
  IFS= read -r -t 600 reply <&"${GAME[0]}" || fail "no answer to '$1': $(tail -3 "$dir/stderr.txt")"
  printf '  %s\n' "${reply:0:300}" >>"$dir/transcript.txt"
}
# Screenshots only when they are kept: from the first one on, every frame is drawn.
shot() { [ -z "${KEEP:-}" ] || send "screenshot $1"; }
press() { send "key down $1"; send 'step 1'; send "key up $1"; send 'step 1'; }
car=Cars/test/PoliceCar1
suspect=@CriminalCarAI

send 'store set StartGO int 1'
send 'store set coin int 1000'
send 'load Oyun'
send 'advance 0.5'
press Return  # skip the fly-in

# Calls until one sends a fleeing car; the others are left to get away (a new call removes them).
found=false
for _ in $(seq 12); do
  send 'wait active DispatchCanvas/CallPrompt 120'
  send 'click DispatchCanvas/CallPrompt/Accept'
  send 'step 2'
  send "query $suspect"
  if [ "$(jq .found <<<"$reply")" = true ]; then found=true; break; fi
done
$found || fail "no call sent a fleeing car"
send 'query DispatchCanvas/Banner/Message'
echo "call: $(jq -r .text <<<"$reply")"

# At the wheel by key: the officer starts some 7 m behind the car's door and a little to
# its left; he turns in towards it (forward and to the right for a moment), then walks
# straight on along its side until GET IN shows.
send 'key down Up'
send 'key down Right'
send 'advance 0.6'
send 'key up Right'
for _ in $(seq 60); do
  send 'query Canvas1/BoardButton'
  [ "$(jq .activeInHierarchy <<<"$reply")" = true ] && break
  send 'advance 0.1'
done
send 'key up Up'
press E
send 'advance 1.5'
send 'query /Karakter'
seated=$(jq '[.components[] | select(.type=="KarakterTrigger")][0].inCar' <<<"$reply")
send "query $car"

# The suspect 25 m ahead of the patrol car, on the road it faces.
read -r cx cz yaw < <(jq -r '"\(.position[0]) \(.position[2]) \(.rotation[1])"' <<<"$reply")
read -r px pz < <(awk -v x="$cx" -v z="$cz" -v y="$yaw" \
  'BEGIN { r = y * atan2(0, -1) / 180; printf "%.2f %.2f\n", x + 25 * sin(r), z + 25 * cos(r) }')
send "place $suspect $px 0 $pz"
[ "$(jq .ok <<<"$reply")" = true ] || fail "the suspect could not be put on the road: $reply"
send 'step 1'
shot flee-start.png

# The chase, five frames a look: steer for the suspect, full throttle; after each ram ease
# off for half a second so that it pulls away and can be rammed again.
health() { jq '[.components[] | select(.type=="AICarController")][0].currentHealth' <<<"$1"; }
steer=none
set_steer() {
  [ "$1" = "$steer" ] && return
  [ "$steer" = none ] || send "key up $steer"
  [ "$1" = none ] || send "key down $1"
  steer=$1
}
send 'key down Up'
throttle=on
last=100
rams=0
fled=false
arrested=false
for tick in $(seq 1500); do
  send "query $suspect"
  s=$reply
  [ "$(jq .found <<<"$s")" = true ] || break
  if [ "$(jq '[.components[] | select(.type=="AICarController")][0].isDestroyed' <<<"$s")" = true ]; then
    arrested=true
    break
  fi
  [ "$(jq '[.components[] | select(.type=="CriminalCarAI")][0].fleeing' <<<"$s")" = true ] && fled=true
  send "query $car"
  c=$reply
  read -r sx sz < <(jq -r '"\(.position[0]) \(.position[2])"' <<<"$s")
  read -r cx cz yaw < <(jq -r '"\(.position[0]) \(.position[2]) \(.rotation[1])"' <<<"$c")
  read -r err dist < <(awk -v cx="$cx" -v cz="$cz" -v sx="$sx" -v sz="$sz" -v y="$yaw" 'BEGIN {
    b = atan2(sx - cx, sz - cz) * 180 / atan2(0, -1); e = b - y
    while (e > 180) e -= 360; while (e < -180) e += 360
    printf "%.1f %.1f\n", e, sqrt((sx - cx)^2 + (sz - cz)^2) }')
  # A new call is declined (Backspace): this one is being chased.
  if [ $((tick % 10)) -eq 0 ]; then
    send 'query DispatchCanvas/CallPrompt'
    [ "$(jq .activeInHierarchy <<<"$reply")" != true ] || press Backspace
  fi
  kmh=$(jq '[.components[] | select(.type=="CarController")][0].speedKmh' <<<"$c")
  if [ $throttle = on ] && awk -v k="$kmh" 'BEGIN { exit !(k < 4) }'; then
    slow=$((${slow:-0} + 1))
  else
    slow=0
  fi
  # Stuck against a bin, a bench or a wall at full throttle: back off for 1.5 s with the
  # wheels turned so that the nose swings the suspect's way, then drive on for a second
  # turning that way still, past the end of what stopped the car, before steering for the
  # suspect again (straight for it at once would put the car back where it stuck).
  if [ "$slow" -ge 8 ]; then
    send 'key up Up'
    if awk -v e="$err" 'BEGIN { exit !(e > 0) }'; then back=Left; on=Right; else back=Right; on=Left; fi
    set_steer $back
    send 'key down Down'
    send 'advance 1.5'
    send 'key up Down'
    set_steer $on
    send 'key down Up'
    send 'advance 1'
    slow=0
    continue
  fi
  h=$(health "$s")
  if awk -v h="$h" -v l="$last" 'BEGIN { exit !(h < l) }'; then
    rams=$((rams + 1))
    last=$h
    [ $rams -ne 1 ] || shot flee-rammed.png
    send 'key up Up'
    throttle=off
    off_until=$((tick + 5))
  fi
  if [ $throttle = off ] && [ "$tick" -ge "${off_until:-0}" ]; then
    send 'key down Up'
    throttle=on
  fi
  if awk -v e="$err" 'BEGIN { exit !(e > 6) }'; then set_steer Right
  elif awk -v e="$err" 'BEGIN { exit !(e < -6) }'; then set_steer Left
  else set_steer none; fi
  [ "$tick" -ne 20 ] || shot flee-chase.png
  send 'step 5'
done
set_steer none
[ $throttle = on ] && send 'key up Up'
shot flee-arrested.png
send 'advance 9'
send "query $suspect"
gone=$(jq .found <<<"$reply")
send 'store get coin'
coin=$(jq .value <<<"$reply")
send 'quit'
wait "$GAME_PID" || true

echo "seated: ${seated:-?}, fled: $fled, rams: $rams, arrested: $arrested, coin: $coin"
[ "$seated" = true ] || fail "E did not put the officer at the wheel"
$fled || fail "the suspect never fled"
$arrested || fail "the suspect was not arrested after $rams rams (health $last)"
[ "$gone" = false ] || fail "the arrested suspect was never removed"
[ "$coin" -ge 1600 ] && [ "$coin" -le 2400 ] || fail "coin $coin is not 1000 + 600..1400"
# The reward is in the save file: a fresh run reads it back.
again=$(printf 'store get coin\n' | PATROLCITY_CONTENT_DIR=$content "$bin" --headless --scene Demo \
  --data-dir "$dir" --script - --quiet | jq .value)
[ "$again" = "$coin" ] || fail "the save holds $again, not $coin"
echo "flee arrest: passed (rams $rams, coin $coin)"
