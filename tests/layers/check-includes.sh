#!/usr/bin/env bash
# Fails on any #include that goes up the layer order, on Qt in a plain layer and on a source
# that belongs to no layer. The layers and their folders are the build's: cmake/layers.txt,
# read here as the top-level CMakeLists.txt reads it. A file belongs to the layer of the longest
# listed folder that holds it; it may include its own layer and every layer that one links.
#
#   check-includes.sh [ROOT [MAP]]   (ROOT: the tree to check, default this script's tree;
#                                     MAP: the layer map, default that tree's cmake/layers.txt)
set -eu
here=$(cd "$(dirname "$0")/../.." && pwd)
root=${1:-$here}
map=${2:-$here/cmake/layers.txt}
[ -f "$map" ] || { echo "no layer map at $map" >&2; exit 2; }
map=$(cd "$(dirname "$map")" && pwd)/${map##*/}
cd "$root"

# The top folders the map names, those the tree has.
folders=()
for folder in $(awk '/^[^# \t]/ { for (i = 4; i <= NF; i++) { split($i, p, "/"); print p[1] } }' "$map" | sort -u); do
    [ -d "$folder" ] && folders+=("$folder")
done
files=""
if [ ${#folders[@]} -gt 0 ]; then
    files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi

# shellcheck disable=SC2086
awk '
# The layer of a path: that of the longest listed folder holding it, or "" for none.
function layer(path,    best, folder) {
    best = ""
    for (folder in folderLayer)
        if (index(path, folder "/") == 1 && length(folder) > length(best))
            best = folder
    return best == "" ? "" : folderLayer[best]
}
# The map comes first. Its layers come from the bottom, so every layer a line links is known.
FNR == NR {
    if ($0 ~ /^[^# \t]/) {
        name = $1
        qt[name] = ($2 == "qt")
        below[name] = " " name " "
        n = split($3 == "-" ? "" : $3, links, ",")
        for (i = 1; i <= n; i++) {
            m = split(below[links[i]], lower, " ")
            for (j = 1; j <= m; j++)
                if (index(below[name], " " lower[j] " ") == 0)
                    below[name] = below[name] lower[j] " "
        }
        for (i = 4; i <= NF; i++)
            folderLayer[$i] = name
    }
    next
}
FNR == 1 {
    from = layer(FILENAME)
    checked++
    if (from == "") {
        printf "%s: belongs to no layer (add its folder to the layer map)\n", FILENAME
        bad++
    }
}
from == "" { next }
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
    if (!qt[from]) {
        printf "%s:%d: includes Qt (%s is plain C++): %s\n", FILENAME, FNR, from, $0
        bad++
    }
}
END {
    if (bad > 0) exit 1
    printf "checked %d files: every include goes down the layers\n", checked
}' "$map" $files
