#!/bin/sh
# kolvex-tp's command line: exit codes, the streams, and its files on the real data.
#
#   cli.sh SHARED_DATA COMMAND...     (COMMAND runs kolvex-tp, under Wine for Windows)
set -u
data=$1
shift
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

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "kolvex-tp command line: all passed"
