#!/usr/bin/env bash
# Runs every fuzz target of a build for a bounded time, all at once, and fails when one fails.
set -u
build=$(cd "$1" && pwd) || exit 1; seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
targets=("$build"/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then echo "==> no fuzz targets yet"; exit 0; fi
work=$(mktemp -d "${TMPDIR:-/tmp}/larkspire-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
pids=(); names=()
for t in "${targets[@]}"; do
  name=$(basename "$t"); stem=${name#fuzz_}
  mkdir -p "$work/$stem/corpus" "$work/$stem/home"
  seeds=()
  [ -d "$here/corpus/$stem" ] && seeds=("$here/corpus/$stem")
  echo "==> fuzzing $name for ${seconds}s"
  ( cd "$work/$stem" && HOME="$work/$stem/home" XDG_DATA_HOME="$work/$stem/home" XDG_CONFIG_HOME="$work/$stem/home" \
      QT_QPA_PLATFORM=offscreen LARKSPIRE_AUDIO=none TZ=UTC ASAN_OPTIONS=detect_leaks=1 \
      "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      "$work/$stem/corpus" "${seeds[@]}" >"$work/$stem/log" 2>&1 ) &
  pids+=($!); names+=("$name")
done
fail=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "==> ${names[$i]} FAILED; its log:" >&2
    tail -60 "$work/${names[$i]#fuzz_}/log" >&2
    fail=1
  else
    echo "==> ${names[$i]}: $(grep -E '^Done|#[0-9]+.*DONE' "$work/${names[$i]#fuzz_}/log" | tail -1)"
  fi
done
exit $fail
