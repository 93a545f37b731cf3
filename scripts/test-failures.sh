#!/usr/bin/env bash
# Prints why the failed tests of the last ctest run failed: for each of them (the first 20),
# its gtest failure lines and the log lines around them, so that a CI log that keeps only
# its end still says what went wrong.
#   scripts/test-failures.sh BUILD_DIR
set -euo pipefail
dir="${1:?usage: test-failures.sh BUILD_DIR}/Testing/Temporary"
[ -s "$dir/LastTestsFailed.log" ] || exit 0
awk -v failed="$dir/LastTestsFailed.log" '
  BEGIN {
    while ((getline line < failed) > 0) {
      sub(/^[0-9]+:/, "", line)
      want[line] = 1
    }
  }
  / Testing: / {
    name = $0
    sub(/^[0-9]+\/[0-9]+ Testing: /, "", name)
    take = (name in want) && shown < 20
    if (take) { shown++; printed = 0; print "---- " name }
    next
  }
  /^<end of output>/ { take = 0; next }
  take && printed < 14 && /Failure|error|Error|FAILED|Expected|Which is|Value of|Actual|actual|what\(\)|Sanitizer|Timeout|terminate|\[(warning|error)\]| GL: / {
    print "  " $0
    printed++
  }
' "$dir/LastTest.log"
