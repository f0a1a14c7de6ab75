#!/usr/bin/env bash
# Runs game-previews over a packed games file in a folder of its own and checks its pictures:
#   game-previews.sh <larkpack> <game-previews> <card set> <games.xml>
set -eu
larkpack=$1 previews=$2 cards=$3 games=$4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$cards" "$folder/quorvel.cards"
export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
"$larkpack" pack "$games" "$folder/four.kovgames"
"$previews" "$folder/four.kovgames" "$folder"
for base in klondike fortythieves spider golf; do
    picture="$folder/games/$base.png"
    [ -s "$picture" ] || { echo "no preview $base.png"; exit 1; }
    # A PNG of 320 x 240: the width and height of the header, big-endian at bytes 16 and 20.
    size=$(od -An -tu1 -j16 -N8 "$picture" | tr -s ' ' | sed 's/^ //')
    [ "$size" = "0 0 1 64 0 0 0 240" ] || { echo "$base.png is not 320 x 240: $size"; exit 1; }
done
printf '<QUORVEL></QUORVEL>\n' > "$folder/none.xml"
"$larkpack" pack "$folder/none.xml" "$folder/none.kovgames"
rm -rf "$folder/games"
"$previews" "$folder/none.kovgames" "$folder" | grep -q "holds no game"
[ -z "$(ls -A "$folder/games")" ] || { echo "previews of a file without games"; exit 1; }
echo "previews checked"
