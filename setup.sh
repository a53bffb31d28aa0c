#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Sets up a fresh Debian 12 machine for Velmora and builds it.
#   ./setup.sh run    install what is missing, build, start the editor
#   ./setup.sh test   install what is missing, build, run every test (the window's under a
#                     virtual X server), build and check the Debian package, run the tests
#                     again in a build with AddressSanitizer and UBSan, then run every fuzz
#                     target for a short while
set -eu
cd "$(dirname "$0")"

packages="build-essential cmake ninja-build pkg-config gettext libgtk2.0-dev acme"
# clang with its runtime libraries (libFuzzer and the sanitizers) builds the fuzz targets.
# 64tass and cc65 (ca65, ld65) assemble the raster tables in the tests, as acme does.
test_packages="64tass cc65 libgtest-dev libbenchmark-dev xvfb xauth xdotool desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin appstream groff-base clang libclang-rt-14-dev"
# The Debian package is built in a copy of the tree and checked by lintian.
package_packages="debhelper dpkg-dev lintian rsync"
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

# Builds the Debian package in a copy of the tree, which keeps the tree as it was, checks it
# with lintian, looks for the files that make the installed editor and starts the packaged
# program from a scratch root.
check_package() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    rsync -a --exclude=/.git --exclude=/build/ --exclude='/build-*/' --exclude='/obj-*/' \
        ./ "$work/velmora/"
    (cd "$work/velmora" && dpkg-buildpackage -us -uc -b -J"$jobs")
    deb=$(echo "$work"/velmora_*.deb)
    lintian --fail-on error "$work"/velmora_*.changes
    contents=$(dpkg-deb -c "$deb")
    wanted="usr/bin/velmora usr/share/applications/velmora.desktop
        usr/share/metainfo/org.example.velmora.metainfo.xml
        usr/share/icons/hicolor/48x48/apps/velmora.png usr/share/man/man1/velmora.1.gz
        usr/share/locale/de/LC_MESSAGES/velmora.mo"
    for file in $wanted; do
        printf '%s\n' "$contents" | grep -q " \./$file\$" || {
            echo "$0: the package lacks /$file" >&2
            exit 1
        }
    done
    # The MIME types are installed by a tree whose data/ holds a shared-mime-info file.
    if grep -qs '<mime-info' data/*.xml; then
        printf '%s\n' "$contents" | grep -q ' \./usr/share/mime/packages/[^/]*\.xml$' || {
            echo "$0: the package lacks the MIME types in /usr/share/mime/packages" >&2
            exit 1
        }
    fi
    dpkg-deb -x "$deb" "$work/root"
    "$work/root/usr/bin/velmora" --version
    rm -rf "$work"
    trap - EXIT
}

case "${1:-}" in
run)
    install_missing $packages
    cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
    cmake --build build -j "$jobs"
    exec build/src/velmora
    ;;
test)
    install_missing $packages $test_packages $package_packages
    run_suite build
    check_package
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
