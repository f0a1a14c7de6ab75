#!/usr/bin/env bash
# Fails on any #include that goes up the layer order. From the bottom: base (library/,
# platform/), its toolkit ui (library/ui/, platform/qt/), records (catalogue/), table (table/ and
# the game model's vocabulary in engine/model/), game (kovGame*, kovApplicationPort*,
# kovSolitaire* in engine/model/, engine/behaviours/), app (app/). A file may include its own
# layer and the layers below it; only app may include the toolkit, and only ui and app Qt. The
# list of installed card sets (table/kovCardSetInfo, table/kovCardSetList) is read from files
# alone and belongs with the records. The start screen (catalogue/kovGameList*) is a layer of
# its own between game and app: it shows the records with the toolkit and starts games.
set -eu
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

folders=()
for folder in library platform catalogue table engine app; do
    [ -d "$folder" ] && folders+=("$folder")
done
files=""
if [ ${#folders[@]} -gt 0 ]; then
    files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi
if [ -z "$files" ]; then
    echo "no sources found under $root" >&2
    exit 2
fi

# shellcheck disable=SC2086
awk '
function layer(path) {
    if (path ~ /^(library\/ui|platform\/qt)\//) return "ui"
    if (path ~ /^(library|platform)\//) return "base"
    if (path ~ /^catalogue\/kovGameList/) return "listview"
    if (path ~ /^catalogue\//) return "records"
    if (path ~ /^table\/kovCardSet(Info|List)\./) return "records"
    if (path ~ /^engine\/model\/(kovGame|kovApplicationPort|kovSolitaire)/) return "game"
    if (path ~ /^engine\/behaviours\//) return "game"
    if (path ~ /^(engine\/model|table)\//) return "table"
    if (path ~ /^app\//) return "app"
    return ""
}
BEGIN {
    below["base"] = " base "
    below["ui"] = " ui base "
    below["records"] = " records base "
    below["table"] = " table records base "
    below["game"] = " game table records base "
    below["listview"] = " listview ui game table records base "
    below["app"] = " app listview ui game table records base "
}
FNR == 1 { from = layer(FILENAME); checked++ }
/^[ \t]*#[ \t]*include[ \t]*"/ {
    match($0, /"[^"]*"/)
    target = substr($0, RSTART + 1, RLENGTH - 2)
    to = layer(target)
    if (to != "" && index(below[from], " " to " ") == 0) {
        printf "%s:%d: includes \"%s\" (%s may not include %s)\n", FILENAME, FNR, target, from, to
        bad++
    }
}
/^[ \t]*#[ \t]*include[ \t]*<Q/ {
    if (from != "ui" && from != "listview" && from != "app") {
        printf "%s:%d: includes Qt (%s is plain C++): %s\n", FILENAME, FNR, from, $0
        bad++
    }
}
END {
    if (bad > 0) exit 1
    printf "checked %d files: every include goes down the layers\n", checked
}' $files
