#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one test program under an X server of its own and passes its exit status through:
#   with_own_display.sh PROGRAM [ARGUMENT...]
# Test programs that share a server see each other's windows come and go, and the toolkit
# ends a program on an X error about a window another program has just destroyed. Xvfb
# chooses a free display number itself (-displayfd), so parallel launches never race for one.
set -u

# Seconds to wait for the server to come up, and for it to go away when told to.
start_limit=30
stop_limit=10

if [ "$#" -eq 0 ]; then
    echo "usage: $0 PROGRAM [ARGUMENT...]" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 1
server=""
program=""

# Ends the process `$1` (TERM, then KILL once `$2` seconds have passed) and reaps it.
stop() {
    kill -TERM "$1" 2>/dev/null || return 0
    ticks=$(($2 * 10))
    while [ "$ticks" -gt 0 ] && kill -0 "$1" 2>/dev/null; do
        sleep 0.1
        ticks=$((ticks - 1))
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}

cleanup() {
    [ -n "$program" ] && stop "$program" "$stop_limit"
    [ -n "$server" ] && stop "$server" "$stop_limit"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The server writes its display number and a newline to fd 3 once it accepts clients.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/server.log" &
server=$!

ticks=$((start_limit * 10))
until [ "$(wc -l <"$work/display")" -ge 1 ]; do
    if ! kill -0 "$server" 2>/dev/null; then
        wait "$server"
        echo "$0: Xvfb ended with status $? before it took a display:" >&2
        cat "$work/server.log" >&2
        server=""
        exit 1
    fi
    if [ "$ticks" -le 0 ]; then
        echo "$0: Xvfb took no display within $start_limit seconds:" >&2
        cat "$work/server.log" >&2
        exit 1
    fi
    sleep 0.1
    ticks=$((ticks - 1))
done

# The server runs without access control files; an empty one keeps the caller's cookies
# for other displays out of the way.
: >"$work/Xauthority"
DISPLAY=":$(head -n 1 "$work/display")"
XAUTHORITY="$work/Xauthority"
export DISPLAY XAUTHORITY

# In the background, so that a TERM or INT to this script is handled at once (a shell runs
# its traps only after a foreground command has ended).
"$@" &
program=$!
wait "$program"
status=$?
program=""

# A program killed by a signal is reported as killed by it, not as an exit status.
if [ "$status" -gt 128 ]; then
    cleanup
    trap - EXIT INT TERM
    kill -s "$(kill -l "$status")" "$$"
fi
exit "$status"
