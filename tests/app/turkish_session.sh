#!/usr/bin/env bash
# A first run on a Turkish device, headless, on a desktop screen (1920 x 1080) and a phone's
# (2340 x 1080): the garage with the officer's name panel, then without it, and its upgrades
# panel; a numbered mission's driving screen, its pause screen and its finish screen (the
# patrol car set down at the finish, as the mission sessions do); the free drive's screen on
# foot. At each step every label the player sees is read with `screen`, and the run fails
# when one still shows a text of the English catalogue that its Turkish differs from (names,
# numbers, "FPS", "INSTAGRAM" are the same in both). Usage: turkish_session.sh GAME DATA
# [SHOTS_DIR]; with SHOTS_DIR, the screenshots of each step on both screens are kept there.
set -euo pipefail
bin=$1
data=$2
shots=${3:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
car=Cars/test/PoliceCar1
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }
look() {
  printf '%s\n' 'screen'
  [ -z "$shots" ] || printf '%s\n' "screenshot $shots/$1-$width.png"
}

session() {
  printf '%s\n' 'wait scene Garage 20' 'advance 0.5'
  look garage-name
  printf '%s\n' 'click OfficerCanvas/NamePanel/Close' 'step 2'
  look garage
  printf '%s\n' 'click GarageCanvas/Upgrades' 'step 3'
  look upgrades
  printf '%s\n' 'click GarageCanvas/StatsPanel/Window/Close' 'step 2' \
    'click GarageCanvas/Missions' 'wait scene Oyun 30' 'advance 11' 'call Manager DurumDegistirGenel' \
    'key down Up' 'advance 1.5' 'key up Up'
  look mission-hud
  press Escape
  look pause
  press Escape
  printf '%s\n' "place $car facing Levels/Level1/Finish 0" 'advance 3'
  look finish
  printf '%s\n' 'click Screens/FinishScreen/Box/Garage' 'wait scene Garage 20' 'advance 0.5' \
    'click GarageCanvas/FreeDrive' 'wait scene Oyun 30' 'advance 11'
  look free-drive
  printf '%s\n' 'quit'
}

# The English texts a Turkish screen must not show: every catalogue text whose Turkish differs,
# the messages' "{}" standing for any number.
check() {
  python3 - "$data/lang/en.json" "$data/lang/tr.json" "$1" <<'EOF'
import json, re, sys
en, tr = (json.load(open(f, encoding="utf-8")) for f in sys.argv[1:3])
english = [v for scene, texts in en.items() for k, v in texts.items() if tr.get(scene, {}).get(k) != v]
patterns = [re.compile("^" + re.escape(t).replace(r"\{\}", "-?[0-9]+") + "$") for t in english]
screens, left, labels = 0, [], 0
for line in open(sys.argv[3], encoding="utf-8"):
    if not line.startswith("{"):
        continue
    reply = json.loads(line)
    if not reply.get("ok"):
        sys.exit("a command failed: " + line[:300])
    if reply.get("cmd") != "screen":
        continue
    screens += 1
    for w in reply["widgets"]:
        text = w.get("text")
        if text is None:
            continue
        labels += 1
        for part in [text] + text.split("   "):
            if any(p.match(part) for p in patterns):
                left.append(f"{w['path']}: {text!r}")
                break
if screens != 7:
    sys.exit(f"{screens} screens read, 7 expected")
if left:
    sys.exit("labels still in English:\n  " + "\n  ".join(sorted(set(left))))
print(f"{labels} labels on {screens} screens, none in English")
EOF
}

for size in "1920 1080" "2340 1080"; do
  read -r width height <<<"$size"
  rm -rf "$dir/data"
  session | PATROLCITY_FAKE_LANGUAGE=tr "$bin" --headless --seed 1 --frame-time 0.02 \
    --width "$width" --height "$height" --data-dir "$dir/data" --script - --quiet >"$dir/out"
  result=$(check "$dir/out")  # a failed check ends the run here
  echo "${width}x${height}: $result"
done
