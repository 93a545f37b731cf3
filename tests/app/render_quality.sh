#!/usr/bin/env bash
# The render quality on the settings panel, played by keys and a controller headless (the
# off-screen renderer is the software rasteriser, so the automatic pick is no multisampling
# at full scale):
#   1. the garage's first frame is drawn; O opens the settings, which show Off and 100 %;
#      M gives 2x, Down three times 70 %, the pad's right shoulder 4x and its up 80 %; the
#      save holds 4 and 80 at once; a screenshot still has the screen's size.
#   2. the next run draws at the stored choice; FREE DRIVE, and on the pause screen
#      SETTINGS shows 4x and 80 %; a screenshot of the city at that quality.
# With SHOTS_DIR set, the screenshots are kept there.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
shots=${SHOTS_DIR:-$dir/shots}
mkdir -p "$shots"
press() { printf '%s\n' "key down $1" 'step 1' "key up $1" 'step 2'; }
pad() { printf '%s\n' "pad down $1" 'step 1' "pad up $1" 'step 2'; }
run() { "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir/data" --script - --quiet; }
labels() {
  printf '%s\n' "query $1/SettingsPanel/Window/Multisampling/Value/Text" \
    "query $1/SettingsPanel/Window/RenderScale/Value/Text"
}

first() {
  printf '%s\n' 'wait scene Garage 20' 'advance 0.5' "screenshot $shots/garage.png"
  press O
  labels GarageCanvas
  press M
  press Down
  press Down
  press Down
  labels GarageCanvas
  pad rightshoulder
  pad dpup
  labels GarageCanvas
  printf '%s\n' 'query GarageCanvas/Settings' 'store get RenderSamples' 'store get RenderScale' \
    'store status' "screenshot $shots/garage-settings.png" 'quit'
}

second() {
  printf '%s\n' 'wait scene Garage 20' 'advance 0.5' "screenshot $shots/garage-kept.png" \
    'query GarageCanvas/Settings' 'click GarageCanvas/FreeDrive' 'wait scene Oyun 30' \
    'advance 11'
  press Return  # the fly-in
  printf '%s\n' 'advance 1' "screenshot $shots/oyun.png"
  press Escape
  printf '%s\n' 'click Screens/PauseScreen/Box/Settings' 'step 2'
  labels Screens
  printf '%s\n' "screenshot $shots/oyun-settings.png" 'quit'
}

fail() { echo "render quality: $1"; exit 1; }
out1=$(first | run) || true
out2=$(second | run) || true
for out in "$out1" "$out2"; do
  failed=$(grep '"ok":false' <<<"$out" || true)
  [ -z "$failed" ] || fail "$(echo "$failed" | cut -c1-300)"
done
text() { jq -r "select(.cmd==\"query\" and .path==\"$2\") | .text" <<<"$1" | sed -n "${3}p"; }
samples=GarageCanvas/SettingsPanel/Window/Multisampling/Value/Text
scale=GarageCanvas/SettingsPanel/Window/RenderScale/Value/Text
[ "$(text "$out1" $samples 1) $(text "$out1" $scale 1)" = "Off 100 %" ] ||
  fail "the software renderer's pick is not shown: $(text "$out1" $samples 1) $(text "$out1" $scale 1)"
[ "$(text "$out1" $samples 2) $(text "$out1" $scale 2)" = "2x 70 %" ] ||
  fail "M and Down: $(text "$out1" $samples 2) $(text "$out1" $scale 2)"
[ "$(text "$out1" $samples 3) $(text "$out1" $scale 3)" = "4x 80 %" ] ||
  fail "the pad: $(text "$out1" $samples 3) $(text "$out1" $scale 3)"
grep -q '"key":"RenderSamples","ok":true,"value":4' <<<"$out1" || fail "RenderSamples not stored"
grep -q '"key":"RenderScale","ok":true,"value":80' <<<"$out1" || fail "RenderScale not stored"
grep '"cmd":"store"' <<<"$out1" | grep -q '"unsaved":false' || fail "the choice was not saved at once"
settings() { jq -c "select(.cmd==\"query\" and .path==\"GarageCanvas/Settings\") | .components[] | select(.type==\"SettingsManager\") | [.msaaSamples, .renderScale]" <<<"$1"; }
[ "$(settings "$out1")" = "[4,80]" ] || fail "the renderer draws at $(settings "$out1")"
[ "$(settings "$out2")" = "[4,80]" ] || fail "the next run draws at $(settings "$out2")"
[ "$(text "$out2" Screens/SettingsPanel/Window/Multisampling/Value/Text 1)" = "4x" ] ||
  fail "the pause screen's settings show another multisampling"
[ "$(text "$out2" Screens/SettingsPanel/Window/RenderScale/Value/Text 1)" = "80 %" ] ||
  fail "the pause screen's settings show another render scale"
size() { python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' "$1"; }
for shot in garage garage-settings oyun oyun-settings; do
  [ "$(size "$shots/$shot.png")" = "1920 1080" ] || fail "$shot.png is $(size "$shots/$shot.png")"
done
echo "render quality: passed"
