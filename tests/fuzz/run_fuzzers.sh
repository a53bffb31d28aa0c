#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every fuzz target of a fuzz build for a given time, and fails when one of them
# reports a crash, a leak, a hang or a sanitizer error:
#   tests/fuzz/run_fuzzers.sh SECONDS [BUILD_DIR]
# BUILD_DIR defaults to build-fuzz (configured with CC=clang CXX=clang++ and
# -DVELMORA_FUZZ=ON, target `fuzzers` built). FUZZ_JOBS targets run at once (default 2).
# Each target starts from a scratch copy of its seed corpus, so the repository's corpus is
# never written; the inputs it found, its log and any input that made it fail stay in the
# work folder, which is kept when a target failed or FUZZ_WORK names it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "$#" -lt 1 ] || [ "$#" -gt 2 ]; then
    echo "usage: $0 SECONDS [BUILD_DIR]" >&2
    exit 2
fi
seconds=$1
build=${2:-$root/build-fuzz}
jobs=${FUZZ_JOBS:-2}
case "$seconds" in
'' | *[!0-9]*) echo "$0: SECONDS must be a whole number" >&2; exit 2 ;;
esac

# One input running this long counts as a hang; memory beyond this as a fault.
input_timeout=10
rss_limit_mb=2048
# libFuzzer ends itself once the time is over; this much longer and it is stopped.
grace=120

if [ -n "${FUZZ_WORK:-}" ]; then
    work=$FUZZ_WORK
    mkdir -p "$work" || exit 1
    keep=1
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-fuzz.XXXXXX") || exit 1
    keep=0
fi

# UBSan's reports end the run like ASan's; leaks are looked for after every input.
ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:allocator_may_return_null=1}
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS UBSAN_OPTIONS

# Runs target $1 and leaves its exit status in $work/$1/status.
run_target() {
    name=$1
    target_work="$work/$name"
    mkdir -p "$target_work/corpus" "$target_work/artifacts"
    if [ -d "$here/corpus/$name" ]; then
        cp -R "$here/corpus/$name/." "$target_work/corpus/"
    fi
    # A target may ask for flags of its own (a larger input size, say) in <name>.flags,
    # and give the words of its input format in the dictionary <name>.dict.
    flags=""
    [ -f "$here/$name.flags" ] && flags=$(cat "$here/$name.flags")
    dict=""
    [ -f "$here/$name.dict" ] && dict="-dict=$here/$name.dict"
    # The target's own scratch files go into its work folder too.
    # shellcheck disable=SC2086
    TMPDIR="$target_work" timeout -k 10 $((seconds + grace)) "$root/tests/support/with_own_display.sh" \
        "$build/tests/fuzz/${name}_fuzz" \
        -max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb="$rss_limit_mb" \
        -print_final_stats=1 -artifact_prefix="$target_work/artifacts/" $flags ${dict:+"$dict"} \
        "$target_work/corpus" >"$target_work/log" 2>&1
    echo $? >"$target_work/status"
}

names=""
for source in "$here"/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    if [ ! -x "$build/tests/fuzz/${name}_fuzz" ]; then
        echo "$0: $build/tests/fuzz/${name}_fuzz is not built (cmake --build $build --target fuzzers)" >&2
        exit 2
    fi
    names="$names $name"
done

running=0
for name in $names; do
    run_target "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait

failed=0
for name in $names; do
    status=$(cat "$work/$name/status" 2>/dev/null || echo missing)
    final=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/$name/log" | tail -n 1)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name/log")
    if [ "$status" = 0 ] && [ -n "$final" ]; then
        echo "$name: ok, ${runs:-?} runs, ${speed:-?}/s: $final"
    else
        failed=1
        echo "$name: FAILED (exit status $status); the end of its log:" >&2
        tail -n 40 "$work/$name/log" >&2
        ls "$work/$name/artifacts" >&2
    fi
done

if [ "$failed" -ne 0 ] || [ "$keep" -eq 1 ]; then
    echo "Work folder with logs, corpora and failing inputs: $work"
else
    rm -rf "$work"
fi
exit "$failed"
