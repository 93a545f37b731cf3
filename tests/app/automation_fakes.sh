#!/usr/bin/env bash
# The automation's test doubles in a real headless session: the start-up log (a damaged
# save moved aside) in the first `log`, the fake device started from the environment and
# changed by the script (language and culture, clock, network, links recorded rather than
# opened), the sounds the garage's buttons start, and inactive objects counted, listed
# and set up.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "automation fakes: $*"; exit 1; }
answer() { grep "^{\"$1\"" <<<"$out" | head -1; }   # the first answer whose first key is $1

printf 'not a save at all, and long enough to be read as one: %0100d\n' 0 >"$dir/save.db"
# A browser launcher that tells on itself: a headless run must never start one.
mkdir "$dir/bin"
printf '#!/bin/sh\necho "$@" >>"%s/browser-started"\n' "$dir" >"$dir/bin/xdg-open"
chmod +x "$dir/bin/xdg-open"
out=$(printf '%s\n' 'log' 'wait scene Garage 10' 'step 2' 'store set coin int 12500' 'load Garage' 'step 2' \
  'device' 'query GarageCanvas/Balance/coinText' \
  'sounds' 'click GarageCanvas/RateGame' 'click GarageCanvas/PolicyPrivacy' 'sounds' 'device links' \
  'device clock' 'step 50' 'device clock' 'device clock advance 86400' \
  'device network off' 'device network' \
  'count name Locked' 'count name Locked --inactive' 'query @Garage' 'children GarageCanvas/Locked' \
  'set GarageCanvas/FreeDrive Button interactable false' 'click GarageCanvas/FreeDrive' 'step 30' 'time' \
  'device language en-GB' 'load Garage' 'step 2' 'query GarageCanvas/Balance/coinText' 'quit' |
  PATH="$dir/bin:$PATH" PATROLCITY_FAKE_LANGUAGE=tr-TR PATROLCITY_FAKE_CLOCK=2026-12-25T10:00:00Z \
    "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet) ||
  { echo "$out" | grep '"ok":false'; fail "a command failed"; }

# The first log begins with the start-up, the damaged save among it.
first=$(head -1 <<<"$out")
grep -q 'Patrol City .*starting' <<<"$first" || fail "the first log misses the start-up: $first"
grep -q 'is not a usable save.*moved it to' <<<"$first" || fail "the first log misses the moved save: $first"

# Started in Turkish: the coins grouped with a dot; the clock from the environment, running on.
grep '"cmd":"device"' <<<"$out" | head -1 | grep -q '"locale":"tr_TR"' || fail "not started in tr_TR"
grep '"coinText"' <<<"$out" | head -1 | grep -q '"text":"12.500"' || fail "the balance is not in Turkish"
clocks=$(grep -o '"clock":"[^"]*"' <<<"$out" | cut -d'"' -f4 | tr '\n' ' ')
read -r atStart before after advanced _ <<<"$clocks"
[[ "$atStart" == 2026-12-25T10:00:0* ]] || fail "clock at start $atStart"
[ "$after" = "$(date -u -d "${before%Z} UTC + 1 second" +%Y-%m-%dT%H:%M:%S.%3NZ | sed 's/\.000Z/Z/')" ] ||
  fail "fifty frames of 0.02 s moved the clock from $before to $after"
[[ "$advanced" == 2026-12-26T* ]] || fail "a day on is $advanced"
grep -q '"network":false' <<<"$out" || fail "the network did not go off"

# The buttons' clicks were heard; their links recorded, not opened.
sounds=$(grep '"sounds":\[' <<<"$out" | sed -n 2p)
[ "$(grep -o '"clip":"ui_click"' <<<"$sounds" | wc -l)" = 2 ] || fail "two clicks, heard: $sounds"
grep -q '"source":"Sounds/Click"' <<<"$sounds" || fail "the click came from elsewhere: $sounds"
links=$(grep '"links":\[' <<<"$out")
[ "$(grep -o '"accepted":true' <<<"$links" | wc -l)" = 2 ] || fail "links: $links"
sleep 0.2  # a launcher started in the background would have written by now
[ ! -e "$dir/browser-started" ] || fail "a headless run opened a browser: $(cat "$dir/browser-started")"

# The locked badge is hidden on an owned car: counted only with --inactive, listed all the same.
counts=$(grep '"cmd":"count"' <<<"$out" | grep -o '"count":[0-9]*' | cut -d: -f2 | tr '\n' ' ')
[ "$counts" = "0 1 " ] || fail "Locked counted $counts"
grep '"cmd":"children"' <<<"$out" | grep -q '"path":"GarageCanvas/Locked"' || fail "no children of the hidden badge"

# FREE DRIVE set not interactable: the click starts nothing.
grep '"cmd":"time"' <<<"$out" | grep -q '"scene":"Garage"' || fail "a button that was not interactable started a mode"
# A new device language takes effect in the culture of the next garage.
grep '"coinText"' <<<"$out" | tail -1 | grep -q '"text":"12,500"' || fail "en-GB does not group with a comma"

# A bad start value stops the run before it begins.
set +e
PATROLCITY_FAKE_NETWORK=maybe "$bin" --headless --data-dir "$dir" --frames 1 --quiet 2>"$dir/err.txt"
rc=$?
set -e
[ "$rc" = 2 ] || fail "a bad PATROLCITY_FAKE_NETWORK gave exit code $rc"
echo "automation fakes: passed"
