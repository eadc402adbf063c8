#!/bin/sh
# Line, function and branch coverage of the INI store and the script reader
# reached by each fuzz target's corpus: the committed seeds plus what full
# runs kept in FUZZ_BUILD/fuzz/work.
#
#   fuzz/coverage.sh COVERAGE_BUILD [FUZZ_BUILD]
set -eu
if [ $# -lt 1 ]; then
  sed -n '2,6p' "$0" >&2
  exit 2
fi
cov=$(cd "$1" && pwd)
fuzz=${2:-}
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for t in ini script; do
  if [ "$t" = ini ]; then files="$src/src/platform/common/ini.cpp"; else files="$src/src/sim/script.cpp"; fi
  dirs="$src/fuzz/corpus/$t"
  if [ -n "$fuzz" ] && [ -d "$fuzz/fuzz/work/$t" ]; then dirs="$fuzz/fuzz/work/$t $dirs"; fi
  # -runs=0 runs every corpus file once and stops.
  LLVM_PROFILE_FILE="$tmp/$t.profraw" "$cov/fuzz/fuzz_$t" -runs=0 $dirs >"$tmp/$t.log" 2>&1
  llvm-profdata merge -sparse "$tmp/$t.profraw" -o "$tmp/$t.profdata"
  llvm-cov report "$cov/fuzz/fuzz_$t" -instr-profile="$tmp/$t.profdata" $files |
    awk -v t="$t" -v n="$(ls $dirs | wc -l)" '$1 ~ /\.cpp$/ {
      sub(".*/", "", $1)
      printf "fuzz_%s over %d files: %s lines %s (%d of %d), branches %s, regions %s\n",
             t, n, $1, $10, $8 - $9, $8, $13, $4 }'
done
