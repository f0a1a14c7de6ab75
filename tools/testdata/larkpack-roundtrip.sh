#!/usr/bin/env bash
# larkpack pack, then unpack: both files are readable by everyone, the unpacked text is XML
# that other tools read, and packing it again gives the same games file back.
#   larkpack-roundtrip.sh LARKPACK SOURCE.xml
set -euo pipefail
larkpack=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 022
fail() { echo "larkpack-roundtrip: $*" >&2; exit 1; }

"$larkpack" pack "$source" "$work/games.kovgames"
"$larkpack" unpack "$work/games.kovgames" "$work/games.xml"
for file in games.kovgames games.xml; do
  mode=$(stat -c %a "$work/$file")
  [ "$mode" = 644 ] || fail "$file has mode $mode, not 644"
done

if head -n 1 "$source" | grep -q '^<?xml '; then
  first=$(head -n 1 "$work/games.xml" | tr -d '\r')
  [ "$first" = '<?xml version="1.0" encoding="UTF-8"?>' ] || fail "declaration written as: $first"
fi
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$work/games.xml" || fail "xmllint cannot read the unpacked file"
elif command -v python3 >/dev/null 2>&1; then
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$work/games.xml" ||
    fail "python3 cannot read the unpacked file"
fi

"$larkpack" pack "$work/games.xml" "$work/again.kovgames"
"$larkpack" unpack "$work/again.kovgames" "$work/again.xml"
cmp -s "$work/games.xml" "$work/again.xml" || fail "a second round trip changes the text"
echo "larkpack round trip: ok"
