#!/usr/bin/env bash
# `cmake --install` into a temporary prefix lays out a Linux game (binary in bin/, content
# in share/patrolcity/, the desktop entry and the icons), and the installed binary plays a
# headless session from its own content, with no source tree to lean on. Without its
# content it says so and stops.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/patrolcity share/patrolcity/cars/cars.json share/patrolcity/city/city.json \
         share/patrolcity/sounds/crash.ogg share/patrolcity/credits.json share/patrolcity/CREDITS.md \
         share/patrolcity/fonts/fonts.json share/patrolcity/LICENSE share/applications/patrolcity.desktop \
         share/icons/hicolor/16x16/apps/patrolcity.png share/icons/hicolor/256x256/apps/patrolcity.png; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The city's navigation meshes, made by the build, are installed beside the content.
ls "$prefix"/share/patrolcity/navmesh/navmesh-*.bin >/dev/null || { echo "not installed: the navigation meshes"; exit 1; }
grep -q '^Exec=patrolcity$' "$prefix/share/applications/patrolcity.desktop"
grep -q '^Icon=patrolcity$' "$prefix/share/applications/patrolcity.desktop"

bin="$prefix/bin/patrolcity"
"$bin" --version | grep -qx 'patrolcity [0-9]*\.[0-9]*\.[0-9]*'
# Moved elsewhere, the installed game still finds its content beside itself.
mv "$prefix" "$prefix.moved"
prefix="$prefix.moved"
trap 'rm -rf "$prefix"' EXIT
bin="$prefix/bin/patrolcity"
data="$prefix/run"
out=$(printf '%s\n' 'wait scene Garage 20' 'query GarageCanvas/CarName' 'click GarageCanvas/Credits' \
        'query GarageCanvas/CreditsPanel/Window/List' 'quit' |
      env -u PATROLCITY_CONTENT_DIR "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$data" --script - --quiet)
echo "$out"
grep -q "Content: $prefix/share/patrolcity (installed)" "$data/patrolcity.log"
! grep -q '"text":"Car 1"' <<<"$out"                 # the cars came from the installed content
grep -q 'Janis Lukss' <<<"$out"                       # and the credits too
[ -f "$data/save.db" ] && [ -f "$data/patrolcity.log" ]

# The city's first start on a fresh data directory reads the installed navigation mesh and
# builds none.
fresh="$prefix/fresh"
printf '%s\n' 'load Oyun' 'step 2' 'quit' |
  env -u PATROLCITY_CONTENT_DIR "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$fresh" --script - --quiet >/dev/null
grep -q "Navigation mesh loaded from $prefix/share/patrolcity/navmesh/navmesh-" "$fresh/patrolcity.log"
! grep -q "Navigation mesh built" "$fresh/patrolcity.log"

# Content missing: a clear error naming the file, exit code 2, nothing started.
rm "$prefix/share/patrolcity/city/city.json"
set +e
err=$(env -u PATROLCITY_CONTENT_DIR "$bin" --headless --frames 1 --data-dir "$data" --quiet 2>&1)
rc=$?
set -e
echo "$err"
[ "$rc" = 2 ]
grep -q "city/city.json is missing or cannot be read" <<<"$err"
echo "install and installed run: passed"
