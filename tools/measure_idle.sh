#!/usr/bin/env bash
# Measures the window program under a virtual X server:
#  - start-up time: from starting the program to the first picture on the
#    screen (the window's area read back from the X server until it is no
#    longer black);
#  - idle processor use and wake-ups while it waits for a key: on the
#    language screen, at the Z0 prompt (its caret blinks) and in the main
#    loop, 10 s each, from utime + stime in /proc/PID/stat and the context
#    switches of all its threads.
#
#   tools/measure_idle.sh [VTR [RUN-DIR]]     (default build/vtr, build/run)
#
# Needs Xvfb, xdotool and python3. Not a test: it prints the figures.
set -u

VTR=$(realpath "${1:-build/vtr}")
RUN=$(realpath "${2:-build/run}")
[ -x "$VTR" ] || { echo "no program at $VTR"; exit 2; }
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 2; }
done

WORK=$(mktemp -d)
. "$(dirname "$0")/../tests/e2e/virtual_display.sh"
cleanup() {
  stop_virtual_display
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 124' TERM INT

[ -f "$RUN/vtr.pic" ] && cp "$RUN/vtr.pic" "$WORK/"
# No language named: the program starts on the language screen.
echo '299.792, 20, "", "", 32, 32, 1, 2, 4, 56' >"$WORK/vtr.cfg"

virtual_display_start "$WORK" || { echo "Xvfb did not start"; exit 1; }

# Starts the program and prints its process id and the milliseconds until
# its first picture showed; the program keeps running.
cat >"$WORK/first_frame.py" <<'EOF'
import ctypes, os, subprocess, sys, time

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
vp, ul = ctypes.c_void_p, ctypes.c_ulong
x11.XOpenDisplay.restype = vp
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ul
x11.XDefaultRootWindow.argtypes = [vp]
x11.XQueryTree.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ul),
                           ctypes.POINTER(ctypes.POINTER(ul)), ctypes.POINTER(ctypes.c_uint)]
x11.XFree.argtypes = [vp]
x11.XGetImage.restype = vp
x11.XGetImage.argtypes = [vp, ul, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ul, ctypes.c_int]


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", vp), ("root", ul), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ul), ("backing_pixel", ul),
                ("save_under", ctypes.c_int), ("colormap", ul), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", vp)]


class Image(ctypes.Structure):  # the leading fields of XImage
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", vp), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11.XGetWindowAttributes.argtypes = [vp, ul, ctypes.POINTER(Attributes)]
dpy = x11.XOpenDisplay(None)
root = x11.XDefaultRootWindow(dpy)


def viewable_window():
    r, p, n = ul(), ul(), ctypes.c_uint()
    kids = ctypes.POINTER(ul)()
    x11.XQueryTree(dpy, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n))
    found = None
    for i in range(n.value):
        a = Attributes()
        x11.XGetWindowAttributes(dpy, kids[i], ctypes.byref(a))
        if a.map_state == 2 and a.width >= 320:  # IsViewable
            found = (a.x, a.y, a.width, a.height)
    if kids:
        x11.XFree(kids)
    return found


def shows_something(area):
    x, y, w, h = area
    p = x11.XGetImage(dpy, root, x, y, w, h, 0xFFFFFF, 2)  # ZPixmap, the colour planes
    if not p:
        return False
    img = Image.from_address(p)
    data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
    x11.XFree(img.data)
    x11.XFree(p)
    return data.count(0) != len(data)


t0 = time.monotonic()
proc = subprocess.Popen([sys.argv[1]], cwd=sys.argv[2], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
t_window = None
while time.monotonic() - t0 < 10:
    area = viewable_window()
    if area:
        if t_window is None:
            t_window = time.monotonic()
        if shows_something(area):
            t = time.monotonic()
            print(proc.pid, round((t_window - t0) * 1000, 1), round((t - t0) * 1000, 1))
            sys.stdout.flush()
            os._exit(0)  # the program keeps running
    time.sleep(0.0005)
print(proc.pid, -1, -1)
EOF

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure_cpu() {  # PID LABEL
  local hz a b wa wb
  hz=$(getconf CLK_TCK)
  a=$(cpu_ticks "$1")
  wa=$(context_switches "$1")
  sleep 10
  b=$(cpu_ticks "$1")
  wb=$(context_switches "$1")
  python3 -c "print(f'idle, $2: {($b - $a) / $hz:.2f} s of processor in 10 s = {($b - $a) / $hz * 10:.2f} % of one core, {($wb - $wa) / 10:.1f} wake-ups per second')"
}

read -r VTR_PID T_WINDOW T_FRAME < <(python3 "$WORK/first_frame.py" "$VTR" "$WORK")
[ "$T_FRAME" != -1 ] || { echo "no picture within 10 s"; exit 1; }
echo "start-up: window viewable after $T_WINDOW ms, first picture after $T_FRAME ms"

sleep 1
measure_cpu "$VTR_PID" "language screen (waiting for a key)"

WID=$(timeout 10 xdotool search --sync --onlyvisible --name '^VANTIRO$' | head -n1)
timeout 5 xdotool windowfocus --sync "$WID"
xdotool key e
sleep 0.5
xdotool key space
sleep 0.5
measure_cpu "$VTR_PID" "Z0 prompt (its caret blinks)"
xdotool type --delay 30 50
xdotool key Return
sleep 0.3
xdotool type --delay 30 100
xdotool key Return
sleep 1
measure_cpu "$VTR_PID" "main loop (waiting for input)"
