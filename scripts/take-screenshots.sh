#!/usr/bin/env bash
# Takes the README's screenshots with the game itself, headless (docs/screenshots/*.png).
# Scenes are staged with automation commands (a call waited for, the car placed before a
# suspect or a finish), so a shot shows the moment it names.
#   scripts/take-screenshots.sh [BINARY]   (default: build/dev/app/patrolcity)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bin=${1:-build/dev/app/patrolcity}
out=$PWD/docs/screenshots
mkdir -p "$out"
car=Cars/test/PoliceCar1
suspect='@KarakterHareket|@AICarController'

run() {  # run SEED [--width W --height H] < script
  local seed=$1; shift
  local dir; dir=$(mktemp -d)
  "$bin" --headless --seed "$seed" --frame-time 0.02 --data-dir "$dir" --quiet --script - "$@" >/dev/null || true
  rm -rf "$dir"
}

# The garage, with coins to spend.
printf '%s\n' 'wait scene Garage 10' 'step 2' 'store set coin int 12500' 'click GarageCanvas/Next' \
  'click GarageCanvas/Back' 'advance 1' "screenshot $out/garage.png" 'quit' | run 1

# Free drive: the call, then the chase at the wheel.
printf '%s\n' 'wait scene Garage 10' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 20' \
  'wait active DispatchCanvas/CallPrompt 60' 'advance 0.5' "screenshot $out/open-world-call.png" \
  'click DispatchCanvas/CallPrompt/Accept' "wait active $suspect 5" 'key down Right' 'advance 1.2' 'key up Right' 'key down Up' 'wait active Canvas1/BoardButton 5' 'key up Up' 'advance 0.3' 'key down E' 'step 1' 'key up E' 'advance 2' \
  "place $car facing $suspect 28" 'advance 0.5' 'key down Up' 'advance 1.2' "screenshot $out/open-world.png" \
  'key up Up' 'quit' | run 4

# The living city from the wheel: traffic waiting at a crossing's lights, lamps and cones.
printf '%s\n' 'wait scene Garage 10' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 20' 'advance 11' \
  'key down Right' 'advance 1.2' 'key up Right' 'key down Up' 'wait active Canvas1/BoardButton 5' 'key up Up' 'advance 0.3' 'key down E' 'step 1' 'key up E' 'advance 1' \
  "place $car facing Traffic/Cars/BotCar6 30" 'advance 1.5' "screenshot $out/city.png" 'quit' | run 1

# A numbered mission: the fly-in, then the drive, then the finish screen.
printf '%s\n' 'wait scene Garage 10' 'click GarageCanvas/Missions' 'wait scene Oyun 20' 'advance 4' \
  "screenshot $out/fly-in.png" 'key down Space' 'step 1' 'key up Space' 'advance 1' \
  'key down Right' 'advance 1.2' 'key up Right' 'key down Up' 'wait active Canvas1/BoardButton 5' 'key up Up' 'advance 0.3' 'key down E' 'step 1' 'key up E' 'advance 2' 'key down Up' 'advance 3' "screenshot $out/missions.png" 'key up Up' \
  "place $car facing Levels/Level1/Finish 0" 'advance 4' "screenshot $out/mission-complete.png" 'quit' | run 2

# Parking.
printf '%s\n' 'wait scene Garage 10' 'click GarageCanvas/Parking' 'wait scene Oyun 20' 'key down Space' 'step 1' \
  'key up Space' 'advance 2' "screenshot $out/parking.png" 'quit' | run 3

# The second level set's menu.
printf '%s\n' 'wait scene Garage 10' 'click GarageCanvas/LevelSet' 'wait scene Menu 20' 'advance 1' \
  "screenshot $out/level-set.png" 'quit' | run 5

# A phone-shaped screen: free drive at the wheel with a call on.
printf '%s\n' 'wait scene Garage 10' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 20' \
  'wait active DispatchCanvas/CallPrompt 60' 'click DispatchCanvas/CallPrompt/Accept' "wait active $suspect 5" \
  'key down Right' 'advance 1.2' 'key up Right' 'key down Up' 'wait active Canvas1/BoardButton 5' 'key up Up' 'advance 0.3' 'key down E' 'step 1' 'key up E' 'advance 2' "place $car facing $suspect 35" 'advance 1' \
  "screenshot $out/phone.png" 'quit' | run 4 --width 2340 --height 1080
ls -la "$out"
