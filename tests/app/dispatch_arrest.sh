#!/usr/bin/env bash
# One open-world call played end to end headless: the prompt comes, the call is accepted,
# the officer boards, the patrol car rams the suspect (on foot, or a car or truck) until it
# is arrested, and the reward is credited and saved once.
set -euo pipefail
bin=$1
seed=${2:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
value() { grep "\"key\":\"$1\"" | grep -o '"value":[0-9]*' | head -1 | cut -d: -f2; }
suspect='@KarakterHareket|@AICarController'

script() {
  printf '%s\n' 'store set StartGO int 1' 'store set coin int 1000' 'load Oyun' \
    'wait active DispatchCanvas/CallPrompt 60' 'click DispatchCanvas/CallPrompt/Accept' \
    "wait active $suspect 5" 'query @KarakterHareket' 'query DispatchCanvas/Banner/Message' \
    'call Manager DurumDegistirGenel' 'step 2'
  # Ram it again and again, head on from a few metres in front; a vehicle takes 5 to 20
  # hits. Once the suspect is gone the remaining rams find nothing to aim at, as expected.
  # (60 tries: a fleeing car runs from the patrol car as it sets off, and some miss it.)
  for _ in $(seq 60); do
    printf '%s\n' "place Cars/test/PoliceCar1 facing $suspect 7 ahead" 'key down Up' 'advance 0.6' 'key up Up'
  done
  printf '%s\n' 'advance 9' "query $suspect" 'store get coin' 'quit'
}
out=$(script | "$bin" --headless --scene Demo --seed "$seed" --frame-time 0.02 --data-dir "$dir" --script - --quiet) || true
grep -q '"cmd":"wait","ok":true' <<<"$out" || { echo "no call came: $out" | cut -c1-400; exit 1; }
grep -q "\"found\":false,\"ok\":true,\"path\":\"$suspect\"" <<<"$out" || { echo "the suspect was never removed"; exit 1; }
coin=$(value coin <<<"$out")
if grep '"path":"@KarakterHareket"' <<<"$out" | grep -q '"found":true'; then
  kind="on foot"; lo=500; hi=1300
  grep -q "NPC'ye çarpıldı, Ragdoll açılacak" "$dir/patrolcity.log"
else
  kind="vehicle"; lo=600; hi=1400
fi
[ "$coin" -ge $((1000 + lo)) ] && [ "$coin" -le $((1000 + hi)) ] ||
  { echo "coin $coin is not 1000 + $lo..$hi for a suspect $kind"; exit 1; }
# The reward is in the save file: a fresh run reads it back.
again=$(printf 'store get coin\n' | "$bin" --headless --scene Demo --data-dir "$dir" --script - --quiet)
[ "$(value coin <<<"$again")" = "$coin" ]
echo "dispatch arrest: passed (suspect $kind, coin $coin)"
