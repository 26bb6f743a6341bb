#!/usr/bin/env bash
# End-to-end test of the window program under a virtual X server: the real
# program started in a copy of the run directory, keys typed and the mouse
# moved through the X server, the window read back from screenshots (text
# matched cell by cell against the console font, the chart frame by colour).
#
#   window_e2e.sh VTR RUN-DIR WORK-DIR
#
# The run works in a new directory of its own inside WORK-DIR (runs side by
# side never share one), removed when the test passed.
#
# Needs Xvfb, xdotool, ImageMagick (import, convert) and python3.
set -u

if [ "${VTR_E2E_BOUNDED:-}" != 1 ]; then
  # The whole test is time-bound.
  VTR_E2E_BOUNDED=1 exec timeout -k 5 60 bash "$0" "$@"
fi

VTR=$(realpath "$1")
RUN=$2
WORK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
CHECK="python3 $HERE/screen_check.py"
MSG_PRESS_KEY="                  press a key to continue  "
WHITE=255,255,255
YELLOW=255,255,85

fail() { echo "FAIL: $*"; exit 1; }

for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -x "$VTR" ] || fail "no program at $VTR"
[ -f "$RUN/vtr.cfg" ] || fail "no vtr.cfg in $RUN"

mkdir -p "$WORK"
WORK=$(mktemp -d "$(realpath "$WORK")/run-XXXXXX") || fail "no work directory"

. "$HERE/virtual_display.sh"
. "$HERE/window_screen.sh"
ignore_dbus_leak "$WORK"
trap finish EXIT
trap 'echo "FAIL: time limit"; exit 124' TERM

# --- without a display: one line, exit code 1 ---
mkdir -p "$WORK/nodisplay"
out=$(cd "$WORK/nodisplay" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$VTR" 2>&1)
rc=$?
[ "$rc" = 1 ] || fail "without a display the exit code is $rc, not 1"
[ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "without a display the message is not one line: $out"
case "$out" in "vtr: no display available"*) ;; *) fail "unexpected message: $out" ;; esac
echo "ok: no display -> '$out', exit code 1"

# --- the virtual X server ---
virtual_display_start "$WORK" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"

SHOT="$WORK/shot.png"

# start_vtr DIR: the program in DIR, its window found and given the keyboard.
start_vtr() {
  (cd "$1" && exec "$VTR") >"$1/vtr.log" 2>&1 &
  VTR_PID=$!
  find_window "$1/vtr.log"
}

# read_cells ROW COL LEN: the text of LEN cells in the last screenshot.
read_cells() {
  $CHECK read "$SHOT" "$1" "$2" "$3" | sed -E "s/^row [0-9]+ col [0-9]+: '(.*)' colours.*$/\1/"
}

# wait_change ROW COL LEN OLD: until the cells no longer read OLD.
wait_change() {
  local deadline=$((SECONDS + 10)) now
  while :; do
    shot
    now=$(read_cells "$1" "$2" "$3")
    [ "$now" != "$4" ] && { echo "ok: row $1 now reads '$now'"; return 0; }
    [ $SECONDS -ge $deadline ] && fail "row $1 still reads '$4'"
    sleep 0.1
  done
}

# --- run 1: the run directory's configuration (no language named) ---
mkdir -p "$WORK/run1"
cp "$RUN/vtr.cfg" "$WORK/run1/"
[ -f "$RUN/vtr.pic" ] && cp "$RUN/vtr.pic" "$WORK/run1/"
start_vtr "$WORK/run1"

wait_text 15 14 "Language/Linguaggio   I=Italiano E=English" $WHITE
xdotool key e
wait_text 24 2 "$MSG_PRESS_KEY" $WHITE
$CHECK frame "$SHOT" || fail "the chart frame is not yellow on the title screen"
xdotool key space
wait_text 1 65 "Z0="
xdotool type --delay 30 50
xdotool key Return
wait_text 2 60 "f0(MHz)="
xdotool type --delay 30 100
xdotool key Return
wait_text 25 61 "q=quit r=new ?=help" $YELLOW
$CHECK frame "$SHOT" || fail "the chart frame is not yellow"
wait_text 1 65 "Z0=50" $WHITE
wait_text 2 60 "f0(MHz)=100" $WHITE

# With nothing to do the main loop sleeps until input comes: a generous
# bound on its wake-ups (it polled some 470 times a second when it did not
# sleep; the measured figure is in the benchmark report).
sleep 0.5
w0=$(context_switches "$VTR_PID")
t0=$(date +%s.%N)
sleep 2
w1=$(context_switches "$VTR_PID")
t1=$(date +%s.%N)
rate=$(awk -v w="$((w1 - w0))" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.1f", w / (t1 - t0) }')
awk -v r="$rate" 'BEGIN { exit !(r <= 50) }' || fail "idle at the chart the program woke $rate times a second"
echo "ok: idle at the chart, $rate wake-ups per second"

# An arrow key moves the cursor: the readouts follow it.
before=$(read_cells 3 60 21)
xdotool key Right
wait_change 3 60 21 "$before"

# A drag with the left button moves the cursor too.
eval "$(xdotool getwindowgeometry --shell "$WID")"
before=$(read_cells 3 60 21)
xdotool mousemove $((X + WIDTH / 3)) $((Y + HEIGHT / 2)) mousedown 1
sleep 0.1
xdotool mousemove $((X + WIDTH / 3 - 60)) $((Y + HEIGHT / 2 - 40))
sleep 0.1
xdotool mouseup 1
wait_change 3 60 21 "$before"

# Closing the window asks for confirmation like "q"; "y" ends the program.
$CHECK close "$WID" || fail "cannot send the close request"
wait_text 22 60 "Press <Y> to confirm"
xdotool key y
for _ in $(seq 100); do kill -0 "$VTR_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$VTR_PID" 2>/dev/null && fail "the program did not end after the confirmed close"
wait "$VTR_PID"
rc=$?
VTR_PID=
[ "$rc" = 0 ] || fail "exit code $rc after the confirmed close"
echo "ok: close request, confirmed, exit code 0"

# --- run 2: English named in vtr.cfg, the fastest key repeat (code 0) ---
mkdir -p "$WORK/run2"
echo '299.792, 20, "", "E", 0, 32, 1, 2, 4, 56' >"$WORK/run2/vtr.cfg"
[ -f "$RUN/vtr.pic" ] && cp "$RUN/vtr.pic" "$WORK/run2/"
start_vtr "$WORK/run2"
wait_text 24 2 "$MSG_PRESS_KEY" $WHITE
xdotool key space
wait_text 1 65 "Z0="

# Held half a second, a key repeats after a quarter of a second at 30 per
# second: about 8 characters (the server's own repeat would start later).
xdotool keydown 5
sleep 0.5
xdotool keyup 5
sleep 0.3
shot
typed=$(read_cells 1 68 12)
fives=$(printf '%s' "$typed" | tr -cd 5 | wc -c)
echo "held key typed '$typed' ($fives repeats of 5)"
[ "$fives" -ge 4 ] && [ "$fives" -le 12 ] || fail "the held key typed $fives characters, expected about 8"

# A wider window: the picture keeps its 4:3 shape, centred between black
# bars, and is drawn again at the new size.
xdotool windowmove "$WID" 0 0 windowsize "$WID" 1200 600
for _ in $(seq 100); do
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  [ "$WIDTH" = 1200 ] && [ "$HEIGHT" = 600 ] && break
  sleep 0.05
done
[ "$WIDTH" = 1200 ] && [ "$HEIGHT" = 600 ] || fail "the window did not take the new size (${WIDTH}x${HEIGHT})"
FIVES=$(printf '%*s' "$fives" '' | tr ' ' 5)
wait_text 1 65 "Z0=$FIVES" $WHITE
$CHECK frame "$SHOT" || fail "the chart frame is not in place in the wider window"
# (The full-screen switch, F11 or Alt+Enter, is a window manager's work and
# cannot be seen under a bare X server.)

# A termination signal ends the program at once.
kill "$VTR_PID"
for _ in $(seq 40); do kill -0 "$VTR_PID" 2>/dev/null || break; sleep 0.05; done
kill -0 "$VTR_PID" 2>/dev/null && fail "the program ignored SIGTERM"
VTR_PID=

echo "PASS"
