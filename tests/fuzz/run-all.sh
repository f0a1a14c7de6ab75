#!/usr/bin/env bash
# Runs every fuzz target of a build, at most one per core at a time, and fails when one fails.
#
#   run-all.sh BUILD [SECONDS] [RUNS]
#
# Each target runs until SECONDS have passed or RUNS inputs were tried, whichever comes first
# (0: no bound of that kind; the default is 20 seconds). Every sanitizer report ends the target
# with a failure: the build makes UBSan reports fatal, and the options below do the same at run
# time. For every target the runner prints the inputs tried, the speed and the time taken.
# Inputs that fail are kept in BUILD/fuzz-artifacts/. LARKSPIRE_FUZZ_JOBS sets how many targets
# run at once (default: the number of cores). LARKSPIRE_FUZZ_ONLY="card_set png_image" runs only
# those targets; LARKSPIRE_FUZZ_WORKERS="card_set=3" shares a slow target's RUNS between that many
# processes on one corpus (each takes a place of LARKSPIRE_FUZZ_JOBS); such a target must name
# the files it writes after its process, as card_set, preferences, result_logs and saved_game do.
set -u
build=$(cd "$1" && pwd) || exit 1
seconds=${2:-20}
runs=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${LARKSPIRE_FUZZ_JOBS:-$(nproc)}
shopt -s nullglob
targets=()
for t in "$build"/bin/fuzz_*; do
  stem=$(basename "$t"); stem=${stem#fuzz_}
  if [ -n "${LARKSPIRE_FUZZ_ONLY:-}" ] && [[ " $LARKSPIRE_FUZZ_ONLY " != *" $stem "* ]]; then continue; fi
  targets+=("$t")
done

# How many processes share a target: LARKSPIRE_FUZZ_WORKERS="name=count ...", 1 otherwise.
workers_of() {
  local pair
  for pair in ${LARKSPIRE_FUZZ_WORKERS:-}; do
    if [ "${pair%%=*}" = "$1" ] && [ "${pair#*=}" -gt 1 ] 2>/dev/null; then echo "${pair#*=}"; return; fi
  done
  echo 1
}
if [ ${#targets[@]} -eq 0 ]; then echo "==> no fuzz targets yet"; exit 0; fi

# Saved games are synced to disk when written; in memory that costs nothing, on a disk it
# would bound the saved-game target to a few hundred inputs a second.
parent=${LARKSPIRE_FUZZ_DIR:-}
if [ -z "$parent" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then parent=/dev/shm; else parent=${TMPDIR:-/tmp}; fi
fi
work=$(mktemp -d "$parent/larkspire-fuzz.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

what="${seconds}s"
[ "$runs" -gt 0 ] && what="$runs runs"
[ "$runs" -gt 0 ] && [ "$seconds" -gt 0 ] && what="$runs runs or ${seconds}s"

export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# One line per target: inputs tried, speed and time, or its failure with the end of its log.
report() {
  local name=$1 stem log status taken executed speed
  stem=${name#fuzz_}; log="$work/$stem/log"
  status=$(cat "$work/$stem/status" 2>/dev/null || echo 1)
  taken=$(cat "$work/$stem/seconds" 2>/dev/null || echo 0)
  # A shared target writes one log per process (fuzz-N.log, repeated in its own log): their
  # runs and speeds add up.
  local logs=("$work/$stem"/fuzz-*.log)
  [ ${#logs[@]} -eq 0 ] && logs=("$log")
  executed=$(cat "${logs[@]}" 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {if (NR) print n}')
  speed=$(cat "${logs[@]}" 2>/dev/null | sed -n 's/^stat::average_exec_per_sec: *//p' | awk '{n += $1} END {if (NR) print n}')
  # A report of any sanitizer fails the target, even where the process ended well.
  if [ "$status" -ne 0 ] || grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$log" "${logs[@]}" 2>/dev/null; then
    echo "==> $name FAILED (status $status); its log:" >&2
    tail -q -n 60 "${logs[@]}" 2>/dev/null >&2
    for kept in "$artifacts/$stem-"*; do echo "==> kept: $kept" >&2; done
    return 1
  fi
  printf '==> %-20s %12s runs %8s runs/s %6ss\n' "$name" "${executed:-?}" "${speed:-?}" "$taken"
}

run_one() {
  local target=$1 name stem started status
  name=$(basename "$target"); stem=${name#fuzz_}
  mkdir -p "$work/$stem/corpus" "$work/$stem/home"
  local seeds=()
  [ -d "$here/corpus/$stem" ] && seeds=("$here/corpus/$stem")
  local flags=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1) count
  [ "$seconds" -gt 0 ] && flags+=(-max_total_time="$seconds")
  count=$(workers_of "$stem")
  if [ "$count" -gt 1 ]; then
    flags+=(-jobs="$count" -workers="$count")
    [ "$runs" -gt 0 ] && flags+=(-runs=$(( (runs + count - 1) / count )))
  else
    [ "$runs" -gt 0 ] && flags+=(-runs="$runs")
  fi
  started=$(date +%s)
  ( cd "$work/$stem" && HOME="$work/$stem/home" XDG_DATA_HOME="$work/$stem/home" \
      XDG_CONFIG_HOME="$work/$stem/home" QT_QPA_PLATFORM=offscreen LARKSPIRE_AUDIO=none TZ=UTC \
      "$target" "${flags[@]}" -artifact_prefix="$artifacts/$stem-" \
      "$work/$stem/corpus" "${seeds[@]}" >"$work/$stem/log" 2>&1 )
  status=$?
  echo "$(( $(date +%s) - started ))" >"$work/$stem/seconds"
  echo "$status" >"$work/$stem/status"
  # Long runs take hours: say how each target ended as soon as it ends.
  report "$name"
}

echo "==> fuzzing ${#targets[@]} targets, $what each, $jobs at a time"
# The places taken by the targets still running (a finished one is reaped by `wait -n`).
declare -A places_of=()
taken_places() {
  local n=0 pid
  for pid in "${!places_of[@]}"; do kill -0 "$pid" 2>/dev/null && n=$((n + places_of[$pid])); done
  echo "$n"
}
for t in "${targets[@]}"; do
  stem=$(basename "$t"); stem=${stem#fuzz_}
  places=$(workers_of "$stem")
  [ "$places" -gt "$jobs" ] && places=$jobs
  while busy=$(taken_places) && [ "$busy" -gt 0 ] && [ $((busy + places)) -gt "$jobs" ]; do
    wait -n
  done
  run_one "$t" &
  places_of[$!]=$places
done
wait

fail=0
echo "==> all targets:"
for t in "${targets[@]}"; do
  report "$(basename "$t")" 2>/dev/null || { echo "==> $(basename "$t") FAILED"; fail=1; }
done
exit $fail
