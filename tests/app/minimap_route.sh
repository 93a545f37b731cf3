#!/usr/bin/env bash
# The corner minimap played headless and read back by `query`: in free drive it follows the
# officer, then the car he boards; an accepted call is routed to its suspect; N and the MAP
# button hide and show it, remembered in the store; in a checkpoint mission it routes to
# the finish, and is worked out again only once the car is put off the route. Screenshots
# of both are left in the data directory when KEEP is set.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$dir"' EXIT
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 1'; }
run() { "$bin" --headless --seed 2 --frame-time 0.02 --data-dir "$dir" --script - --quiet "$@"; }
fail() { echo "minimap route: $1"; echo "$out" | tail -20; exit 1; }
# The n-th answer to `query @Minimap`, its Minimap component.
map() { jq -c 'select(.cmd=="query" and .path=="@Minimap") | [.components[] | select(.type=="Minimap")][0]' <<<"$out" | sed -n "${1}p"; }
shot() { [ -n "${KEEP:-}" ] && echo "screenshot $1" || true; }

# --- Free drive: a call accepted ----------------------------------------------------------
out=$( {
  printf '%s\n' 'store set StartGO int 1' 'load Oyun' 'advance 0.5'
  press Return  # the fly-in skipped
  printf '%s\n' 'advance 1' 'query @Minimap'
  printf '%s\n' 'wait active DispatchCanvas/CallPrompt 60' 'click DispatchCanvas/CallPrompt/Accept' \
    'advance 1' 'query @Minimap' "$(shot free-drive-call.png)"
  printf '%s\n' 'call Manager DurumDegistirGenel' 'advance 1' 'query @Minimap'
  press N
  printf '%s\n' 'query @Minimap' 'store get Minimap' 'click MinimapCanvas/MapButton' 'step 1' \
    'query @Minimap' 'store get Minimap' 'quit'
} | run ) || fail "the session failed"

[ "$(map 1 | jq -r .following)" = /Karakter ] || [ "$(map 1 | jq -r .following)" = Karakter ] ||
  fail "on foot it does not follow the officer: $(map 1 | jq -r .following)"
[ "$(map 1 | jq -r .route)" = none ] || fail "a route before any call: $(map 1)"
[ "$(map 2 | jq -r .route)" = found ] || fail "no route to the accepted call's suspect: $(map 2)"
[ -n "$(map 2 | jq -r .target)" ] || fail "no target after the call"
awk -v m="$(map 2 | jq .routeRemaining)" 'BEGIN { exit !(m > 0) }' || fail "an empty route"
map 3 | jq -r .following | grep -q 'Cars/test/PoliceCar1$' || fail "at the wheel it does not follow the car: $(map 3)"
[ "$(map 4 | jq .drawn)" = false ] || fail "N did not hide the map"
grep -q '"key":"Minimap"[^}]*"value":0' <<<"$out" || grep -q '"value":0[^}]*"key":"Minimap"' <<<"$out" ||
  fail "hiding is not stored"
[ "$(map 5 | jq .drawn)" = true ] || fail "the MAP button did not show it again"

# --- Mission 1: routed to the finish --------------------------------------------------------
out=$( {
  printf '%s\n' 'store set StartGO int 2' 'store set Levels int 1' 'load Oyun' 'advance 10.5' \
    'call Manager DurumDegistirGenel' 'advance 1' 'query @Minimap' "$(shot mission-route.png)" 'advance 2' 'query @Minimap'
  # Put off the route: a block away, on another street.
  printf '%s\n' 'place Cars/test/PoliceCar1 234 0.6 234' 'advance 1' 'query @Minimap' 'advance 2' 'query @Minimap' 'quit'
} | run ) || fail "the mission session failed"
[ "$(map 1 | jq -r .route)" = found ] || fail "no route to the mission's finish: $(map 1)"
map 1 | jq -r .target | grep -q 'Level1' || fail "the target is not the mission's: $(map 1 | jq -r .target)"
n1=$(map 1 | jq .routeComputations); n2=$(map 2 | jq .routeComputations)
n3=$(map 3 | jq .routeComputations); n4=$(map 4 | jq .routeComputations)
[ "$n1" = "$n2" ] || fail "worked out again while the car stood on it ($n1 -> $n2)"
[ "$n3" -gt "$n2" ] || fail "not worked out again off the route ($n2 -> $n3)"
[ "$n4" = "$n3" ] || fail "worked out again and again ($n3 -> $n4)"
echo "minimap route: passed (computations $n1 $n2 $n3 $n4)"
