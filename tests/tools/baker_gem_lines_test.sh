#!/usr/bin/env bash
# The baker refuses gem lines it cannot draw as meant, naming the file and the
# group: two groups of one setting and mark (gems of one cut would then differ
# only in colour), a setting out of range, a line without its mark.
#   baker_gem_lines_test.sh BAKER ASSET_SOURCES WORK_DIR
set -euo pipefail
baker="$1" sources="$2" work="$3"
status=0
check() {  # check NAME SED_EDIT EXPECTED_MESSAGE
  local dir="$work/$1"
  rm -rf "$dir" && mkdir -p "$dir/src/faces"
  sed "$2" "$sources/faces/dimand.txt" >"$dir/src/faces/dimand.txt"
  local out code=0
  out="$("$baker" --src "$dir/src" --out "$dir/out" --only Dimand 2>&1)" || code=$?
  if [ "$code" -eq 0 ] || [[ "$out" != *"$dir/src/faces/dimand.txt: $3"* ]]; then
    echo "FAIL $1: status $code, said: $out"
    status=1
  else
    echo "ok   $1"
  fi
}
check shared-gold 's/^gem 02 #1b37a6 1 0/gem 02 #1b37a6 0 0/' "gem groups 01 and 02 have the same setting and mark"
check setting-out-of-range 's/^gem 03 #044520 2 0/gem 03 #044520 8 0/' "bad gem line for group 03"
check no-mark 's/^gem 04 #6a2499 3 0.*/gem 04 #6a2499 3/' "gem NN #colour SETTING MARK"
exit $status
