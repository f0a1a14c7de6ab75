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
# run at once (default: the number of cores).
set -u
build=$(cd "$1" && pwd) || exit 1
seconds=${2:-20}
runs=${3:-0}
here=$(cd "$(dirname "$0")" && pwd)
jobs=${LARKSPIRE_FUZZ_JOBS:-$(nproc)}
shopt -s nullglob
targets=("$build"/bin/fuzz_*)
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

limits=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
[ "$seconds" -gt 0 ] && limits+=(-max_total_time="$seconds")
[ "$runs" -gt 0 ] && limits+=(-runs="$runs")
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
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  # A report of any sanitizer fails the target, even where the process ended well.
  if [ "$status" -ne 0 ] || grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$log"; then
    echo "==> $name FAILED (status $status); its log:" >&2
    tail -60 "$log" >&2
    ls "$artifacts/$stem-"* 2>/dev/null | sed 's/^/==> kept: /' >&2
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
  started=$(date +%s)
  ( cd "$work/$stem" && HOME="$work/$stem/home" XDG_DATA_HOME="$work/$stem/home" \
      XDG_CONFIG_HOME="$work/$stem/home" QT_QPA_PLATFORM=offscreen LARKSPIRE_AUDIO=none TZ=UTC \
      "$target" "${limits[@]}" -artifact_prefix="$artifacts/$stem-" \
      "$work/$stem/corpus" "${seeds[@]}" >"$work/$stem/log" 2>&1 )
  status=$?
  echo "$(( $(date +%s) - started ))" >"$work/$stem/seconds"
  echo "$status" >"$work/$stem/status"
  # Long runs take hours: say how each target ended as soon as it ends.
  report "$name"
}

echo "==> fuzzing ${#targets[@]} targets, $what each, $jobs at a time"
running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
  run_one "$t" &
  running=$((running + 1))
done
wait

fail=0
echo "==> all targets:"
for t in "${targets[@]}"; do
  report "$(basename "$t")" 2>/dev/null || { echo "==> $(basename "$t") FAILED"; fail=1; }
done
exit $fail
