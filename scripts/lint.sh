#!/usr/bin/env bash
# Checks the C++ sources: clang-format (the style in .clang-format) on every source file of
# the tree, and clang-tidy (the checks in .clang-tidy) on every translation unit of the dev
# build. Exits non-zero when either finds something.
#   scripts/lint.sh                 check both
#   scripts/lint.sh --fix           apply the formatting to the whole tree, then run tidy
#   scripts/lint.sh --format-only   only the formatting check (no build needed)
#   scripts/lint.sh --tidy-only     only clang-tidy
#   scripts/lint.sh --with-tests    tidy the test suite's translation units too
#   scripts/lint.sh -j N            N files at a time (default: the number of CPUs)
#   scripts/lint.sh [options] -- FILE...   only these files (paths from the tree's root)
# Sources are the tracked .cpp/.hpp/.h files outside build/ and deps/. Tidy reads
# build/dev/compile_commands.json: configure the dev preset first (test.sh does). Without
# --with-tests it checks the game's translation units (app, bench, engine, game, runtime,
# scenes) and the headers they include: about 11 minutes of CPU time where the whole suite
# with its tests takes 24, which CI's time budget does not have.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

fix=0 format=1 tidy=1 tests=0 jobs=$(nproc) files=() named=()
while [ $# -gt 0 ]; do
  case "$1" in
    --fix) fix=1 ;;
    --format-only) tidy=0 ;;
    --tidy-only) format=0 ;;
    --with-tests) tests=1 ;;
    -j) jobs=$2; shift ;;
    --) shift; named=("$@")
        # Only C++ sources are formatted: clang-format would take a script for C++.
        for f in "$@"; do case "$f" in *.cpp|*.hpp|*.h) files+=("$f") ;; esac; done
        [ ${#files[@]} -gt 0 ] || { echo "lint: none of the named files is C++"; exit 0; }
        break ;;
    *) echo "lint: unknown option '$1' (see the head of $0)" >&2; exit 2 ;;
  esac
  shift
done

clang_format=${CLANG_FORMAT:-clang-format}
clang_tidy=${CLANG_TIDY:-clang-tidy-16}
build=build/dev

if [ ${#files[@]} -eq 0 ]; then
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.hpp' '*.h' | grep -vE '^(build|deps)/')
  else
    mapfile -t files < <(find app bench engine fuzz game runtime scenes tests \
                           -name '*.cpp' -o -name '*.hpp' -o -name '*.h' | sort)
  fi
fi

status=0
if [ "$format" = 1 ]; then
  command -v "$clang_format" >/dev/null || { echo "lint: $clang_format is not installed" >&2; exit 2; }
  if [ "$fix" = 1 ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -P "$jobs" -n 16 "$clang_format" -i
    echo "lint: formatted ${#files[@]} files"
  else
    # One short line per unformatted file: lines that short are written whole even from
    # parallel jobs (clang-format's own multi-line reports interleave and lose files).
    bad=$(printf '%s\0' "${files[@]}" |
      xargs -0 -P "$jobs" -n 16 sh -c 'for f; do "$0" --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' \
        "$clang_format" | sort -u || true)
    if [ -n "$bad" ]; then
      n=$(printf '%s\n' "$bad" | wc -l)
      echo "lint: $n of ${#files[@]} files are not formatted (scripts/lint.sh --fix formats them):"
      printf '  %s\n' $bad | head -n 40
      [ "$n" -gt 40 ] && echo "  ..."
      status=1
    else
      echo "lint: all ${#files[@]} files are formatted"
    fi
  fi
fi

if [ "$tidy" = 1 ]; then
  command -v "$clang_tidy" >/dev/null || { echo "lint: $clang_tidy is not installed" >&2; exit 2; }
  [ -f "$build/compile_commands.json" ] || {
    echo "lint: no $build/compile_commands.json; run: cmake --preset dev" >&2; exit 2; }
  # The translation units of the build that are ours (no generated files), limited to the
  # given files when some were named.
  mapfile -t units < <(python3 - "$root" "$build/compile_commands.json" "$tests" "${named[@]}" <<'PY'
import json, os, sys
root, db, tests, named = sys.argv[1], sys.argv[2], sys.argv[3] == "1", set(sys.argv[4:])
seen = set()
for entry in json.load(open(db)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith(("build/", "deps/", "..")) or rel in seen: continue
    if named and rel not in named: continue
    if not named and not tests and rel.startswith(("tests/", "fuzz/")): continue
    seen.add(rel)
    print(rel)
PY
  )
  if [ ${#units[@]} -eq 0 ]; then
    echo "lint: no translation units to tidy"
  else
    out=$(mktemp)
    # -Wno-unknown-attributes: GCC's own attributes (gnu::no_sanitize_undefined) are
    # unknown to clang; the build is GCC's.
    if ! printf '%s\0' "${units[@]}" |
        xargs -0 -P "$jobs" -n 4 "$clang_tidy" -p "$build" --quiet \
          --extra-arg=-Wno-unknown-attributes >"$out" 2>&1; then
      grep -E '(warning|error):' "$out" | sort -u | head -n 60
      echo "lint: clang-tidy found problems in ${#units[@]} translation units (above)"
      status=1
    else
      echo "lint: clang-tidy passed on ${#units[@]} translation units"
    fi
    rm -f "$out"
  fi
fi
exit "$status"
