# Sourced by the window tests after virtual_display.sh: finding the
# program's window and reading its screen back from screenshots.
#
#   find_window LOG      WID = the program's visible window, given the keyboard
#   shot                 SHOT = a screenshot of the window's area of the screen
#   wait_text ROW COL TEXT [COLOUR]
#                        until the cells read TEXT (10 s at most)
#
# The caller defines fail, and sets WORK (scratch folder), SHOT (picture
# path) and CHECK (the screen checker's command).

WID=

find_window() {
  WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^VANTIRO$' | head -n1)
  [ -n "$WID" ] || fail "no window appeared ($(cat "$1"))"
  timeout 5 xdotool windowfocus --sync "$WID" || fail "the window cannot take the keyboard"
}

shot() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  timeout 10 import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$SHOT" || fail "screenshot failed"
}

wait_text() {
  local deadline=$((SECONDS + 10))
  while :; do
    shot
    $CHECK text "$SHOT" "$@" >"$WORK/check.out" && { echo "ok: $(cat "$WORK/check.out")"; return 0; }
    [ $SECONDS -ge $deadline ] && fail "expected '$3' at row $1 col $2: $(cat "$WORK/check.out")"
    sleep 0.1
  done
}
