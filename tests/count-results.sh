#!/usr/bin/env bash
# Adds up the cases of every test program's results (the XML files gtest writes per shard) and
# prints one line, "tests: N passed, N failed", as the last line of `make test`. The scripted
# tests (the layer checks, the runs of the real program) write no such file; ctest's own summary
# above it counts them.
#   count-results.sh RESULTS-FOLDER...
set -u
[ $# -gt 0 ] || { echo "count-results.sh: the folders of the XML results" >&2; exit 2; }
passed=0
failed=0
shopt -s nullglob
for folder in "$@"; do
  for file in "$folder"/*.xml; do
    # The first <testsuites ...> element holds the program's totals.
    totals=$(grep -m1 -o '<testsuites [^>]*>' "$file")
    tests=$(sed -n 's/.* tests="\([0-9]*\)".*/\1/p' <<<"$totals")
    failures=$(sed -n 's/.* failures="\([0-9]*\)".*/\1/p' <<<"$totals")
    errors=$(sed -n 's/.* errors="\([0-9]*\)".*/\1/p' <<<"$totals")
    disabled=$(sed -n 's/.* disabled="\([0-9]*\)".*/\1/p' <<<"$totals")
    skipped=$(sed -n 's/.* skipped="\([0-9]*\)".*/\1/p' <<<"$totals")
    bad=$((${failures:-0} + ${errors:-0}))
    passed=$((passed + ${tests:-0} - ${disabled:-0} - ${skipped:-0} - bad))
    failed=$((failed + bad))
  done
done
echo "tests: $passed passed, $failed failed"
