#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Start-up time of the editor against a bare GTK+ 2 window. Both programs start one after
# the other in every pair (the order alternating), each timed by map_timer from its start to
# the mapping of its window, then ended. Prints the medians of wall-clock and processor time
# and their ratios.
#   bench/startup/measure_startup.sh [BUILD_DIR [PAIRS [EDITOR]]]
# with the defaults build, 31 and the editor of BUILD_DIR; the timer and the bare window
# always come from BUILD_DIR, so another build of the editor can be held against them.
# By default all runs share one private virtual X server, as programs on a desktop share
# theirs. With FRESH_SERVER=1 every run gets a server of its own and its time counts from the
# server's start, so the server's own start-up (some 60 ms) is part of every figure.
set -eu

build=${1:-build}
pairs=${2:-31}
editor=${3:-$build/src/velmora}
bare=$build/bench/startup/bare_window
timer=$build/bench/startup/map_timer
fresh=${FRESH_SERVER:-0}
for program in "$editor" "$bare" "$timer"; do
    [ -x "$program" ] || { echo "missing $program: build the tests first" >&2; exit 1; }
done
absolute() {
    case $1 in
    /*) echo "$1" ;;
    *) echo "$PWD/$1" ;;
    esac
}
editor=$(absolute "$editor")
bare=$(absolute "$bare")
timer=$(absolute "$timer")

work=$(mktemp -d)
xvfb_pid=""
stop_server() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
cleanup() {
    stop_server
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

now_ms() {
    awk -v ns="$(date +%s%N)" 'BEGIN { printf "%.3f", ns / 1e6 }'
}

# Starts a private server; it writes the display number it chose once it accepts clients.
start_server() {
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    tries=0
    until [ -s "$work/display" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 1000 ] || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.01
    done
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

# The editor reads and writes its settings here; the first, unmeasured start writes them,
# so every measured start reads them as a user's start does.
XDG_CONFIG_HOME=$work/config
export XDG_CONFIG_HOME
mkdir -p "$XDG_CONFIG_HOME"
# Anything a start writes elsewhere goes to the working folder; keep it in the scratch one.
cd "$work"

# Appends "<wall ms> <processor ms>" of one start of $1 to the file $2; a run that fails (a
# loaded machine can make the server refuse a client) is tried again, twice at most.
time_one() {
    for attempt in 1 2 3; do
        if try_one "$1" "$2"; then
            return 0
        fi
        echo "run of $1 failed, attempt $attempt" >&2
    done
    exit 1
}

try_one() {
    if [ "$fresh" = 1 ]; then
        started=$(now_ms)
        start_server
        ready=$(now_ms)
        result=$("$timer" "$1") || { stop_server; return 1; }
        stop_server
        echo "$result" | awk -v s="$started" -v r="$ready" '{ print $1 + r - s, $2 }' >>"$2"
    else
        result=$("$timer" "$1") || return 1
        echo "$result" >>"$2"
    fi
}

[ "$fresh" = 1 ] || start_server
time_one "$editor" /dev/null
time_one "$bare" /dev/null
i=0
while [ "$i" -lt "$pairs" ]; do
    if [ $((i % 2)) -eq 0 ]; then
        time_one "$editor" "$work/editor"
        time_one "$bare" "$work/bare"
    else
        time_one "$bare" "$work/bare"
        time_one "$editor" "$work/editor"
    fi
    i=$((i + 1))
done

median() {
    sort -n | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

editor_wall=$(cut -d' ' -f1 "$work/editor" | median)
bare_wall=$(cut -d' ' -f1 "$work/bare" | median)
editor_cpu=$(cut -d' ' -f2 "$work/editor" | median)
bare_cpu=$(cut -d' ' -f2 "$work/bare" | median)
pair_ratio=$(paste -d' ' "$work/editor" "$work/bare" | awk '{ print $1 / $3 }' | median)

[ "$fresh" = 1 ] && echo "each run on a fresh X server, timed from its start"
echo "pairs:                     $pairs"
echo "editor to mapped (median): $editor_wall ms, processor $editor_cpu ms"
echo "bare window (median):      $bare_wall ms, processor $bare_cpu ms"
awk -v e="$editor_wall" -v b="$bare_wall" -v ec="$editor_cpu" -v bc="$bare_cpu" \
    -v p="$pair_ratio" 'BEGIN {
    printf "ratio of the medians:      %.3f (processor %.3f)\n", e / b, ec / bc
    printf "median of the pair ratios: %.3f\n", p
}'
