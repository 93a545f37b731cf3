#!/usr/bin/env bash
# A new player's first session, headless, through the garage: an arrest in open world, a
# numbered mission and a parking mission won, the coins spent on a second car, and all of
# it found again after the game is started anew.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
value() { grep "\"key\":\"$1\"" | grep -o '"value":-\?[0-9]*' | tail -1 | cut -d: -f2; }
car=Cars/test/PoliceCar1

session() {
  # The intro, then the garage; the first run starts with no coins.
  printf '%s\n' 'wait scene Garage 10' 'advance 0.5' 'store get coin'
  # Open world: a call, accepted, the suspect rammed.
  printf '%s\n' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 20' \
    'wait active DispatchCanvas/CallPrompt 60' 'click DispatchCanvas/CallPrompt/Accept' \
    'wait active @KarakterHareket|@AICarController 5' 'call Manager DurumDegistirGenel' 'step 2'
  # (60 tries: a fleeing car runs from the patrol car as it sets off, and some miss it.)
  for _ in $(seq 60); do
    printf '%s\n' "place $car facing @KarakterHareket|@AICarController 7 ahead" 'key down Up' 'advance 0.6' 'key up Up'
  done
  printf '%s\n' 'advance 9' 'store get coin' 'call Manager Pause' 'click Screens/PauseScreen/Box/Garage' \
    'wait scene Garage 20' 'advance 0.5'
  # A numbered mission: to the finish after the fly-in; back to the garage from the finish screen.
  printf '%s\n' 'click GarageCanvas/Missions' 'wait scene Oyun 20' 'advance 11' 'call Manager DurumDegistirGenel' \
    "place $car facing Levels/Level1/Finish 0" 'advance 3' 'store get Levels' 'store get coin' \
    'click Screens/FinishScreen/Box/Garage' 'wait scene Garage 20' 'advance 0.5'
  # A parking mission: into the free bay, at rest.
  printf '%s\n' 'click GarageCanvas/Parking' 'wait scene Oyun 20' 'advance 11' \
    "place $car facing ParkCity/FreeBay 0" 'advance 4' 'store get LevelsPark' 'store get coin' \
    'click Screens/FinishScreen/Box/Garage' 'wait scene Garage 20' 'advance 0.5'
  # The second car: on show with Next, bought.
  printf '%s\n' 'click GarageCanvas/Next' 'query Showroom' 'click GarageCanvas/BuyButton' 'step 2' \
    'store get car1' 'store get whichCar' 'store get coin' 'quit'
}
out=$(session | "$bin" --headless --seed 3 --frame-time 0.02 --data-dir "$dir" --script - --quiet) || true
# Rams left over after the arrest find no suspect; every other command must succeed.
failed=$(grep '"ok":false' <<<"$out" | grep -v "no active object at '@KarakterHareket|@AICarController'" || true)
[ -z "$failed" ] || { echo "$failed" | cut -c1-300; exit 1; }
coins=$(grep '"key":"coin"' <<<"$out" | grep -o '"value":[0-9]*' | cut -d: -f2 | tr '\n' ' ')
echo "coin after each step: $coins"
read -r start arrest mission parked bought <<<"$coins"
[ "$start" = 0 ]
[ "$arrest" -ge 500 ] && [ "$arrest" -le 1400 ] || { echo "arrest paid $arrest"; exit 1; }
[ "$mission" -gt "$arrest" ] && [ "$parked" -gt "$mission" ] || { echo "a mission paid nothing"; exit 1; }
[ "$(value Levels <<<"$out")" = 2 ] && [ "$(value LevelsPark <<<"$out")" = 2 ]
[ "$(value car1 <<<"$out")" = 1 ] && [ "$(value whichCar <<<"$out")" = 1 ]
[ "$bought" = $((parked - 1500)) ] || { echo "the car cost $((parked - bought))"; exit 1; }

# Started anew: the coins, the progress and the car are there; the garage shows the car bought.
again=$(printf '%s\n' 'wait scene Garage 10' 'advance 0.5' 'store get coin' 'store get Levels' 'store get LevelsPark' 'query Showroom' \
  'quit' | "$bin" --headless --data-dir "$dir" --script - --quiet || true)
[ "$(value coin <<<"$again")" = "$bought" ]
grep -q '"index":1' <<<"$again" && grep -q '"owned":true' <<<"$again"
echo "three modes: passed"
