#!/usr/bin/env bash
# SIGTERM and SIGHUP (a logout, kill, a closed terminal) end the real program as Quit does,
# without a question: a game in progress is on the table with a move made, the signal comes,
# and the program ends by itself with status 0, its autosave written. When that autosave cannot
# be written, the program still ends at once, and its log says why. A dialog open (the Help
# Center, the first start's name dialog) gives way to the signal.
# Usage: end-signals-save-the-game.sh <larkspire program>
set -u
program=${1:?the program to run}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/larkspire-signals.XXXXXX") || exit 1
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/data" "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
# A player of an earlier run, so that no name dialog waits for one.
mkdir -p "$tmp/config/Larkspire"
printf '{"Players": {"Tester": {}}}\n' >"$tmp/config/Larkspire/preferences.json"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
export XDG_RUNTIME_DIR="$tmp/runtime"
export QT_QPA_PLATFORM=offscreen TZ=UTC LARKSPIRE_AUDIO=none
here=$(cd "$(dirname "$0")/.." && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
sanitizer='ERROR: AddressSanitizer|runtime error:|LeakSanitizer|ERROR: UndefinedBehaviorSanitizer'
failed=0

fail() {
    echo "FAILED: $*"
    failed=1
}

# Starts the program as a player does (the Help Center closed, Klondike double-clicked in the
# list, the stock clicked and a card dragged) and waits until its table stands idle.
start() {
    local log=$1
    LARKSPIRE_PROBE=idle LARKSPIRE_PROBE_PATH=player LARKSPIRE_PROBE_GAME=Klondike \
        "$program" >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 1500); do
        grep -q '^table idle$' "$log" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    fail "the game was not on the table in time ($log):"
    sed 's/^/    /' "$log" | tail -n 40
    return 1
}

# Sends the signal and waits (at most a minute) for the program to end by itself, with the
# status given (0 when none is).
end_with() {
    local signal=$1 log=$2 expected=${3:-0} status
    kill -"$signal" "$pid"
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "SIG$signal did not end the program within a minute"
        kill -KILL "$pid"
    fi
    wait "$pid"
    status=$?
    pid=
    [ "$status" -eq "$expected" ] || fail "after SIG$signal the program ended with status $status"
    if grep -qE "$sanitizer" "$log"; then
        fail "the sanitizers reported a fault after SIG$signal:"
        sed 's/^/    /' "$log" | head -n 60
    fi
}

autosave() { find "$tmp/data" -name 'klondike.quorvel' -type f | head -n 1; }

# A game in progress ends with SIGTERM: its autosave is there after the end.
if start "$tmp/term.log"; then
    [ -z "$(autosave)" ] || fail "an autosave was there before the signal"
    end_with TERM "$tmp/term.log"
    saved=$(autosave)
    if [ -n "$saved" ]; then
        echo "ok     SIGTERM: the game was saved to ${saved#"$tmp/"}"
    else
        fail "SIGTERM: the game in progress was not saved"
        sed 's/^/    /' "$tmp/term.log" | tail -n 20
    fi
fi

# SIGHUP the same, the saved game resumed and played on: the autosave is written again.
if [ -n "${saved:-}" ] && start "$tmp/hup.log"; then
    rm -f "$saved"
    end_with HUP "$tmp/hup.log"
    if [ -f "$saved" ]; then
        echo "ok     SIGHUP: the game was saved again"
    else
        fail "SIGHUP: the game in progress was not saved"
        sed 's/^/    /' "$tmp/hup.log" | tail -n 20
    fi
fi

# An autosave that cannot be written (a folder stands where it goes): the program ends all the
# same, with no one asked, and the log says why.
if [ -n "${saved:-}" ] && start "$tmp/unsaved.log"; then
    rm -f "$saved"
    mkdir "$saved"
    end_with TERM "$tmp/unsaved.log"
    if grep -q 'The game in progress could not be saved to ' "$tmp/unsaved.log"; then
        echo "ok     SIGTERM with an autosave that fails: ended, and the log says why"
    else
        fail "SIGTERM with an autosave that fails: the log does not say the game was not saved"
        sed 's/^/    /' "$tmp/unsaved.log" | tail -n 20
    fi
fi

# A signal while a dialog is open (the Help Center the start shows, before the player closes
# it): the dialog gives way and the program ends all the same.
LARKSPIRE_PROBE=idle LARKSPIRE_PROBE_PATH=player LARKSPIRE_PROBE_GAME=Klondike \
    "$program" >"$tmp/dialog.log" 2>&1 &
pid=$!
for _ in $(seq 1 1500); do
    grep -q '^list drawn' "$tmp/dialog.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if grep -q '^list drawn' "$tmp/dialog.log"; then
    end_with TERM "$tmp/dialog.log"
    grep -q '^table idle$' "$tmp/dialog.log" &&
        fail "the game started after the signal: the program did not end at once"
    [ "$failed" -eq 0 ] && echo "ok     SIGTERM with the Help Center open: ended"
else
    fail "the game list was not drawn in time"
fi

# A first start, the name dialog waiting for a name: the signal ends the program as a cancelled
# name dialog does (status 1), at once.
mkdir -p "$tmp/first"
XDG_CONFIG_HOME="$tmp/first" "$program" >"$tmp/first.log" 2>&1 &
pid=$!
sleep 5
before=$failed
end_with TERM "$tmp/first.log" 1
[ "$failed" -eq "$before" ] && echo "ok     SIGTERM at the first start's name dialog: ended as a cancel does"

exit $failed
