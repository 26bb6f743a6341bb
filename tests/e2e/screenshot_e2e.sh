#!/usr/bin/env bash
# F12 in the window program under a virtual X server: each press writes a
# new screen-NNNN.png into the run directory, an existing one is left alone,
# nothing on the screen changes, and the picture is byte for byte what the
# headless driver writes with --png for the same screen.
#
#   screenshot_e2e.sh VTR VTR-REPLAY RUN-DIR WORK-DIR
#
# The run works in a new directory of its own inside WORK-DIR (runs side by
# side never share one), removed when the test passed.
#
# Needs Xvfb, xdotool, ImageMagick (import) and python3.
set -u

if [ "${VTR_E2E_BOUNDED:-}" != 1 ]; then
  VTR_E2E_BOUNDED=1 exec timeout -k 5 60 bash "$0" "$@"
fi

VTR=$(realpath "$1")
REPLAY=$(realpath "$2")
RUN=$3
WORK=$4
HERE=$(cd "$(dirname "$0")" && pwd)
CHECK="python3 $HERE/screen_check.py"

fail() { echo "FAIL: $*"; exit 1; }

for tool in Xvfb xdotool import python3 cmp; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

mkdir -p "$WORK"
WORK=$(mktemp -d "$(realpath "$WORK")/run-XXXXXX") || fail "no work directory"
SHOT="$WORK/shot.png"
mkdir -p "$WORK/run" "$WORK/replay"
for d in "$WORK/run" "$WORK/replay"; do
  cp "$RUN/vtr.cfg" "$d/"
  [ -f "$RUN/vtr.pic" ] && cp "$RUN/vtr.pic" "$d/"
done
. "$HERE/virtual_display.sh"
. "$HERE/window_screen.sh"
ignore_dbus_leak "$WORK"
trap finish EXIT
trap 'echo "FAIL: time limit"; exit 124' TERM

virtual_display_start "$WORK" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"

(cd "$WORK/run" && exec "$VTR") >"$WORK/vtr.log" 2>&1 &
VTR_PID=$!
find_window "$WORK/vtr.log"

wait_file() {
  local deadline=$((SECONDS + 10))
  until [ -s "$1" ]; do
    [ $SECONDS -ge $deadline ] && fail "$1 was not written ($(cat "$WORK/vtr.log"))"
    sleep 0.05
  done
  sleep 0.2  # written in one go; let the writer close it
}

# The key help screen after the language key: the same screen in both programs.
wait_text 15 14 "Language/Linguaggio   I=Italiano E=English" 255,255,255
xdotool key e
wait_text 24 2 "                  press a key to continue  " 255,255,255
printf 'e' >"$WORK/keys"
"$REPLAY" --dir "$WORK/replay" --png "$WORK/replay.png" "$WORK/keys" || fail "vtr-replay failed"

xdotool key F12
wait_file "$WORK/run/screen-0001.png"
cmp -s "$WORK/run/screen-0001.png" "$WORK/replay.png" || fail "F12 and vtr-replay --png differ"
echo "ok: F12 wrote screen-0001.png, byte for byte the picture of vtr-replay --png"

# A later press takes the next number above the highest, leaving others be.
printf 'mine' >"$WORK/run/screen-0007.png"
xdotool key F12
wait_file "$WORK/run/screen-0008.png"
[ "$(cat "$WORK/run/screen-0007.png")" = mine ] || fail "screen-0007.png was overwritten"
cmp -s "$WORK/run/screen-0008.png" "$WORK/replay.png" || fail "the second F12 shows another screen"
echo "ok: the next F12 wrote screen-0008.png and left screen-0007.png alone"

# Nothing else changed: the help screen still waits for its key.
wait_text 24 2 "                  press a key to continue  " 255,255,255
xdotool key space
wait_text 1 65 "Z0="
echo "ok: the program goes on from the same screen"
n=$(ls "$WORK/run" | grep -c '^screen-')
[ "$n" = 3 ] || fail "expected 3 screen files, found $n"
exit 0
