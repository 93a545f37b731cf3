#!/usr/bin/env bash
# One open-world call played end to end headless: the prompt comes, the call is accepted,
# the officer boards, the patrol car rams the suspect on foot, and the reward is credited
# and saved once.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
value() { grep "\"key\":\"$1\"" | grep -o '"value":[0-9]*' | head -1 | cut -d: -f2; }

script() {
  printf '%s\n' 'store set StartGO int 1' 'store set coin int 1000' 'load Oyun' \
    'wait active DispatchCanvas/CallPrompt 60' 'click DispatchCanvas/CallPrompt/Accept' \
    'wait active @KarakterHareket 5' 'query DispatchCanvas/Banner/Message' \
    'call Manager DurumDegistirGenel' 'step 2'
  # Drive at the suspect from a few metres behind until the car has hit him.
  for _ in 1 2 3 4 5 6; do
    printf '%s\n' 'place Cars/test/PoliceCar1 facing @KarakterHareket 5' 'key down Up' 'advance 0.8' 'key up Up'
  done
  printf '%s\n' 'query @KarakterHareket' 'advance 9' 'store get coin' 'query @KarakterHareket' 'quit'
}
out=$(script | "$bin" --headless --scene Demo --seed 3 --frame-time 0.02 --data-dir "$dir" --script - --quiet)
grep -q '"isRagdoll":true' <<<"$out" || { echo "$out" | cut -c1-400; echo "the suspect was never hit"; exit 1; }
grep -q '"cmd":"query","found":false,"ok":true,"path":"@KarakterHareket"' <<<"$out" || { echo "the suspect was not removed"; exit 1; }
coin=$(value coin <<<"$out")
[ "$coin" -ge 1500 ] && [ "$coin" -le 2300 ] || { echo "coin $coin is not 1000 + 500..1300"; exit 1; }
grep -q "NPC'ye çarpıldı, Ragdoll açılacak" "$dir/patrolcity.log"
# The reward is in the save file: a fresh run reads it back.
again=$(printf 'store get coin\n' | "$bin" --headless --scene Demo --data-dir "$dir" --script - --quiet)
[ "$(value coin <<<"$again")" = "$coin" ]
echo "dispatch arrest: passed (coin $coin)"
