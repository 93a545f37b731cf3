#!/usr/bin/env bash
# A new player's first two runs with the settings, the consent form and no network, played
# by clicks and keys on a device whose privacy rules ask for consent:
#   1. the garage opens with the consent form over it (nothing behind it takes a click);
#      AGREE starts the advertising service; O opens the settings, Left and - turn the
#      volume down to 0.6, PRIVACY OPTIONS shows the answer, BACK keeps it, Escape closes.
#   2. the next run keeps the answer and the volume; the network goes, the warning shows
#      within 5 s, OK puts it away, FREE DRIVE plays on offline: the officer walks with the
#      warning on screen, OK puts it away; on the pause screen SETTINGS shows the same
#      volume; Escape goes back to the pause screen, then to play.
# With SHOTS_DIR set, screenshots of each step are written there.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shots=${SHOTS_DIR:-}
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }
shot() { [ -z "$shots" ] || printf '%s\n' "screenshot $shots/$1.png"; }
run() {
  PATROLCITY_FAKE_CONSENT=required "$bin" --headless --seed 1 --frame-time 0.02 \
    --data-dir "$dir/data" --script - --quiet "$@"
}

first() {
  printf '%s\n' 'wait scene Garage 20' 'advance 0.5' 'query GarageCanvas/ConsentPanel'
  shot consent-form
  printf '%s\n' 'click GarageCanvas/FreeDrive' 'step 5' 'store get StartGO' 'device ads'
  printf '%s\n' 'click GarageCanvas/ConsentPanel/Window/Agree' 'step 2' 'device ads' \
    'store get ConsentAnswer'
  press O
  printf '%s\n' 'query GarageCanvas/SettingsPanel'
  press Left
  press Left
  press Left
  printf '%s\n' 'click GarageCanvas/SettingsPanel/Window/Sound/Down' 'step 2'
  shot settings
  printf '%s\n' 'store get GameVolume float' \
    'click GarageCanvas/SettingsPanel/Window/PrivacyOptions' 'step 2' \
    'query GarageCanvas/ConsentPanel/Window/Title'
  shot privacy-options
  printf '%s\n' 'click GarageCanvas/ConsentPanel/Window/Back' 'step 2' \
    'query GarageCanvas/SettingsPanel/Window/PrivacyOptions'
  press Escape
  printf '%s\n' 'query GarageCanvas/SettingsPanel' 'quit'
}

second() {
  printf '%s\n' 'wait scene Garage 20' 'advance 0.5' 'query GarageCanvas/ConsentPanel' \
    'query GarageCanvas/Settings' 'device network off' 'advance 5' \
    'query GarageConnectivity/Connectivity/Warning'
  shot offline-garage
  printf '%s\n' 'click GarageConnectivity/Connectivity/Warning/Ok' 'step 2' \
    'query GarageConnectivity/Connectivity/Warning' \
    'click GarageCanvas/FreeDrive' 'wait scene Oyun 30' 'advance 11' \
    'query ConnectivityCanvas/Connectivity/Warning'
  shot offline-oyun
  printf '%s\n' 'query Karakter' 'key down Up' 'advance 2' 'key up Up' 'query Karakter' \
    'query ConnectivityCanvas/Connectivity/Warning' \
    'click ConnectivityCanvas/Connectivity/Warning/Ok' 'step 2' \
    'query ConnectivityCanvas/Connectivity/Warning'
  press Escape
  shot pause-screen
  printf '%s\n' 'click Screens/PauseScreen/Box/Settings' 'step 2' 'query Screens/SettingsPanel' \
    'query Screens/SettingsPanel/Window/Sound/Volume'
  shot pause-settings
  press Escape
  printf '%s\n' 'query Screens/PauseScreen'
  press Escape
  printf '%s\n' 'time' 'quit'
}

out1=$(first | run) || true
out2=$(second | run) || true
fail() { echo "$1"; exit 1; }
for out in "$out1" "$out2"; do
  failed=$(grep '"ok":false' <<<"$out" || true)
  [ -z "$failed" ] || { echo "$failed" | cut -c1-300; exit 1; }
done
q() { grep "\"path\":\"$2\"" <<<"$1" | sed -n "${3:-1}p"; }

q "$out1" GarageCanvas/ConsentPanel | grep -q '"active":true' || fail "no consent form at the first run"
grep -q '"key":"StartGO","ok":true,"value":0' <<<"$out1" || fail "a mode started behind the consent form"
ads=$(grep -o '"adStarts":[0-9]*' <<<"$out1" | cut -d: -f2 | tr '\n' ' ')
[ "$ads" = "0 1 " ] || fail "advertising starts before / after AGREE: $ads"
grep -q '"key":"ConsentAnswer","ok":true,"value":1' <<<"$out1" || fail "the answer was not stored"
q "$out1" GarageCanvas/SettingsPanel 1 | grep -q '"active":true' || fail "O did not open the settings"
grep -q '"key":"GameVolume","ok":true,"value":0.6' <<<"$out1" || fail "the volume is not 0.6"
q "$out1" GarageCanvas/ConsentPanel/Window/Title | grep -q '"text":"PRIVACY OPTIONS"' ||
  fail "PRIVACY OPTIONS did not show the privacy options"
q "$out1" GarageCanvas/SettingsPanel/Window/PrivacyOptions | grep -q '"interactable":true' ||
  fail "the privacy-options button is not usable after its form closed"
q "$out1" GarageCanvas/SettingsPanel 2 | grep -q '"active":false' || fail "Escape did not close the settings"

q "$out2" GarageCanvas/ConsentPanel | grep -q '"active":false' || fail "asked for consent again"
q "$out2" GarageCanvas/Settings | grep -q '"masterVolume":0.6' || fail "the volume was not kept"
q "$out2" GarageConnectivity/Connectivity/Warning 1 | grep -q '"active":true' ||
  fail "no warning 5 s after the network went"
q "$out2" GarageConnectivity/Connectivity/Warning 2 | grep -q '"active":false' || fail "OK kept the warning"
q "$out2" ConnectivityCanvas/Connectivity/Warning 1 | grep -q '"active":true' ||
  fail "no warning in the gameplay scene while offline"
before=$(q "$out2" Karakter 1 | grep -o '"position":\[[^]]*\]')
after=$(q "$out2" Karakter 2 | grep -o '"position":\[[^]]*\]')
[ "$before" != "$after" ] || fail "the officer did not walk with the warning on screen"
q "$out2" ConnectivityCanvas/Connectivity/Warning 2 | grep -q '"active":true' ||
  fail "the warning went away by itself while offline"
q "$out2" ConnectivityCanvas/Connectivity/Warning 3 | grep -q '"active":false' ||
  fail "OK kept the gameplay scene's warning"
q "$out2" Screens/SettingsPanel | grep -q '"active":true' || fail "SETTINGS on the pause screen"
q "$out2" Screens/SettingsPanel/Window/Sound/Volume | grep -q '"value":0.6' ||
  fail "the pause screen's settings show another volume"
q "$out2" Screens/PauseScreen | grep -q '"active":true' || fail "Escape did not go back to the pause screen"
grep '"cmd":"time"' <<<"$out2" | grep -q '"timeScale":1.0' || fail "the game stayed paused"
echo "settings session: passed"
