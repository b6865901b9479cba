#!/bin/sh
# kolvex-tp's command line: exit codes, the streams, the pilot's file kept safe, and its files on
# the real data.
#
#   cli.sh SHARED_DATA FIXTURES COMMAND...     (COMMAND runs kolvex-tp, under Wine for Windows)
set -u
data=$1
fixtures=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-tp-cli.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work" || exit 1
failures=0

# expect STATUS DESCRIPTION ARGUMENTS...: runs kolvex-tp, output in out.txt and err.txt.
expect() {
  want=$1
  what=$2
  shift 2
  "$@" > out.txt 2> err.txt
  got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want" >&2
    cat out.txt err.txt >&2
    failures=$((failures + 1))
  fi
}

expect 0 "--help" "$@" --help
grep -q "kolvex-tp check FILE" out.txt || { echo "FAIL: --help prints no usage" >&2; failures=$((failures + 1)); }
expect 2 "no command" "$@"
# A usage error: what is wrong, the short usage and where the help is, not the whole help.
[ "$(wc -l < err.txt)" -le 5 ] && grep -q -- "--help tells more" err.txt ||
  { echo "FAIL: usage error message" >&2; cat err.txt >&2; failures=$((failures + 1)); }
expect 2 "unknown command" "$@" frobnicate
expect 2 "check without a file" "$@" check
expect 2 "check of a missing file" "$@" check missing.dat
grep -q "cannot read missing.dat" err.txt || { echo "FAIL: no message for a missing file" >&2; failures=$((failures + 1)); }
expect 2 "convert with a bad --around" "$@" convert "$data/euregio9.cup" --around north 8

expect 0 "check euregio9.dat" "$@" check "$data/euregio9.dat"
grep -q "0 errors, 2 warnings" out.txt || { echo "FAIL: euregio9.dat summary" >&2; cat out.txt >&2; failures=$((failures + 1)); }
expect 0 "convert euregio9.cup" "$@" convert "$data/euregio9.cup"
cp out.txt KOL-VEX.dat
grep -q "99 written" err.txt || { echo "FAIL: convert summary" >&2; cat err.txt >&2; failures=$((failures + 1)); }
[ "$(tr -cd '\r' < KOL-VEX.dat | wc -c)" -eq 99 ] || { echo "FAIL: not CRLF" >&2; failures=$((failures + 1)); }
expect 0 "check the converted file" "$@" check KOL-VEX.dat

printf '1,52:00.000N,010:00.000E,1M,HT,Home,\r\n2,52:30.000N,010:00.000E,1M,T,North,\r\nA0,1,0\r\nA1,2,10\r\n' > task.dat
expect 1 "check a wrong leg" "$@" check task.dat
grep -q "task.dat:4: error: leg distance 10 km differs from the 55.6 km" out.txt ||
  { echo "FAIL: wrong leg not reported" >&2; cat out.txt >&2; failures=$((failures + 1)); }
expect 0 "legs in place" "$@" legs task.dat --in-place
grep -q "A1,2,55.6" task.dat && grep -q "A1,2,10" task.dat.bak ||
  { echo "FAIL: legs --in-place" >&2; failures=$((failures + 1)); }
expect 0 "check after legs" "$@" check task.dat

# convert -o: a failed conversion leaves the pilot's file byte for byte as it was; a successful
# one keeps it as a backup.
cp "$fixtures/KOL-VEX.dat" KOL-VEX.dat
cp KOL-VEX.dat pilots.dat
same_as_before() {
  if ! cmp -s KOL-VEX.dat pilots.dat || [ -e KOL-VEX.dat.bak ] || ls | grep -q kolvex-tp-new; then
    echo "FAIL: $1 changed the pilot's file" >&2
    failures=$((failures + 1))
  fi
}
expect 2 "convert with an unknown --home" "$@" convert "$fixtures/flight.cup" --home Nowhere -o KOL-VEX.dat
same_as_before "an unknown --home"
expect 2 "convert of a cut-off GPX" "$@" convert "$fixtures/cut.gpx" -o KOL-VEX.dat
same_as_before "a cut-off GPX"
grep -q "^kolvex-tp: nothing written: KOL-VEX.dat stays as it was" err.txt ||
  { echo "FAIL: a failed convert -o does not say the file stays" >&2; cat err.txt >&2; failures=$((failures + 1)); }
expect 2 "convert of an unreadable input" "$@" convert missing.cup -o KOL-VEX.dat
same_as_before "an unreadable input"
expect 0 "convert -o over the pilot's file" "$@" convert "$fixtures/task-code-0-02.cup" -o KOL-VEX.dat
cmp -s KOL-VEX.dat.bak pilots.dat && grep -q "^A1,1,14.2" KOL-VEX.dat && [ ! -s out.txt ] ||
  { echo "FAIL: convert -o made no backup or wrote elsewhere" >&2; cat err.txt >&2; failures=$((failures + 1)); }
expect 0 "check the converted 0:02 task" "$@" check KOL-VEX.dat
grep -q "0 errors, 0 warnings" out.txt || { echo "FAIL: the 0:02 task" >&2; cat out.txt >&2; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "kolvex-tp command line: all passed"
