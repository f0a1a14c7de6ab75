#!/usr/bin/env bash
# The program as a player runs it on a desktop: its own X server (Xvfb) with a window manager
# (openbox), a sound server with a null sink (PulseAudio) that Qt's sound plays through, and
# fresh HOME and XDG folders. Driven through the real windows with xdotool:
#   1. first start: the name dialog takes a typed name (Enter), the start-up Help Center opens;
#   2. a second start with a saved game while the Help Center is still up ends with status 0,
#      and once the Help Center is closed the game is on the play window;
#   3. about a minute of play with sounds on (new deal, undo, redo, hints); then, after a pause,
#      every sound of single moves reaches the sound backend: the voices came free (the
#      LARKSPIRE_SOUND_LOG lines), and what the sound server played of them was heard (its null
#      sink's monitor, recorded meanwhile, is not silent); a 1.3 s and a 3 s warning sound (a
#      click where no card lies) are heard for their whole length; Hint on a new deal plays a move (the
#      table shows something else); the idle table's wake-ups after the moves go into the log
#      (a figure to read, not a check);
#   4. Save As writes the file; with the window minimised, a start without files brings it
#      back up; Quit ends the program with status 0;
#   5. a start during which a second start hands that file over while the first is still
#      launching (splash, before the list is up): the game opens once the Help Center is
#      closed; Gaps and Montana, each started from the game list (search, Down, Return), play a
#      move at Hint; Quit ends with status 0;
#   6. the game clock's own window: tenths drawn over a text already shown (each frame of the
#      window taken several times over) leave the same pixels on the X server as the text drawn
#      whole (the program's "clock" probe compares them and writes both pictures);
#   7. the play window moved, maximised and left so: five starts later, un-maximised, it lies
#      where it was left.
# Screenshots of the key steps go to the output folder. Every process started here is ended on
# the way out, whatever happens. Ends with 77 (skipped) only when a tool it needs is missing.
# Usage: desktop-test.sh <larkspire program> [output folder]
# LARKSPIRE_DESKTOP_PLAY_SECONDS shortens or lengthens the play (60 seconds).
set -u
program=${1:?the larkspire program to run}
out=${2:-.}
here=$(cd "$(dirname "$0")" && pwd)
saved_fixture="$here/../fuzz/corpus/autosave/freecell-three-moves.quorvel"
player="Desk Tester"
play_seconds=${LARKSPIRE_DESKTOP_PLAY_SECONDS:-60}

for tool in Xvfb openbox pulseaudio parec pactl xdotool xprop xwininfo flock import compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIPPED: $tool is not installed (scripts/install-deps.sh test installs it)"
        exit 77
    fi
done
if [ ! -x "$program" ]; then
    echo "FAILED: no program at $program"
    exit 1
fi
mkdir -p "$out" || exit 1
out=$(cd "$out" && pwd)
rm -f "$out"/*.png "$out"/*.log

tmp=$(mktemp -d "${TMPDIR:-/tmp}/larkspire-desktop.XXXXXX") || exit 1
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        # A process that does not end on TERM within five seconds is killed.
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
step() { echo "--- $*"; }

# Runs the check until it holds, for at most the seconds given (the machine may be loaded and
# the program built with the sanitizers: the deadlines are generous, the checks return at once).
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -ge $deadline ] && return 1
        sleep 0.2
    done
}

mkdir -p "$tmp/home" "$tmp/data" "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
export XDG_RUNTIME_DIR="$tmp/runtime" TZ=UTC
# The test run's own settings make programs silent and offscreen: this one is neither.
unset LARKSPIRE_AUDIO LARKSPIRE_PROBE WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# No session bus: nothing may start one of its own (and outlive the test).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-bus"
export LARKSPIRE_SOUND_LOG="$tmp/sound.log"
export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The X keyboard library hands strndup a string without its end within the buffer, which the
# sanitizers' strict string checks (the unit tests' setting) report in every start on X.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1"

# --- the desktop -----------------------------------------------------------------------------
step "X server, window manager and sound server"
# Xvfb chooses a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$out/xvfb.log" 2>&1 &
pids+=($!)
if ! wait_until 30 test -s "$tmp/display"; then
    echo "FAILED: Xvfb did not start"
    cat "$out/xvfb.log"
    exit 1
fi
DISPLAY=":$(head -n 1 "$tmp/display")"
export DISPLAY
echo "display $DISPLAY"
openbox >"$out/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
if ! wait_until 30 wm_running; then
    echo "FAILED: openbox did not start"
    exit 1
fi
# A private PulseAudio with one null sink; no configuration of the machine is read, and clients
# never start a server of their own.
printf 'autospawn = no\n' >"$tmp/pulse-client.conf"
export PULSE_CLIENTCONFIG="$tmp/pulse-client.conf"
export PULSE_SERVER="unix:$tmp/runtime/pulse/native"
env -u DISPLAY pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --realtime=no --high-priority=no \
    --log-target=stderr --log-level=info --load=module-null-sink \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$tmp/runtime/pulse/native" \
    </dev/null >"$out/pulseaudio.log" 2>&1 &
pids+=($!)
if ! wait_until 30 test -S "$tmp/runtime/pulse/native"; then
    echo "FAILED: pulseaudio did not start"
    cat "$out/pulseaudio.log"
    exit 1
fi

shot() { command -v import >/dev/null 2>&1 && import -window root "$out/$1.png" 2>/dev/null; }
# The visible window whose title is exactly the text, or nothing.
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
has_window() { [ -n "$(window "$1")" ]; }
# Keys go to the window as a player's would: it is activated first, then the keys are typed.
keys() {
    local id
    id=$(window "$1") || return 1
    [ -n "$id" ] || return 1
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    shift
    xdotool key --clearmodifiers "$@"
}
running() { kill -0 "$1" 2>/dev/null; }
# What a window shows of its table: its pixels without the menus and tool bar above and the
# status line below (where the clock changes), into the file.
table_picture() {
    local id=$1 file=$2
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window "$id" -crop "${WIDTH}x$((HEIGHT * 7 / 10))+0+$((HEIGHT * 15 / 100))" +repage \
        "$file" 2>/dev/null
}
# The pixels that differ between two pictures of one size (a large count may come written
# with an exponent).
differing() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ print int($1) }'; }
# Hint in the game of the window with the title (a name for the pictures) plays a move: the
# table shows something else after it. The picture after the Hint is kept.
hint_plays() {
    local title=$1 name=$2 id changed=0 deadline
    id=$(window "$title")
    if [ -z "$id" ]; then
        fail "no window \"$title\" to press Hint in"
        return 1
    fi
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    sleep 1
    table_picture "$id" "$tmp/$name-before.png"
    xdotool key --clearmodifiers ctrl+h
    deadline=$((SECONDS + 15))
    while [ $SECONDS -lt $deadline ]; do
        sleep 0.5
        table_picture "$id" "$tmp/$name-after.png"
        changed=$(differing "$tmp/$name-before.png" "$tmp/$name-after.png")
        [ "${changed:-0}" -gt 0 ] && break
    done
    sleep 1
    shot "$name"
    echo "Hint in $name: ${changed:-0} pixels of the table changed"
    [ "${changed:-0}" -gt 0 ] || fail "Hint in $name played no move: the table is unchanged"
}
# The context switches of all the process's threads so far (its wake-ups).
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { total += $2 } END { print total + 0 }'
}

not_running() { ! running "$1"; }
# Waits for the program to end; its status in ended_status.
ended_status=
ended() {
    local pid=$1 seconds=$2
    if ! wait_until "$seconds" not_running "$pid"; then
        ended_status=timeout
        return 1
    fi
    wait "$pid"
    ended_status=$?
}
sanitizer='ERROR: AddressSanitizer|runtime error:|LeakSanitizer|ERROR: UndefinedBehaviorSanitizer'
check_log() {
    if grep -qE "$sanitizer" "$1"; then
        fail "the sanitizers reported in $1:"
        head -n 60 "$1"
    fi
}
# A later start: hands its file (if any) over and ends with status 0.
hand_over() {
    local file=$1 log=$2
    if [ -n "$file" ]; then
        timeout 60 "$program" "$file" >"$log" 2>&1
    else
        timeout 60 "$program" >"$log" 2>&1
    fi
    local status=$?
    [ $status -eq 0 ] || { fail "the second start ended with status $status"; cat "$log"; }
    check_log "$log"
}

main_title="Larkspire \\[$player\\]"
game_title="Larkspire: FreeCell \\[$player\\]"

# The warning sound (a click where no card lies) is a file of the test's, rewritten before each
# check of a long sound: a voice reads its file when it starts.
long_sound="$tmp/long-warning.wav"
mkdir -p "$XDG_CONFIG_HOME/Larkspire"
printf '{"Sounds": {"warning": "%s"}}\n' "$long_sound" >"$XDG_CONFIG_HOME/Larkspire/preferences.json"
# A steady 440 Hz tone of the seconds given, 22050 frames a second, mono, 16 bits.
write_tone() {
    perl -e '
        my ($seconds, $file) = @ARGV;
        my $rate = 22050;
        my $frames = int($seconds * $rate);
        my $data = pack("s<*", map { int(12000 * sin(2 * 3.14159265 * 440 * $_ / $rate)) || 1 } 0 .. $frames - 1);
        open(my $out, ">:raw", $file) or die;
        print $out "RIFF", pack("V", 36 + length $data), "WAVEfmt ",
            pack("VvvVVvv", 16, 1, 1, $rate, $rate * 2, 2, 16), "data", pack("V", length $data), $data;
    ' "$1" "$2"
}
write_tone 0.2 "$long_sound"

# --- 1. first start ----------------------------------------------------------------------------
step "first start: the name dialog"
"$program" >"$out/first.log" 2>&1 &
first=$!
pids+=("$first")
if ! wait_until 90 has_window Larkspire; then
    fail "no name dialog appeared"
    shot 1-first-start
    exit 1
fi
shot 1-first-start
keys Larkspire ctrl+a
xdotool type --delay 40 "$player"
xdotool key Return
if ! wait_until 90 has_window "Help Center"; then
    fail "the Help Center did not open after the name dialog"
    shot 2-help-center
    exit 1
fi
has_window "$main_title" || fail "the list's window does not carry the player's name"

# --- 2. a saved game handed over while the Help Center is up -------------------------------------
step "second start with a saved game while the Help Center is up"
cp "$saved_fixture" "$tmp/kept.quorvel"
hand_over "$tmp/kept.quorvel" "$out/second.log"
has_window "Help Center" || fail "the Help Center went away without the player"
shot 2-help-center-with-handed-game
keys "Help Center" Return
if ! wait_until 60 has_window "$game_title"; then
    fail "the saved game handed over under the Help Center did not open"
    shot 3-handed-game-missing
    exit 1
fi

# --- 3. a minute of play with sounds ----------------------------------------------------------
step "about a minute of play"
# Answers a question the program asks meanwhile (a new deal over a game in progress).
answer_questions() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Larkspire$' 2>/dev/null); do
        xdotool windowactivate --sync "$id" >/dev/null 2>&1 && xdotool key Return
    done
}
# A click on a card plays it where it goes (a free cell, a foundation, another column). The
# FreeCell table is centred in the play window: its eight columns' last cards and its four cells
# lie at these fractions of the window's width and height.
click_at() {
    local id=$1 fx=$2 fy=$3
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove --window "$id" $((WIDTH * fx / 1000)) $((HEIGHT * fy / 1000)) click 1
    sleep 0.3
}
end=$((SECONDS + play_seconds))
round=0
while [ $SECONDS -lt $end ] && running $first; do
    round=$((round + 1))
    id=$(window "$game_title")
    if [ -z "$id" ]; then
        answer_questions
        sleep 0.5
        continue
    fi
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    # Every few rounds a new deal, so that there are always cards to play.
    if [ $((round % 4)) -eq 0 ]; then
        xdotool key --clearmodifiers ctrl+n
        sleep 1
        answer_questions
    fi
    for column in 0 1 2 3 4 5 6 7; do
        click_at "$id" $((204 + column * 85)) 560
    done
    for cell in 0 1 2 3; do
        click_at "$id" $((204 + cell * 78)) 240
    done
    xdotool key --clearmodifiers ctrl+z
    sleep 0.3
    xdotool key --clearmodifiers ctrl+y
    sleep 0.3
done
running $first || fail "the program ended during play"
shot 3-game-played
# Voices come free: after the minute of play and a pause longer than any sound, single moves a
# little apart (undo and redo, a sound each) must every one reach the backend. A deal's burst of
# card sounds outnumbers the voices by design (those are dropped and logged), so drops during the
# play itself only count here when the voices are still taken after the pause: a voice that
# stays "playing" for good is what silenced the table before.
step "the sound log"
sleep 2
heard_before=$(wc -l <"$LARKSPIRE_SOUND_LOG" 2>/dev/null || echo 0)
# What the null sink plays is recorded from its monitor meanwhile: a sound the log says was
# played must be heard there (a mixer that hands the server silence passes the log alone).
monitor=$(pactl list short sources 2>/dev/null | awk '$2 ~ /\.monitor$/ { print $2; exit }')
recording=
if [ -n "$monitor" ]; then
    parec --device="$monitor" --raw --format=s16le --rate=22050 --channels=1 \
        >"$tmp/heard.raw" 2>"$out/parec.log" &
    recording=$!
    pids+=("$recording")
    sleep 1
else
    fail "the sound server has no monitor of its null sink to listen to"
fi
id=$(window "$game_title")
if [ -n "$id" ]; then
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    for _ in 1 2 3 4; do
        xdotool key --clearmodifiers ctrl+z
        sleep 0.6
        xdotool key --clearmodifiers ctrl+y
        sleep 0.6
    done
    sleep 1
else
    fail "the game's window was gone after the minute of play"
fi
# The sound server's side: the streams Qt opened on the null sink.
streams=$(grep -c 'Created input' "$out/pulseaudio.log")
echo "the sound server took $streams streams"
[ "$streams" -gt 0 ] || fail "no sound reached the sound server in a minute of play"
if [ ! -e "$LARKSPIRE_SOUND_LOG" ]; then
    fail "no sound log was written: this program does not write LARKSPIRE_SOUND_LOG (the sound layer's log is missing), so whether sounds reached the backend is unknown"
else
    cp "$LARKSPIRE_SOUND_LOG" "$out/sound.log"
    plays=$(grep -c '^play ' "$LARKSPIRE_SOUND_LOG")
    drops=$(grep -c '^drop ' "$LARKSPIRE_SOUND_LOG")
    echo "sounds in the minute: $plays played, $drops dropped (bursts of a deal: $(grep '^drop ' "$LARKSPIRE_SOUND_LOG" | sort | uniq -c | tr -s ' ' | tr '\n' ';'))"
    [ "$plays" -gt 0 ] || fail "no sound reached the sound backend in a minute of play"
    after=$(tail -n +"$((heard_before + 1))" "$LARKSPIRE_SOUND_LOG")
    after_plays=$(grep -c '^play ' <<<"$after")
    after_drops=$(grep -c '^drop ' <<<"$after")
    echo "sounds after the pause: $after_plays played, $after_drops dropped"
    [ "$after_plays" -ge 4 ] || fail "after the pause, $after_plays of eight moves reached the sound backend"
    [ "$after_drops" -eq 0 ] || fail "after the pause, $after_drops sounds found no free voice: the voices did not come free ($(grep '^drop ' <<<"$after" | sort | uniq -c | tr -s ' ' | tr '\n' ';'))"
    if [ -n "$recording" ]; then
        kill "$recording" 2>/dev/null
        wait "$recording" 2>/dev/null
        # Silence is all zero bytes.
        recorded=$(wc -c <"$tmp/heard.raw")
        heard=$(tr -d '\000' <"$tmp/heard.raw" | wc -c)
        echo "the null sink's monitor: $heard of $recorded bytes not silent"
        [ "$recorded" -gt 0 ] || fail "nothing was recorded from the null sink's monitor"
        [ "$after_plays" -eq 0 ] || [ "$heard" -gt 0 ] ||
            fail "the log says $after_plays sounds were played, but the sound server played silence"
    fi
fi

# Sounds longer than the output's linger play to their end: the warning sound, a steady tone
# of 1.3 s and then of 3 s, is recorded from the null sink's monitor, and the time from the first
# to the last sound heard must be the tone's length (a cut sound is heard for less).
step "long sounds are heard whole"
heard_seconds() {
    od -An -v -td2 -w2 "$1" | awk '
        { if ($1 != 0) { if (first == "") first = NR; last = NR } }
        END { if (first == "") print 0; else printf "%.2f\n", (last - first + 1) / 22050 }'
}
id=$(window "$game_title")
for seconds in 1.3 3; do
    [ -n "$id" ] && [ -n "$monitor" ] || break
    write_tone "$seconds" "$long_sound"
    parec --device="$monitor" --raw --format=s16le --rate=22050 --channels=1 \
        >"$tmp/long.raw" 2>>"$out/parec.log" &
    recording=$!
    pids+=("$recording")
    sleep 1
    xdotool windowactivate --sync "$id" >/dev/null 2>&1
    # The left edge of the FreeCell table, below its cells: no card lies there.
    click_at "$id" 15 900
    sleep "$(awk -v s="$seconds" 'BEGIN { print s + 2 }')"
    kill "$recording" 2>/dev/null
    wait "$recording" 2>/dev/null
    heard=$(heard_seconds "$tmp/long.raw")
    echo "a sound of $seconds s: heard for $heard s"
    awk -v h="$heard" -v s="$seconds" 'BEGIN { exit !(h >= s - 0.1 && h <= s + 0.5) }' ||
        fail "a sound of $seconds s was heard for $heard s: it did not play whole"
done
write_tone 0.2 "$long_sound"

# The table left alone after moves with sounds: how often the program wakes (the sound output's
# close after its silence included). A figure for the log: a busy machine must not fail it.
step "the idle table after moves"
if running $first; then
    sleep 3
    woke=$(switches $first)
    sleep 10
    woke=$(($(switches $first) - woke))
    echo "idle table after moves: $((woke / 10)) wake-ups a second (over 10 seconds)" |
        tee "$out/idle-after-moves.log"
fi

# Hint on a new deal, where FreeCell always has a move to suggest, plays it.
step "Hint plays a move"
keys "$game_title" ctrl+n
sleep 1
answer_questions
sleep 1
hint_plays "$game_title" 3-freecell-hint

# --- 4. Save As and Quit -----------------------------------------------------------------------
step "Save As"
saved="$tmp/played.quorvel"
keys "$game_title" ctrl+s
panel() { xdotool search --onlyvisible --name 'Save' 2>/dev/null | head -n 1; }
has_panel() { [ -n "$(panel)" ]; }
if wait_until 60 has_panel; then
    xdotool windowactivate --sync "$(panel)" >/dev/null 2>&1
    sleep 0.5
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$saved"
    xdotool key Return
    wait_until 30 test -s "$saved" || fail "Save As wrote no file at $saved"
else
    fail "Save As showed no file panel"
fi
shot 4-after-save-as
step "a start while the window is minimised brings it back up"
xdotool windowminimize --sync "$(window "$game_title")" >/dev/null 2>&1
no_window() { ! has_window "$1"; }
if wait_until 30 no_window "$game_title"; then
    hand_over "" "$out/minimised.log"
    wait_until 30 has_window "$game_title" ||
        fail "a start while the window was minimised did not bring it back up"
else
    fail "the play window could not be minimised"
fi
step "Quit"
# Quit right after an undo, while its sound still plays: the voices are released before the
# toolkit ends (a voice released after it crashed the program on its way out).
keys "$game_title" ctrl+z ctrl+q
if ! ended $first 60; then
    fail "the program did not end after Quit"
elif [ "$ended_status" -ne 0 ]; then
    fail "the program ended with status $ended_status"
fi
check_log "$out/first.log"

# --- 5. a saved game handed over while the program is still launching --------------------------
step "a saved game handed over while the program is launching"
if [ -s "$saved" ]; then
    "$program" >"$out/third.log" 2>&1 &
    third=$!
    pids+=("$third")
    # The first copy holds the lock (it claims the program before anything else) and is still
    # starting: its list is not up yet.
    lock="$XDG_CONFIG_HOME/Larkspire/instance.lock"
    lock_held() { [ -e "$lock" ] && ! flock -n "$lock" true; }
    wait_until 60 lock_held || fail "the program never claimed $lock"
    hand_over "$saved" "$out/fourth.log"
    if wait_until 90 has_window "Help Center"; then
        keys "Help Center" Return
        wait_until 60 has_window "$game_title" ||
            fail "the saved game handed over while the program was launching did not open"
    else
        fail "the Help Center did not open on the second day"
    fi
    shot 5-handed-while-launching
    # Gaps and Montana, each started from the game list as a player starts a game there: the
    # search field takes its name, Down steps into the list onto the first row, Return starts
    # it. Hint plays a move in each, as it does in every game.
    for name in Gaps Montana; do
        step "$name from the game list, and Hint"
        title="Larkspire: $name \\[$player\\]"
        for open in $(xdotool search --onlyvisible --name '^Larkspire: ' 2>/dev/null); do
            xdotool windowactivate --sync "$open" >/dev/null 2>&1 && xdotool key --clearmodifiers ctrl+w
            sleep 1
            answer_questions
        done
        if ! wait_until 30 has_window "$main_title"; then
            fail "the game list did not come back after the game was closed"
            continue
        fi
        keys "$main_title" ctrl+f
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 40 "$name"
        sleep 0.5
        xdotool key --clearmodifiers Down Return
        if wait_until 60 has_window "$title"; then
            sleep 2
            hint_plays "$title" "5-$(tr 'A-Z' 'a-z' <<<"$name")-hint"
        else
            fail "$name did not start from the game list"
            shot "5-$name-missing"
        fi
    done
    for open in $(xdotool search --onlyvisible --name '^Larkspire' 2>/dev/null); do
        xdotool windowactivate --sync "$open" >/dev/null 2>&1 && xdotool key --clearmodifiers ctrl+q
        break
    done
    if ! ended $third 60; then
        fail "the program did not end after Quit"
    elif [ "$ended_status" -ne 0 ]; then
        fail "the program ended with status $ended_status"
    fi
    check_log "$out/third.log"
fi

# --- 6. the game clock's own window --------------------------------------------------------------
# The program's clock probe writes fifty tenths into the clock's field, one after the other, and
# compares what the X server shows of its window with the text drawn whole.
step "the game clock's own window"
LARKSPIRE_PROBE=clock LARKSPIRE_PROBE_PATH=player LARKSPIRE_PROBE_GAME=Klondike \
    LARKSPIRE_SHOTS="$out" timeout 120 "$program" >"$out/clock.log" 2>&1
clock=$(grep '^clock ' "$out/clock.log")
echo "${clock:-the clock probe gave no answer}"
case "$clock" in
    "clock none") fail "the game clock has no window of its own on X" ;;
    *" differs 0 of "*) ;;
    *) fail "the game clock's window does not show its text (${clock:-no answer}; clock-shown.png, clock-whole.png)" ;;
esac
check_log "$out/clock.log"

# --- 7. the play window's frame over several starts ------------------------------------------------
# The play window left maximised comes back maximised at each start over the frame it had
# before: after five starts that each end maximised, un-maximising it gives that frame back (a
# frame kept with the decorations of a maximised window rose by a title bar at every start).
step "the play window's frame over several starts"
# The outer frame's top left of the window: its client area's, less the decorations the window
# manager says it drew (left, right, top, bottom).
frame_at() {
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    xwininfo -id "$1" 2>/dev/null |
        awk -v extents="${extents:-0,0,0,0}" '
            /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
            END { split(extents, e, ","); print x - e[1], y - e[3] }'
}
maximised() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT; }
not_maximised() { ! maximised "$1"; }
# The window manager toggles maximising on a double click in the title bar.
toggle_maximised() {
    local x y
    read -r x y <<<"$(frame_at "$1")"
    xdotool mousemove $((x + 60)) $((y + 8)) click --repeat 2 --delay 80 1
}
# Starts the program, closes the Help Center and starts a game from the game list: FreeCell
# found by its name the first time, the game the list then selects (the last one played) after;
# the play window's id in game_window. A start that fails is ended.
any_game="Larkspire: .* \\[$player\\]"
game_window=
start_game() {
    "$program" >"$out/$1.log" 2>&1 &
    frame_run=$!
    pids+=("$frame_run")
    game_window=
    if wait_until 90 has_window "Help Center" && keys "Help Center" Return &&
        wait_until 30 has_window "$main_title"; then
        if [ "${2:-}" = search ]; then
            keys "$main_title" ctrl+f
            xdotool key --clearmodifiers ctrl+a
            xdotool type --delay 40 FreeCell
            sleep 0.5
            xdotool key --clearmodifiers Down Return
        else
            keys "$main_title" Return
        fi
        if wait_until 60 has_window "$any_game"; then
            game_window=$(window "$any_game")
            sleep 1
            return 0
        fi
    fi
    fail "$1: no game came up on the play window"
    shot "$1-missing"
    kill "$frame_run" 2>/dev/null
    wait "$frame_run" 2>/dev/null
    return 1
}
quit_run() {
    keys "$any_game" ctrl+q
    if ! ended "$frame_run" 60; then
        fail "$1: the program did not end after Quit"
    elif [ "$ended_status" -ne 0 ]; then
        fail "$1: the program ended with status $ended_status"
    fi
    check_log "$out/$1.log"
}
if start_game frame-0 search; then
    if maximised "$game_window"; then
        toggle_maximised "$game_window"
        wait_until 10 not_maximised "$game_window" || fail "the play window did not un-maximise"
    fi
    xdotool windowmove "$game_window" 200 150 >/dev/null 2>&1
    sleep 1
    left=$(frame_at "$game_window")
    echo "the play window left at $left, then maximised"
    toggle_maximised "$game_window"
    wait_until 10 maximised "$game_window" || fail "the play window did not maximise"
    sleep 1
    shot 7-frame-maximised
    quit_run frame-0
    for round in 1 2 3 4 5; do
        start_game "frame-$round" || break
        maximised "$game_window" || fail "start $round: the play window came back not maximised"
        quit_run "frame-$round"
    done
    if start_game frame-last; then
        toggle_maximised "$game_window"
        wait_until 10 not_maximised "$game_window" || fail "the play window did not un-maximise"
        sleep 1
        shot 7-frame-after-starts
        back=$(frame_at "$game_window")
        echo "after the starts, un-maximised at $back"
        [ "$back" = "$left" ] ||
            fail "the play window left at $left comes back at $back after five starts (7-frame-after-starts.png)"
        quit_run frame-last
    fi
fi

if [ $failures -ne 0 ]; then
    echo "desktop test: $failures failed (screenshots and logs in $out)"
    exit 1
fi
echo "desktop test: passed (screenshots in $out)"
