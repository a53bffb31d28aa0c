#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up a fresh Debian 12 machine for Velmora and builds it.
#   ./setup.sh run    install what is missing, build, start the editor
#   ./setup.sh test   install what is missing, build, run every test (the window's under a
#                     virtual X server), then again in a build with AddressSanitizer and
#                     UBSan, then run every fuzz target for a short while
set -eu
cd "$(dirname "$0")"

packages="build-essential cmake ninja-build pkg-config gettext libgtk2.0-dev acme"
# clang with its runtime libraries (libFuzzer and the sanitizers) builds the fuzz targets.
test_packages="libgtest-dev libbenchmark-dev xvfb xauth xdotool desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin appstream groff-base clang libclang-rt-14-dev"
# Seconds each fuzz target runs in the test command.
fuzz_seconds=20

install_missing() {
    missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" ||
            missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
}

jobs=$(nproc)

run_suite() {
    build_dir=$1
    shift
    cmake -S . -B "$build_dir" -G Ninja -DBUILD_TESTING=ON "$@"
    cmake --build "$build_dir" -j "$jobs"
    # Each window test starts an X server of its own (tests/support/with_own_display.sh);
    # the core's tests run without one.
    ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure
}

case "${1:-}" in
run)
    install_missing $packages
    cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
    cmake --build build -j "$jobs"
    exec build/src/velmora
    ;;
test)
    install_missing $packages $test_packages
    run_suite build
    # Leak reports come from the toolkit's own caches, not from the editor.
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        run_suite build-asan -DVELMORA_SANITIZE=ON
    # The fuzz build holds only the core library and the fuzz targets.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON
    cmake --build build-fuzz -j "$jobs" --target fuzzers
    FUZZ_JOBS=$jobs tests/fuzz/run_fuzzers.sh "$fuzz_seconds" build-fuzz
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
