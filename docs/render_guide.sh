#!/bin/sh
# Renders the pictures of the pilot's guide: plays docs/guide.scenario with kolvex-sim on the
# example turnpoint file, in a fresh folder, and leaves the pictures in FOLDER.
#
#   render_guide.sh KOLVEX_SIM FOLDER
set -eu
sim=$1
out=$2
case $sim in /*) ;; *) sim=$(pwd)/$sim ;; esac
docs=$(cd "$(dirname "$0")" && pwd)
[ -d "$out" ] || { echo "render_guide.sh: no folder $out" >&2; exit 2; }
out=$(cd "$out" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-guide.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
cp "$docs/../examples/KOL-VEX.dat" "$work"/
mkdir "$work/guide"
(cd "$work" && "$sim" --frame-ms 500 "$docs/guide.scenario" > "$work/narration.txt")
cp "$work"/guide/*.png "$out"/
