#!/usr/bin/env bash
# Every command the player can reach, each in a run of the real program of its own: the
# program starts, the command is chosen on its window (the start screen, or the play window
# once a game is on the table), and the program quits. Each run must end with status 0 and
# without a report of the sanitizers. The commands come from the program itself
# (LARKSPIRE_PROBE=commands lists its menu items and toolbar buttons), so a new item is run
# without a change here.
# Usage: commands-quit-cleanly.sh <larkspire program> [parallel runs]
set -u
program=${1:?the program to run}
# Four runs at a time, fewer on a smaller machine.
cores=$(nproc 2>/dev/null || echo 2)
jobs=${2:-$((cores < 4 ? cores : 4))}
here=$(cd "$(dirname "$0")/.." && pwd)
isolate="$here/isolate.sh"
out=$(mktemp -d "${TMPDIR:-/tmp}/larkspire-commands.XXXXXX") || exit 1
trap 'rm -rf "$out"' EXIT

# The lines of a run's output that fail it.
sanitizer='ERROR: AddressSanitizer|runtime error:|LeakSanitizer|ERROR: UndefinedBehaviorSanitizer'

LARKSPIRE_PROBE=commands timeout 120 "$isolate" "$program" >"$out/list.log" 2>&1
status=$?
grep -E '^(list|play) [A-Za-z]+:$' "$out/list.log" >"$out/commands"
if [ $status -ne 0 ] || grep -qE "$sanitizer" "$out/list.log" || [ ! -s "$out/commands" ]; then
    echo "listing the commands failed (status $status):"
    cat "$out/list.log"
    exit 1
fi

run_one() {
    local window=$1 selector=$2 log="$out/$1-${2%:}.log"
    LARKSPIRE_PROBE=command LARKSPIRE_PROBE_WINDOW=$window LARKSPIRE_PROBE_COMMAND=$selector \
        LARKSPIRE_PROBE_GAME=FreeCell timeout 120 "$isolate" "$program" >"$log" 2>&1
    local status=$?
    if [ $status -ne 0 ] || grep -qE "$sanitizer" "$log" ||
        ! grep -qx "command done $selector\( (disabled)\)\?" "$log"; then
        echo "FAILED $window $selector (status $status)"
        sed 's/^/    /' "$log" | head -n 80
        return 1
    fi
    echo "ok     $window $selector$(grep -q '(disabled)' "$log" && echo ' (disabled)')"
}
export -f run_one
export out program isolate sanitizer

xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1"' <"$out/commands" >"$out/results"
cat "$out/results"
total=$(wc -l <"$out/commands")
failed=$(grep -c '^FAILED' "$out/results")
echo "$total commands, each in a run of its own: $failed failed"
[ "$failed" -eq 0 ]
