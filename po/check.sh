#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that the translations are complete and in step with the sources:
#   check.sh XGETTEXT SOURCE-DIR VERSION
# po/velmora.pot must hold exactly the marked texts of the sources, and every po/LANG.po
# named in po/LINGUAS must translate all of them, none fuzzy, with the printf formats, the
# spaces around the text and one mnemonic underscore where the original has one.
set -u
# The tools' reports are read below: they must not come in the caller's language.
LC_ALL=C
export LC_ALL

# Run by msgexec for each message: the original in MSGEXEC_MSGID, the translation on
# standard input.
if [ "${1:-}" = --message ]; then
    translation=$(cat; echo .)
    translation=${translation%.}
    original=$MSGEXEC_MSGID
    [ -z "$original" ] && exit 0
    edges() {
        lead=${1%%[! ]*}
        trail=${1##*[! ]}
        echo "[$lead][$trail]"
    }
    underscores() {
        printf %s "$1" | tr -cd _ | wc -c
    }
    status=0
    if [ "$(edges "$original")" != "$(edges "$translation")" ]; then
        echo "$2: the spaces around \"$original\" differ in \"$translation\"" >&2
        status=1
    fi
    if [ "$(underscores "$original")" -eq 1 ] && [ "$(underscores "$translation")" -ne 1 ]; then
        echo "$2: \"$translation\" needs one mnemonic underscore, as \"$original\" has" >&2
        status=1
    fi
    exit "$status"
fi

xgettext=$1
source_dir=$2
version=$3
po_dir=$source_dir/po

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-po-check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failed=0

"$po_dir/extract.sh" "$xgettext" "$source_dir" "$version" "$work/velmora.pot" || exit 1
undated() {
    grep -v '^"POT-Creation-Date: ' "$1"
}
undated "$work/velmora.pot" >"$work/fresh"
if ! undated "$po_dir/velmora.pot" | diff -u - "$work/fresh" >"$work/diff"; then
    echo "po/velmora.pot is out of date with the sources; run" >&2
    echo "  cmake --build build --target update-po" >&2
    echo "and translate what it marks. The difference:" >&2
    cat "$work/diff" >&2
    failed=1
fi

for language in $(grep -v '^#' "$po_dir/LINGUAS"); do
    po=$po_dir/$language.po
    # Every text of the template, translated and not fuzzy.
    msgcmp "$po" "$po_dir/velmora.pot" || failed=1
    statistics=$(msgfmt --check --statistics --output-file=/dev/null "$po" 2>&1) || failed=1
    case $statistics in
    *fuzzy* | *untranslated*)
        echo "$language.po: $statistics" >&2
        failed=1
        ;;
    esac
    msgexec --input="$po" "$0" --message "$language.po" || failed=1
done
exit "$failed"
