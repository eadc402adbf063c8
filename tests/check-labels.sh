#!/bin/sh
# Fails when a test of the build folder $1 carries none of the tiers' labels,
# so `ctest -L` never silently leaves one out.
set -eu
cd "$1"
missing=$(ctest -N -LE '^(unit|scenario|replay|browser|fuzz)$' | grep 'Test *#' || true)
if [ -n "$missing" ]; then
  echo "tests without a label (unit, scenario, replay, browser or fuzz):" >&2
  echo "$missing" >&2
  exit 1
fi
