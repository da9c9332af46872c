# Sourced by the window checks and the measures: an X server of their own.
# start_own_xvfb SIZE DIR starts Xvfb with one screen of SIZE (WxH, 24-bit),
# its output in DIR/xvfb.out; Xvfb picks a free display number and tells it
# on fd 3. Sets xvfb_pid and exports DISPLAY; fails when the server did not start.
start_own_xvfb() {
  local size="$1" dir="$2"
  exec 3>"$dir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$dir/xvfb.out" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  [ -s "$dir/display" ] || return 1
  export DISPLAY=":$(head -n 1 "$dir/display")"
}
