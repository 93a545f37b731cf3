#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Options go to the game
# (./play.sh --help lists them).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target patrolcity
exec build/release/app/patrolcity "$@"
