#!/usr/bin/env bash
# Runs the binary the way a person or a tool would and checks status and output.
set -uo pipefail
TESSERA="$1"
HERE="$2"
VERSION="$3"   # the project's version, from CMake
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
passes=0

expect() {  # expect NAME STATUS PATTERN -- command...
  local name="$1" status="$2" pattern="$3"
  shift 4
  local out rc
  out="$("$@" 2>&1)"
  rc=$?
  if [ "$rc" -ne "$status" ]; then
    echo "FAIL $name: exit $rc, wanted $status"; echo "$out" | head -5; failures=$((failures + 1)); return
  fi
  if [ -n "$pattern" ] && ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: output lacks /$pattern/"; echo "$out" | head -5; failures=$((failures + 1)); return
  fi
  passes=$((passes + 1))
}

printf 'tap 1\n' >"$WORK/bad.txt"
printf 'wait 2\nclick Nowhere/Button\n' >"$WORK/missing.txt"

expect help 0 "--headless" -- "$TESSERA" --help
expect version 0 "^tessera ${VERSION//./\\.}\$" -- "$TESSERA" --version
expect ten-frames 0 "" -- "$TESSERA" --headless --frames 10 --prefs "$WORK/p.sqlite"
expect unknown-option 2 "error: .*--bogus.*" -- "$TESSERA" --bogus
expect bad-frames 2 "error: --frames" -- "$TESSERA" --headless --frames 0
expect bad-size 2 "--size takes WIDTHxHEIGHT" -- "$TESSERA" --headless --size 12
expect tiny-size 2 "64 to 16384" -- "$TESSERA" --headless --size 10x10
expect bad-uptime 2 "--uptime takes seconds from 0 to 8388608; got \"-5\"" -- "$TESSERA" --headless --uptime -5
expect huge-uptime 2 "--uptime takes seconds" -- "$TESSERA" --headless --uptime 1e12
expect nan-uptime 2 "--uptime takes seconds" -- "$TESSERA" --headless --uptime nan
expect bad-script-line 2 "bad.txt:1: expected \"tap X Y\"" -- "$TESSERA" --headless --script "$WORK/bad.txt"
expect missing-script 2 "cannot open the script" -- "$TESSERA" --headless --script "$WORK/none.txt"
expect missing-button 1 "no button at \"Nowhere/Button\"" -- "$TESSERA" --headless --script "$WORK/missing.txt" --prefs "$WORK/p.sqlite"
expect unwritable-log 2 "cannot write the log file" -- "$TESSERA" --headless --log /nonexistent/dir/log.txt
expect no-window-screenshot 1 "no window in a headless run" -- "$TESSERA" --headless --frames 2 --screenshot "$WORK/s.png" --prefs "$WORK/p.sqlite"

printf '[adverts]\napp_id = 42\n' >"$WORK/wrongtype.toml"
printf '[adverts\napp_id = "x"\n' >"$WORK/broken.toml"
printf '[adverts]\napp_id = "my-app"\nenabled = false\n' >"$WORK/good.toml"
printf '[adverts]\nenabled = "no"\n' >"$WORK/enabled.toml"
printf '[adverts]\nenable = false\n' >"$WORK/misspelt.toml"
expect settings-type 2 "wrongtype.toml:2:10: adverts.app_id must be a string" -- "$TESSERA" --headless --settings "$WORK/wrongtype.toml"
expect settings-syntax 2 "broken.toml:1:" -- "$TESSERA" --headless --settings "$WORK/broken.toml"
expect settings-enabled 2 "enabled.toml:2:11: adverts.enabled must be true or false" -- "$TESSERA" --headless --settings "$WORK/enabled.toml"
expect settings-unknown 2 "misspelt.toml:2:1: adverts.enable is not a setting" -- "$TESSERA" --headless --settings "$WORK/misspelt.toml"
expect settings-directory 2 "cannot read the settings file" -- "$TESSERA" --headless --settings "$WORK"
expect settings-good 0 "" -- "$TESSERA" --headless --frames 1 --settings "$WORK/good.toml" --prefs "$WORK/p.sqlite"

# Corrupt store: moved aside, run goes on.
head -c 5000 /dev/urandom >"$WORK/corrupt.sqlite"
expect corrupt-prefs 0 "moved it aside to .*corrupt.sqlite.corrupt-" -- "$TESSERA" --headless --frames 2 --prefs "$WORK/corrupt.sqlite"

# The dump: every level, nothing else.
"$TESSERA" --dump-layouts >"$WORK/dump.txt" 2>/dev/null
lines=$(wc -l <"$WORK/dump.txt")
odd=$(grep -cvE '^(classic|challenge) [0-9]+ .*z$' "$WORK/dump.txt")
if [ "$lines" -eq 550 ] && [ "$odd" -eq 0 ]; then passes=$((passes + 1)); else
  echo "FAIL dump-layouts: $lines lines, $odd malformed"; failures=$((failures + 1)); fi

# The man page: roff without warnings, and every option of --help on it.
if command -v groff >/dev/null; then
  "$TESSERA" --help-man >"$WORK/tessera.6"
  warnings="$(groff -man -Tascii -ww -z "$WORK/tessera.6" 2>&1)"
  page="$(groff -man -Tascii -P-c -P-b -P-u "$WORK/tessera.6" 2>/dev/null)"
  missing=""
  for option in $("$TESSERA" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qE -- "(^|[ ,])$option( |,|$)" <<<"$page" || missing="$missing $option"
  done
  if [ -z "$warnings" ] && [ -z "$missing" ] && grep -q "^TESSERA(6)" <<<"$page"; then passes=$((passes + 1)); else
    echo "FAIL man-page: warnings: $warnings; options missing:$missing"; failures=$((failures + 1)); fi
else
  echo "SKIP man-page: no groff"
fi

# The data folder: beside the program (build tree), ../share/tessera (installed),
# or TESSERA_DATA_DIR. A window needs it, with the glyph file its text is drawn
# from; a headless run goes on without. No X display is given, so no window
# can open and a run that found its data fails later,
# at the window (or, in a build without one, at asking for it).
mkdir -p "$WORK/prefix/bin" "$WORK/prefix/share/tessera/Effects" "$WORK/lone" "$WORK/other/Effects" "$WORK/textless/Effects"
cp "$TESSERA" "$WORK/prefix/bin/tessera"
cp "$TESSERA" "$WORK/lone/tessera"
touch "$WORK/prefix/share/tessera/Effects/star.png" "$WORK/other/Effects/star.png" "$WORK/textless/Effects/star.png"
# A build without a window bakes no glyphs and asks for none.
glyphs="$(dirname "$TESSERA")/assets/glyphs.bin"
if [ -f "$glyphs" ]; then
  cp "$glyphs" "$WORK/prefix/share/tessera/glyphs.bin"
  cp "$glyphs" "$WORK/other/glyphs.bin"
fi
past_data="video start-up failed: cannot open the X display|this build has no window"
nodata() { env -u TESSERA_DATA_DIR -u DISPLAY "$@"; }
expect data-installed 1 "$past_data" -- nodata "$WORK/prefix/bin/tessera" --prefs "$WORK/p.sqlite"
expect data-missing 1 "^tessera: error: no game data found: looked in $WORK/lone/assets and $WORK/share/tessera " -- \
  nodata "$WORK/lone/tessera" --prefs "$WORK/p.sqlite"
expect data-missing-headless 0 "" -- nodata "$WORK/lone/tessera" --headless --frames 10 --prefs "$WORK/p.sqlite"
expect data-override 1 "$past_data" -- nodata TESSERA_DATA_DIR="$WORK/other" "$WORK/lone/tessera" --prefs "$WORK/p.sqlite"
expect data-no-glyphs 1 "^tessera: error: $WORK/textless/glyphs.bin is missing: the game draws its text from this glyph file|this build has no window" -- \
  nodata TESSERA_DATA_DIR="$WORK/textless" "$WORK/lone/tessera" --prefs "$WORK/p.sqlite"
expect data-no-glyphs-headless 0 "" -- nodata TESSERA_DATA_DIR="$WORK/textless" "$WORK/lone/tessera" --headless --frames 10 --prefs "$WORK/p.sqlite"
expect data-bad-override 1 "TESSERA_DATA_DIR=$WORK/lone is not a game data folder" -- \
  nodata TESSERA_DATA_DIR="$WORK/lone" "$WORK/prefix/bin/tessera" --headless --frames 1 --prefs "$WORK/p.sqlite"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
