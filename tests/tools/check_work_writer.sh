#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that the window's work has one writer:
#   check_work_writer.sh SOURCE-DIR
# No source of src/ but shell/state.cpp assigns to the work's globals, changes a member of
# them, takes the address of one (which a decoder or a g_clear_ would write through) or
# frees one. A conditional `? &name :` hands a pointer on for reading and is allowed.
set -u
cd "$1/src" || exit 2
names='picture_loaded|pixbuf_picture|picture_data|utf8_path_and_filename_picture|utf8_path_and_filename_project|border_color_index|program_extras'
writes="(^|[^a-z_.>])($names)[[:space:]]*(=[^=]|\+=|-=|\+\+|--)|(^|[^a-z_])($names)(\.|->)[a-z_.]+[[:space:]]*(=[^=]|\+=|-=)|(^|[^a-z_])($names)\.[a-z_]+\.(clear|assign|append|push_back)\(|(^|[^&?][[:space:]]*)&($names)\b|g_free\(($names)\)"

status=0
for file in $(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | sort); do
    [ "$file" = shell/state.cpp ] && continue
    # Comments say what they like.
    found=$(sed 's|//.*||' "$file" | grep -nE "$writes" | grep -vE "\?[[:space:]]*&($names)\b")
    if [ -n "$found" ]; then
        echo "$found" | sed "s|^|$file:|; s|\$| (the work is changed through shell/state.h)|" >&2
        status=1
    fi
done
exit $status
