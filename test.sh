#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through ctest.
#   ./test.sh          developer build (warnings are errors)
#   ./test.sh --asan   the same suite under AddressSanitizer and UndefinedBehaviorSanitizer
# Rendering tests need a display: without one, this starts a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
preset=dev
[ "${1:-}" = "--asan" ] && preset=asan
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
run=(ctest --preset "$preset" -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}")
fi
rc=0
"${run[@]}" || rc=$?
if [ "$rc" -ne 0 ]; then
  # The reasons last, where a log that keeps only its end still shows them.
  echo "==== why the failed tests failed"
  scripts/test-failures.sh "build/$preset" || true
fi
exit "$rc"
