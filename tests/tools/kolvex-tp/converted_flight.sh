#!/bin/sh
# A ".cup" file with a task, converted by kolvex-tp and flown with kolvex-sim: switch-on, task A
# selected, declared and started, every point reached, "Task Ended".
#
#   converted_flight.sh KOLVEX_TP KOLVEX_SIM FIXTURES
set -u
tp=$1
sim=$2
fixtures=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-tp-flight.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work" || exit 1

"$tp" convert "$fixtures/flight.cup" > KOL-VEX.dat 2> convert.txt
if ! "$tp" check KOL-VEX.dat > check.txt; then
  echo "the converted file does not pass the check" >&2
  cat convert.txt check.txt >&2
  exit 1
fi
if ! "$sim" --frame-ms 500 --watch "$fixtures/flight.scenario" > out.txt 2> err.txt; then
  cat err.txt >&2
  exit 1
fi
if [ -s err.txt ]; then
  echo "kolvex-sim warned about the converted file:" >&2
  cat err.txt >&2
  exit 1
fi
for want in "Arrival! Kolvex Field" "Arrival! Alder Mill" "Arrival! Brook Farm" "Task Ended"; do
  if ! grep -qF -- "$want" out.txt; then
    echo "the flight's output lacks: $want" >&2
    tail -40 out.txt >&2
    exit 1
  fi
done
