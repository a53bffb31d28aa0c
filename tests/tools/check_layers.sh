#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that the includes of the editor's sources point down only:
#   check_layers.sh SOURCE-DIR
# The folders of src/ in their order from the bottom: a file may include the headers of its
# own folder and of the folders below it, never of one above. The folders of the core
# library come first and need no window: none of their files includes a header of the
# toolkit's window side (gtk/, gdk/), nor one of the window's folders above them.
set -u
cd "$1/src" || exit 2
core_layers="core picture bars export"
window_layers="raster shell"
layers="$core_layers $window_layers"

rank() {
    n=0
    for layer in $layers; do
        [ "$layer" = "$1" ] && { echo "$n"; return; }
        n=$((n + 1))
    done
    echo ""
}

status=0
for folder in $layers; do
    own=$(rank "$folder")
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -f "$file" ] || continue
        for included in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z]*\)\/.*/\1/p' "$file"); do
            theirs=$(rank "$included")
            if [ -z "$theirs" ]; then
                echo "$file includes from $included/, which is no folder of src/" >&2
                status=1
            elif [ "$theirs" -gt "$own" ]; then
                echo "$file includes from $included/, a layer above $folder/" >&2
                status=1
            fi
        done
    done
done
for folder in $core_layers; do
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -f "$file" ] || continue
        for included in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(gtk\|gdk\)\/.*/\1/p' "$file"); do
            echo "$file includes the toolkit's $included/, which the core library does without" >&2
            status=1
        done
    done
done
for folder in *; do
    [ -d "$folder" ] && [ -z "$(rank "$folder")" ] &&
        echo "src/$folder has no place among the layers ($layers)" >&2 && status=1
done
exit $status
