# Sourced by the window tests and the window measurements: a virtual X
# server on a display number it chooses itself, and the end of both the
# server and the program when the script exits.
#
#   virtual_display_start WORK   starts Xvfb, exports DISPLAY; 1 if it failed
#                                (the server's messages are in WORK/xvfb.log)
#   ignore_dbus_leak WORK        the leak checker's report of the system's
#                                D-Bus library at exit (SDL talks to it for
#                                input methods) is not the program's
#   context_switches PID         the times the process's threads have been
#                                switched out so far (its wake-ups)
#   finish                       for the EXIT trap: ends both, then removes
#                                WORK if the test passed, or names it
#
# The caller sets VTR_PID when it starts the program; EXIT ends both.

XVFB_PID=
VTR_PID=

stop_virtual_display() {
  [ -n "$VTR_PID" ] && kill "$VTR_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
}

finish() {
  local status=$?
  stop_virtual_display
  if [ "$status" = 0 ]; then rm -rf "$WORK"; else echo "the run is kept in $WORK"; fi
}

virtual_display_start() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  [ -s "$1/display" ] || return 1
  export DISPLAY=":$(head -n1 "$1/display")"
  unset WAYLAND_DISPLAY
}

ignore_dbus_leak() {
  echo "leak:libdbus-1.so" >"$1/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$1/lsan.supp:print_suppressions=0"
}

context_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}
