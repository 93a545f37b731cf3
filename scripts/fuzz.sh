#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one from its seed corpus in fuzz/corpus/.
#   scripts/fuzz.sh                 every target for 15 s (what CI runs)
#   scripts/fuzz.sh -t 3600         every target for an hour
#   scripts/fuzz.sh -t 14400 -j 4   four hours each, four targets at a time
#   scripts/fuzz.sh -t 600 fuzz_cars fuzz_png   only those
# The seeds in the tree are never changed: each run works on a copy in build/fuzz/corpus/
# (kept between runs, so a long run goes on from what earlier ones found). A crash stops
# that target, leaves the input in build/fuzz/findings/<target>/ and makes the script fail.
# At the end one line per target gives its executions and corpus size.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=15
jobs=1
while getopts "t:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-t seconds-per-target] [-j parallel] [target ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(cd build/fuzz/fuzz && ls fuzz_* | grep -v '\.' | sort)
fi

run_one() {
  local t=$1 seconds=$2
  local name=${t#fuzz_}
  local work=build/fuzz/corpus/$name findings=build/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  local log=build/fuzz/$t.log
  # -rss_limit_mb: well above the largest image (256 MiB) a valid input may make.
  if build/fuzz/fuzz/"$t" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
    local execs
    execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "$t: ok, ${execs:-?} executions in ${seconds} s, corpus $(ls "$work" | wc -l) inputs"
  else
    echo "$t: FAILED, see $log and $findings/"
    tail -40 "$log"
    return 1
  fi
}
export -f run_one

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c "run_one {} $seconds" || status=1
exit $status
