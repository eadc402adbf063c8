#!/bin/sh
# Runs the libFuzzer targets of a fuzz build and reports what they found.
#
#   fuzz/run.sh BUILD SECONDS [TARGET ...]        TARGET: ini, script (default both)
#   fuzz/run.sh --check BUILD SECONDS TARGET      the test form: a fresh corpus
#                                                 from the seeds, status 1 on a finding
#
# The targets run side by side, one process each. A full run keeps what the
# fuzzer learns in BUILD/fuzz/work/TARGET (it grows from run to run) and its
# findings (crash-*, leak-*, timeout-*, oom-*) in BUILD/fuzz/findings/TARGET;
# the seeds in fuzz/corpus/TARGET are read, never written.
set -eu

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
if [ $# -lt 2 ]; then
  sed -n '2,10p' "$0" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=${*:-ini script}
src=$(cd "$(dirname "$0")" && pwd)

max_len() { if [ "$1" = ini ]; then echo 8192; else echo 4096; fi; }

run_one() {
  t=$1 work=$2 findings=$3 log=$4
  mkdir -p "$work" "$findings"
  # Leaks count as findings; a single input running 10 s is a hang.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$(max_len "$t")" -print_final_stats=1 -artifact_prefix="$findings/" \
      "$work" "$src/corpus/$t" >"$log" 2>&1
}

report() {
  t=$1 status=$2 findings=$3 log=$4
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "fuzz_$t: ${execs:-?} inputs in ${seconds} s, ${speed:-?} a second; last status: ${last:-none}"
  found=$(ls "$findings" 2>/dev/null | wc -l)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "fuzz_$t: FOUND (exit $status): $(ls "$findings" | sed "s|^|$findings/|" | tr '\n' ' ')"
    grep -E 'ERROR: |SUMMARY: |ini fuzz: |runtime error' "$log" | head -n 5 | sed 's/^/  /'
    echo "  full log: $log"
    return 1
  fi
  echo "fuzz_$t: nothing found"
}

for t in $targets; do
  if [ ! -x "$build/fuzz/fuzz_$t" ]; then
    echo "no $build/fuzz/fuzz_$t: build it with 'make fuzz-build'" >&2
    exit 2
  fi
done

if [ $check -eq 1 ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  status=0
  run_one "$targets" "$tmp/work" "$tmp/findings" "$tmp/log" || status=$?
  report "$targets" $status "$tmp/findings" "$tmp/log" || { cat "$tmp/log" | tail -n 40; exit 1; }
  exit 0
fi

mkdir -p "$build/fuzz/logs"
pids=""
for t in $targets; do
  run_one "$t" "$build/fuzz/work/$t" "$build/fuzz/findings/$t" "$build/fuzz/logs/$t.log" &
  pids="$pids $!"
done
failed=0
set -- $pids
for t in $targets; do
  status=0
  wait "$1" || status=$?
  shift
  report "$t" $status "$build/fuzz/findings/$t" "$build/fuzz/logs/$t.log" || failed=1
done
exit $failed
