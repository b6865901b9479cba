#!/bin/sh
# kolvex-sim as a newcomer meets it: --help, every option in the README, a flight log replayed
# without a scenario (the instrument switched on, the flight told, the map drawn), pictures at
# changes of the face, a render into a missing folder refused, --watch into a pipe.
#
#   newcomer.sh KOLVEX_SIM REPOSITORY
set -u
sim=$1
repo=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-newcomer.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
cp "$repo/examples/KOL-VEX.dat" "$work"/ && cd "$work" || exit 1
failed=0
problem() {
  echo "$*" >&2
  failed=1
}

# --help: the usage on standard output, exit 0; every option it names is in the README.
"$sim" --help > help.txt 2> help.err
[ $? -eq 0 ] || problem "--help does not exit 0"
grep -q '^usage: kolvex-sim' help.txt || problem "--help prints no usage"
for option in $(grep -o -- '--[a-z-]*' help.txt | sort -u); do
  grep -qF -- "\`$option" "$repo/README.md" || problem "the README does not explain $option"
done
for command in position altitude units wind var press click frame advance wait fly replay \
  render face show files generate say summary; do
  grep -q "^  .*\b$command\b" help.txt || problem "--help does not name the command $command"
  grep -qF "\`$command" "$repo/README.md" || problem "the README does not explain $command"
done

# A log of nine minutes: from 5.5 km south of Kolvex Field (52:00.000N 010:00.000E) straight
# north across it at about 74 km/h, a fix every 4 s.
awk 'BEGIN {
  print "AXXX001 test log"
  for (t = 0; t <= 540; t += 4) {
    s = 10 * 3600 + t
    m = 57000 + int(t * 11.11)
    printf "B%02d%02d%02d%02d%05dN%03d%05dEA%05d%05d\n", s / 3600, s / 60 % 60, s % 60, \
      51 + int(m / 60000), m % 60000, 10, 0, 400, 420
  }
}' > north.igc

# Without a scenario the instrument is switched on at the log's start, with a word on stderr.
"$sim" --replay north.igc --map map.png --render-on-change changes > replay.txt 2> replay.err
[ $? -eq 0 ] || problem "--replay without a scenario failed: $(cat replay.err)"
grep -q "pressed ON" replay.err || problem "the switch-on is not reported: $(cat replay.err)"
for want in "Flight log north.igc: 10:00:00 to 10:09:00, 9 min 00 s" \
  "log 10:0[0-9]:[0-9][0-9]  Close To Kolvex Field" \
  "log 10:0[0-9]:[0-9][0-9]  Arrival! Kolvex Field" "stopwatch started"; do
  grep -q -- "$want" replay.txt || problem "the replay summary lacks: $want"
done
grep -q "Legs flown" replay.txt && problem "a replay summary counts legs flown"
# 11.0 km along the log: 5.5 km to the field and as far past it.
grep -Eq "1[01]\.[0-9] km along the log" replay.txt || problem "wrong distance: $(cat replay.txt)"
head -c 8 map.png | od -An -c | grep -q 'P   N   G' || problem "no map drawn"
# Switch-on, Close To, Arrival!, Close To again after the field: a picture at each change of
# the two lines (the readouts change every tick without one).
pictures=$(ls changes | wc -l)
[ "$pictures" -ge 3 ] && [ "$pictures" -le 6 ] ||
  problem "$pictures pictures at changes of page or text: $(ls changes)"

# The switch-on at the log's start warns, as a pressed ON does, when KOL-VEX.dat is missing.
mkdir empty
(cd empty && "$sim" --replay ../north.igc > replay.txt 2> replay.err)
grep -q "switched on without KOL-VEX.dat" empty/replay.err ||
  problem "no warning of the missing turnpoint file: $(cat empty/replay.err)"

# A scenario that switches on itself gets no second press.
printf 'press on\n' > on.scenario
"$sim" --replay north.igc on.scenario > on.txt 2> on.err
grep -q "pressed ON" on.err && problem "ON pressed again after the scenario's"
grep -q "Arrival! Kolvex Field" on.txt || problem "the scenario's switch-on was undone"

# render into a folder that does not exist: an error, and no folder made.
printf 'press on\nframe\nrender no/such/face.png\n' > render.scenario
"$sim" render.scenario > render.txt 2> render.err
[ $? -eq 2 ] || problem "render into a missing folder does not fail with 2"
grep -q "no folder no/such" render.err || problem "render gives no reason: $(cat render.err)"
[ -e no ] && problem "render made a folder"

# --watch into a pipe: every face as plain text, no cursor movement.
printf 'press on\nwait 3000\npress right\nwait 1000\n' > watch.scenario
"$sim" --watch watch.scenario > watch.txt 2> watch.err
[ "$(grep -c 'ON \[ \]' watch.txt)" -ge 2 ] || problem "--watch into a pipe lost faces"
grep -q "$(printf '\033')" watch.txt && problem "--watch into a pipe moves the cursor"
# On a terminal (script gives it one): the face redrawn in place from the top left corner.
if command -v script > /dev/null 2>&1; then
  script -qc "'$sim' --watch watch.scenario" /dev/null > terminal.txt 2>&1
  [ "$(grep -c "$(printf '\033')\[H" terminal.txt)" -ge 2 ] ||
    problem "--watch on a terminal does not redraw in place"
fi

exit $failed
