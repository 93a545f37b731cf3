#!/usr/bin/env bash
# The game binary plays a short headless session from a script on standard input and
# keeps what it stored for the next run.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
out=$(printf 'advance 2.5\nquery Clock\nstore set coin int 12500\nquit\n' |
      "$bin" --headless --scene Demo --seed 1 --frame-time 0.02 --data-dir "$dir" --script - --quiet)
echo "$out"
grep -q '"ticks":2' <<<"$out"
[ -f "$dir/save.db" ] && [ -f "$dir/patrolcity.log" ]
grep -q 'Demo running: 2 s' "$dir/patrolcity.log"
again=$(printf 'store get coin\n' | "$bin" --headless --data-dir "$dir" --script - --quiet)
grep -q '"value":12500' <<<"$again"
# A failing command makes the exit code 1 but the run goes on to the end.
set +e
printf 'bogus\nstore get coin\n' | "$bin" --headless --data-dir "$dir" --script - --quiet >"$dir/out.txt"
rc=$?
set -e
[ "$rc" = 1 ] && [ "$(wc -l <"$dir/out.txt")" = 2 ]
"$bin" --headless 2>/dev/null && exit 1   # needs a script or a frame count
echo "headless demo: passed"
