#!/bin/sh
# Flies the demo flight twice with the Windows build of kolvex-sim, once with the host's
# floating-point environment at its default and once in the hostile one (--hostile-fpu), and
# checks that the face, the summary and both companion files come out the same to the byte.
#
#   hostile_fpu_flight.sh EXAMPLES_FOLDER COMMAND...
set -u
examples=$1
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvex-fpu.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT INT TERM

# Only the texts and the files are compared: the pictures stay out.
grep -v '^render ' "$examples/demo.scenario" > "$work/flight.scenario" || exit 1
for run in default hostile; do
  mkdir "$work/$run" && cp "$examples/KOL-VEX.dat" "$work/$run"/ || exit 1
  option=
  [ $run = hostile ] && option=--hostile-fpu
  # shellcheck disable=SC2086 # no option is an empty word
  if ! (cd "$work/$run" && "$@" $option --watch ../flight.scenario > out.txt 2> err.txt); then
    echo "the $run run failed:" >&2
    cat "$work/$run/err.txt" >&2
    exit 1
  fi
done
if ! grep -qF "Task Ended" "$work/default/out.txt"; then
  echo "the flight did not reach Task Ended" >&2
  exit 1
fi
failed=no
for file in out.txt KOLVEX.MAX KOLVEX.TGT; do
  if ! cmp -s "$work/default/$file" "$work/hostile/$file"; then
    echo "$file differs in the hostile floating-point environment:" >&2
    diff "$work/default/$file" "$work/hostile/$file" | head -40 >&2
    failed=yes
  fi
done
[ $failed = no ]
