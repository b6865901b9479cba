#!/bin/sh
# The guide's pictures must be what the current build renders: plays docs/guide.scenario again
# and compares every picture, pixel by pixel, with the one in docs/guide/.
#
#   guide_pictures.sh KOLVEX_SIM PNG_COMPARE REPOSITORY
set -u
sim=$1
compare=$2
repo=$3
fresh=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-guide-check.XXXXXX") || exit 1
trap 'rm -rf "$fresh"' EXIT INT TERM
sh "$repo/docs/render_guide.sh" "$sim" "$fresh" || exit 1

failed=0
for picture in "$fresh"/*.png; do
  name=$(basename "$picture")
  if [ ! -f "$repo/docs/guide/$name" ]; then
    echo "docs/guide/$name is missing" >&2
    failed=1
  elif ! "$compare" "$repo/docs/guide/$name" "$picture"; then
    echo "docs/guide/$name no longer shows what the build renders" >&2
    failed=1
  fi
done
for picture in "$repo"/docs/guide/*.png; do
  name=$(basename "$picture")
  if [ ! -f "$fresh/$name" ]; then
    echo "docs/guide/$name is no longer rendered by docs/guide.scenario" >&2
    failed=1
  fi
done
# Every picture is shown in the guide.
for picture in "$fresh"/*.png; do
  name=$(basename "$picture")
  grep -qF "(guide/$name)" "$repo/docs/guide.md" || {
    echo "docs/guide.md does not show guide/$name" >&2
    failed=1
  }
done
if [ $failed -ne 0 ]; then
  echo "./kolvex docs renders the pictures again" >&2
fi
exit $failed
