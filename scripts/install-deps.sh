#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. Quiet when all are present.
set -euo pipefail

packages=(
  qt6-base-dev qt6-tools-dev qt6-multimedia-dev qt6-svg-dev libqt6opengl6-dev
  libxkbcommon-dev libgl-dev zlib1g-dev libsqlite3-dev libpng-dev libjpeg62-turbo-dev
  nlohmann-json3-dev libgtest-dev libbenchmark-dev fonts-dejavu-core cmake ninja-build g++
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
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
