#!/usr/bin/env bash
# Free drive with traffic, played headless: the officer boards his car at the station;
# traffic is on round him and off far away; the patrol car stands across a traffic car's
# lane in front of it, and the traffic car stops short of it and sounds its horn, then
# drives on once the patrol car has backed out of its way with the keys. Screenshots are left in the data
# directory when KEEP is set.
set -euo pipefail
bin=$1
seed=${2:-5}
dir=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$dir"' EXIT
car=Cars/test/PoliceCar1
fail() { echo "traffic session: $1"; exit 1; }
run() { "$bin" --headless --seed "$seed" --frame-time 0.02 --data-dir "$dir" --script - --quiet; }
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 1'; }

start() {
  printf '%s\n' 'store set StartGO int 1' 'store set whichCar int 0' 'load Oyun' 'advance 0.5'
  press Return  # skip the fly-in
  printf '%s\n' 'call Manager DurumDegistirGenel' 'advance 1' 'count type Waypoints' \
    'count type Waypoints --inactive'
}

# The first run finds a traffic car driving near the station (the same seed gives the same
# city and traffic).
first=$(start | run) || true
paths=$(jq -c 'select(.cmd=="count" and (.active == null)) | .paths' <<<"$first" | head -1)
all=$(jq -c 'select(.cmd=="count" and (.active != null))' <<<"$first" | head -1)
on=$(jq '.active' <<<"$all")
total=$(jq '.count' <<<"$all")
[ "$on" -ge 1 ] || fail "no traffic car is on near the station ($all)"
[ "$on" -lt "$total" ] || fail "every traffic car is on: the activation switched none off ($on of $total)"
traffic=$(jq -r '.[0]' <<<"$paths")
[ -n "$traffic" ] && [ "$traffic" != null ] || fail "no traffic car path in $paths"

script() {
  start
  # The car may be waiting at a red light when the scene starts: the patrol car turns in
  # once it has its green and has driven on through the crossing (4 s: out of the turn
  # and on the straight, where the cars that waited with it are spread out again).
  printf '%s\n' "wait field $traffic hizEvet false 60" 'advance 4' "query $traffic" 'sounds'
  # Across its lane 9 m ahead of it, facing it, as a patrol car that has turned in.
  printf '%s\n' "place $car facing $traffic 9 ahead" 'advance 3' "query $traffic" 'sounds' \
    "query $car" 'screenshot traffic-stopped.png'
  # Backed out of its way to the side with the keys; the traffic car drives on.
  printf '%s\n' 'key down Down' 'key down Right' 'advance 2.5' 'key up Right' 'advance 1.5' \
    'key up Down' 'advance 3' "query $traffic" "query $car" 'screenshot traffic-drives-on.png' 'quit'
}
out=$(script | run) || true
q() { jq -c "select(.cmd==\"query\" and .path==\"$1\")" <<<"$out" | sed -n "${2}p"; }
ai() { q "$traffic" "$1" | jq -c '[.components[] | select(.type=="Waypoints")][0]'; }
[ "$(q "$traffic" 1 | jq .activeInHierarchy)" = true ] || fail "$traffic is not on"
[ "$(ai 1 | jq .hizEvet)" = false ] || fail "$traffic was stopped before the patrol car came: $(ai 1)"
stopped=$(ai 2)
[ "$(jq .hizEvet <<<"$stopped")" = true ] || fail "$traffic did not stop for the patrol car: $stopped"
awk -v s="$(jq .speed <<<"$stopped")" 'BEGIN { exit !(s < 0.5) }' || fail "$traffic is still moving: $stopped"
horns=$(jq -c "select(.cmd==\"sounds\") | [.sounds[] | select(.source==\"$traffic\" and (.clip | startswith(\"horn\")))] | length" <<<"$out" | sed -n 2p)
[ "$horns" -ge 1 ] || fail "$traffic did not sound its horn at the patrol car"
moving=$(ai 3)
[ "$(jq .hizEvet <<<"$moving")" = false ] || fail "$traffic did not drive on after the patrol car left: $moving"
awk -v s="$(jq .speed <<<"$moving")" 'BEGIN { exit !(s > 1) }' || fail "$traffic stands: $moving"
echo "traffic session: passed ($traffic stopped, horned and drove on; $on of $total cars on)"
