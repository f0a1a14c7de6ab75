#!/usr/bin/env bash
# Installs the Debian packages of the named sets, when any is missing. Quiet when all are
# present. Sets: run (build and run the program; the default), test (GoogleTest and clang for
# the tests and fuzz targets, clang-format for the style check, the desktop test's X server,
# window manager and sound server), bench (Google Benchmark, and the same X server, window manager
# and sound server for the benchmark on a virtual X display, with the X damage library it watches
# the program's window through). The test and bench sets include run.
#   scripts/install-deps.sh [set...]
set -euo pipefail

run_packages=(
  qt6-base-dev qt6-tools-dev qt6-multimedia-dev qt6-svg-dev libqt6opengl6-dev
  libxkbcommon-dev libgl-dev zlib1g-dev libsqlite3-dev libpng-dev libjpeg62-turbo-dev
  nlohmann-json3-dev fonts-dejavu-core cmake ninja-build g++
)
# The desktop test adds an X server, a window manager, a sound server and the tools that
# drive and look at them; ccache keeps the compiler's work from one test build to the next.
test_packages=(libgtest-dev clang libclang-rt-dev clang-format ccache
  xvfb openbox pulseaudio pulseaudio-utils xdotool x11-utils imagemagick)
bench_packages=(libbenchmark-dev libxdamage-dev xvfb openbox pulseaudio)

[ $# -eq 0 ] && set -- run
packages=("${run_packages[@]}")
for set_name in "$@"; do
  case "$set_name" in
    run) ;;
    test) packages+=("${test_packages[@]}") ;;
    bench) packages+=("${bench_packages[@]}") ;;
    *)
      echo "larkspire: unknown package set '$set_name' (known: run, test, bench)" >&2
      exit 2
      ;;
  esac
done

# One query for every package: dpkg-query lists those it knows (and complains about the
# others on stderr); whatever is not listed as installed is missing.
declare -A installed=()
while read -r name status; do
  [[ "$status" == ?i* ]] && installed["$name"]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "larkspire: installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "larkspire: these packages are missing and I am neither root nor have sudo: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get update -qq; then
  echo "larkspire: apt-get update failed" >&2
  exit 1
fi
if ! "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  echo "larkspire: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
echo "larkspire: packages installed"
