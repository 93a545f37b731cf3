#!/usr/bin/env bash
# A numbered mission played to its win headless: the reward drawn at the start is kept
# across a retry, paid once at the finish, and the next mission follows.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run() { "$bin" --headless --scene Demo --seed 3 --frame-time 0.02 --data-dir "$dir" --script - --quiet; }
value() { grep "\"key\":\"$1\"" | grep -o '"value":[0-9]*' | head -1 | cut -d: -f2; }

# First try: the reward is drawn and kept; the player retries from the pause screen.
out=$(printf '%s\n' 'store set StartGO int 2' 'store set Levels int 1' 'store set coin int 100' \
  'load Oyun' 'advance 2' 'store get SavedReward' 'call Manager Pause' 'call Manager Retry' \
  'wait field Manager elapsedTime 0 10' 'store get SavedReward' 'quit' | run)
first=$(value SavedReward <<<"$out")
again=$(tail -3 <<<"$out" | value SavedReward)
[ -n "$first" ] && [ "$first" = "$again" ] || { echo "reward not kept across a retry: $first / $again"; exit 1; }

# A restart of the game, then the win: the car reaches the finish after the fly-in.
out=$(printf '%s\n' 'load Oyun' 'advance 11' 'store get SavedReward' \
  'place Cars/test/PoliceCar1 facing Levels/Level1/Finish 0' 'advance 3' \
  'query Levels/Level1/Finish' 'store get coin' 'store get Levels' 'store has SavedReward' \
  'advance 3' 'query Screens/FinishScreen/Box/Elapsed2/Value' 'quit' | run)
echo "$out"
kept=$(value SavedReward <<<"$out")
[ "$kept" = "$first" ] || { echo "reward changed across a restart: $first -> $kept"; exit 1; }
grep -q '"hasTriggered":true' <<<"$out"
[ "$(value coin <<<"$out")" = $((100 + first)) ]
[ "$(value Levels <<<"$out")" = 2 ]
grep -q '"has":false,"key":"SavedReward"' <<<"$out"
grep -q "\"text\":\"$first\"" <<<"$out"   # the finish screen counted up to the reward

# Mission 3 (a checkpoint run, its finish open from the start) won the same way; its
# next-mission button loads mission 4.
out=$(printf '%s\n' 'store set Levels int 3' 'load Oyun' 'advance 11' 'place Cars/test/PoliceCar1 facing Levels/Level3/Finish 0' \
  'advance 3' 'click Screens/FinishScreen/Box/NextMission' 'wait field Manager elapsedTime 0 10' \
  'step 2' 'query Canvas1/MissionText' 'store get Levels' 'store has SavedReward' 'quit' | run)
grep -q '"text":"MISSION 4"' <<<"$out" || { echo "$out"; exit 1; }
echo "mission win: passed (reward $first)"
