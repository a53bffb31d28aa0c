#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the message template: every text of the sources marked for translation.
#   extract.sh XGETTEXT SOURCE-DIR VERSION OUTPUT
# The references name files only, so moving code within a file changes nothing; and an
# existing template that differs only in its creation date is left as it is.
set -eu
xgettext=$1
source_dir=$2
version=$3
output=$4
case $output in /*) ;; *) output=$PWD/$output ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-pot.XXXXXX")
trap 'rm -rf "$work"' EXIT

cd "$source_dir"
find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$work/sources"
"$xgettext" --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ \
    --add-comments=TRANSLATORS: --add-location=file \
    --package-name=velmora --package-version="$version" \
    --copyright-holder="The Velmora developers" \
    --files-from="$work/sources" --output="$work/velmora.pot"

undated() {
    grep -v '^"POT-Creation-Date: ' "$1"
}
undated "$work/velmora.pot" >"$work/velmora.pot.undated"
if [ -f "$output" ] && undated "$output" | cmp -s - "$work/velmora.pot.undated"; then
    exit 0
fi
cp "$work/velmora.pot" "$output"
