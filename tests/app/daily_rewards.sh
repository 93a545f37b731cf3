#!/usr/bin/env bash
# The daily rewards and the free-coin tasks played as a player does, headless on the fake
# device: open the calendar from its side button, claim day 1 by finger, see the countdown,
# move the device's clock a day on and claim day 2 with Enter; open the free coins with F,
# do the first task by finger, see its page recorded and the balance rise two seconds
# later; the side buttons go under the loading screen when a mode starts. Then a second
# start on the same save: the tasks stay done and unpaid again, and the calendar, its clock
# back at the headless start, counts down the whole wait.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "daily rewards: $*"; exit 1; }
run() { "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet; }
# The text of the first answer to `query PATH` (by the order of the queries: $2 = 1, 2 ...).
text_of() { grep "\"cmd\":\"query\"" <<<"$out" | sed -n "${2}p" | grep -o '"text":"[^"]*"' | head -1 | cut -d'"' -f4; }
coin_reads() { grep '"key":"coin"' <<<"$out" | grep -o '"value":[0-9-]*' | cut -d: -f2 | tr '\n' ' '; }

daily=GarageCanvas/DailyReward/Panel
free=GarageCanvas/FreeCoins/Panel
out=$(printf '%s\n' 'wait scene Garage 20' 'step 3' \
  'screen GarageSideButtons' \
  'click GarageSideButtons/DailyRewardButton' 'step 2' \
  "query $daily/Window/Countdown" \
  "click $daily/Window/Day1" 'store get coin' \
  "click $daily/RewardPopup/Window/Ok" 'step 60' \
  "query $daily/Window/Countdown" \
  'device clock advance 86400' 'step 2' \
  "query $daily/Window/Countdown" \
  'key down Return' 'step 1' 'key up Return' 'step 1' 'store get coin' \
  'key down Return' 'step 1' 'key up Return' 'step 1' \
  'key down Escape' 'step 1' 'key up Escape' 'step 1' \
  "wait inactive $daily 5" \
  'key down F' 'step 1' 'key up F' 'step 1' \
  "wait active $free 5" \
  "click $free/Window/Task1/Button" 'store get coin' 'device links' \
  'query GarageCanvas/Balance/coinText' \
  'advance 2.2' \
  'query GarageCanvas/Balance/coinText' \
  "screen $free/Window/Task1" \
  "click $free/Window/Close" "wait inactive $free 5" \
  'click GarageCanvas/FreeDrive' 'step 5' \
  'screen GarageSideButtons' \
  'wait scene Oyun 30' 'quit' | run) ||
  { echo "$out" | grep '"ok":false'; fail "a command failed"; }

sides=$(grep '"cmd":"screen"' <<<"$out" | sed -n 1p)
grep -q '"caption":"DAILY REWARDS' <<<"$sides" || fail "no DAILY REWARDS button seen: $sides"
grep -q '"caption":"GET FREE COINS' <<<"$sides" || fail "no GET FREE COINS button seen: $sides"
[ "$(text_of query 1)" = "Rewards Ready!" ] || fail "day 1 not ready: $(text_of query 1)"
[[ "$(text_of query 2)" == 23:59:5* ]] || fail "the countdown after a claim reads $(text_of query 2)"
[ "$(text_of query 3)" = "Rewards Ready!" ] || fail "a day later: $(text_of query 3)"
[ "$(coin_reads)" = "100 250 20250 " ] || fail "the balance went $(coin_reads)"
links=$(grep '"cmd":"device"' <<<"$out" | grep '"links":\[')
grep -q '"accepted":true,"url":"https://patrolcity.example.org/store/rate"' <<<"$links" ||
  fail "the rating page was not opened: $links"
[ "$(text_of query 4)" = "250" ] || fail "the balance showed the task's coins before the player was back: $(text_of query 4)"
[ "$(text_of query 5)" = "20,250" ] || fail "the balance two seconds on: $(text_of query 5)"
grep '"cmd":"screen"' <<<"$out" | sed -n 2p | grep -q '"caption":"DONE"' || fail "task 1 does not show DONE"
loading=$(grep '"cmd":"screen"' <<<"$out" | sed -n 3p)
if grep -q 'DailyRewardButton' <<<"$loading"; then fail "the side buttons show over the loading screen: $loading"; fi

# A second start on the same save.
out=$(printf '%s\n' 'wait scene Garage 20' 'step 3' \
  'key down F' 'step 1' 'key up F' 'step 1' "wait active $free 5" \
  "query $free/Window/Task1/Button" \
  'key down 1' 'step 1' 'key up 1' 'step 1' 'store get coin' 'device links' \
  'key down Escape' 'step 1' 'key up Escape' 'step 1' \
  'key down G' 'step 1' 'key up G' 'step 1' "wait active $daily 5" \
  "query $daily/Window/Countdown" "query $daily/Window/Day3" 'quit' | run) ||
  { echo "$out" | grep '"ok":false'; fail "a command failed after the restart"; }
grep '"cmd":"query"' <<<"$out" | sed -n 1p | grep -q '"interactable":false' || fail "task 1 can be pressed again"
[ "$(coin_reads)" = "20250 " ] || fail "after the restart the balance is $(coin_reads)"
grep '"cmd":"device"' <<<"$out" | grep -q '"links":\[\]' || fail "a done task opened its page again"
# The headless clock starts again at its fixed time, a day before the claim of day 2: the
# countdown shows all of the hours left.
[[ "$(text_of query 2)" == 4[78]:* ]] || fail "the countdown after the restart reads $(text_of query 2)"
grep '"cmd":"query"' <<<"$out" | sed -n 3p | grep -q '"interactable":false' || fail "day 3 can be claimed early"
echo "daily rewards: passed"
