#!/bin/sh
# kolvex-sim --window in a real window: under Wine on a virtual X display (Xvfb), a short
# scenario switches the instrument on; the screen, taken with the X tools (xwd) while the window
# shows, and the window's own --screenshot must both show the face as the module's bitmap with
# the home point's texts in their boxes. The window must then close by itself, with status 0.
#
#   window_screenshot.sh EXAMPLES_FOLDER FACE.bmp CHECKER WINE KOLVEX-SIM.EXE
# (CHECKER is window_check, run under WINE as well.)
set -u
examples=$1
face=$2
checker=$3
wine=$4
sim=$5
for tool in xvfb-run xwd xwdtopnm pngtopnm; do
  if ! command -v $tool > /dev/null 2>&1; then
    echo "skipped: $tool is missing (Debian: xvfb, x11-apps, netpbm)" >&2
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-window.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
cp "$examples/KOL-VEX.dat" "$work"/ || exit 1
cat > "$work/switch-on.scenario" <<'SCENARIO'
units 2
altitude 950
position 51.975 9.97
say Switched on near home.
press on
wait 20000
SCENARIO

# Run on the virtual display: the window plays the scenario at twice real time while the
# screen is taken once a second until the face shows as it should.
cat > "$work/on-display.sh" <<'INNER'
wine=$1; sim=$2; checker=$3; face=$4
"$wine" "$sim" --window --speed 2 switch-on.scenario --screenshot window.png 2> sim.err &
pid=$!
seen=no
while kill -0 $pid 2> /dev/null; do
  if xwd -root -silent 2> /dev/null | xwdtopnm > screen.ppm 2> /dev/null &&
    "$wine" "$checker" "$face" screen.ppm first_line second_line > check.out 2>&1; then
    seen=yes
    break
  fi
  sleep 1
done
wait $pid
status=$?
echo "$seen $status" > result
INNER
# Wine keeps its desktop in the running wineserver, bound to the display it was started on (none,
# in the other tests): the window needs a server started on the virtual display, and the tests
# after this one need one without it.
restart_wine() {
  wineserver -k > /dev/null 2>&1
  wineserver -w > /dev/null 2>&1
}
restart_wine
(cd "$work" && xvfb-run -a -s "-screen 0 640x480x24" sh on-display.sh "$wine" "$sim" "$checker" \
  "$face") > /dev/null 2>&1
restart_wine

failed=no
if ! [ -f "$work/result" ]; then
  echo "the virtual display did not run" >&2
  exit 1
fi
read -r seen status < "$work/result"
if [ "$status" != 0 ]; then
  echo "kolvex-sim --window ended with status $status:" >&2
  cat "$work/sim.err" >&2
  failed=yes
fi
if [ "$seen" != yes ]; then
  echo "the screen never showed the face as it should:" >&2
  cat "$work/check.out" >&2
  failed=yes
fi
if ! pngtopnm "$work/window.png" > "$work/window.ppm" 2> /dev/null; then
  echo "kolvex-sim wrote no readable window.png" >&2
  failed=yes
elif ! (cd "$work" && "$wine" "$checker" "$face" window.ppm first_line second_line); then
  echo "the window's own screenshot does not show the face as it should" >&2
  failed=yes
fi
[ $failed = no ]
