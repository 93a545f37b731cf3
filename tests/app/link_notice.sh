#!/usr/bin/env bash
# A link button whose link is not set up says so on screen: the garage's RATE US with an
# empty store-page link shows the notice, which goes away by itself.
set -euo pipefail
bin=$1
source_data=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$source_data" "$dir/content"
printf '{"storePage": "", "privacyPolicy": "https://patrolcity.example.org/privacy"}\n' >"$dir/content/settings/links.json"
out=$(printf '%s\n' 'wait scene Garage 20' 'click GarageCanvas/RateGame' 'query NoticeCanvas/Notice/Text' \
        'advance 5' 'query NoticeCanvas/Notice' 'quit' |
      PATROLCITY_CONTENT_DIR="$dir/content" "$bin" --headless --seed 1 --frame-time 0.02 --data-dir "$dir/run" --script - --quiet)
echo "$out"
grep -q '"text":"This link is not set up in this copy of the game."' <<<"$out"
[ "$(grep -c '"activeInHierarchy":true' <<<"$out")" = 1 ]   # shown, then gone
grep -q "settings/links.json has no 'storePage' link" "$dir/run/patrolcity.log"
echo "link notice: passed"
