#!/bin/sh
# Fails, naming each line, where a C++ file of ours is not as .clang-format
# writes it; `make format` rewrites them. The style's output differs between
# clang-format releases, so both use the one the dependencies install.
set -eu
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
mode=${1:-check}
files=$(find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.c' \) | sort)
if [ "$mode" = fix ]; then
  # shellcheck disable=SC2086
  "$CLANG_FORMAT" -i $files
else
  # shellcheck disable=SC2086
  "$CLANG_FORMAT" --dry-run --Werror $files
fi
