#!/usr/bin/env python3
"""One whole session of the window program under a virtual X server, typed
with xdotool, against the headless backend running the same keys.

    session_e2e.py VTR VTR-REPLAY RUN-DIR WORK-DIR

The session: Z0 and f0, a load typed with "I", two elements, a tuning key
held down, F1..F4, "?" and back, "#", ctrl-S into the (temporary) run
directory, "W" to a numbered print file, F12, "q" then "y". The keys typed
are collected as a key script; at the checkpoints vtr-replay runs the script
so far and the window must show its picture pixel for pixel (640 x 350, read
back from screenshots). The held key's repeats are counted from the window
program's timing log (VTR_TIMING_LOG), so the script repeats it as often.
At the end the net file, the print job and the F12 screenshot are checked
against what vtr-replay wrote for the whole script, and the PDF beside the
job is checked for its page.

Every wait is for something to happen (a picture, a text, a file, the end
of the program), at most WAIT seconds each. Needs Xvfb, xdotool,
ImageMagick, pdfinfo and pdftoppm (poppler-utils). The run works in a new
directory of its own inside WORK-DIR (runs side by side never share one),
removed when the session passed.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import screen_check  # noqa: E402

WAIT = 15.0
# English, the program's own fastest key repeat, no printer item: a print
# job goes to a numbered file in the run directory.
CFG = '299.792, 20, "", "E", 0, 32, 1, 2, 4, 56\n'
WHITE = (255, 255, 255)


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)
    print("ok: " + what, flush=True)


class Session:
    def __init__(self, vtr, replay, run, work):
        self.vtr, self.replay, self.work = vtr, replay, work
        self.data = os.path.join(work, "data")
        os.makedirs(self.data)
        with open(os.path.join(self.data, "vtr.cfg"), "w") as f:
            f.write(CFG)
        self.pic = os.path.join(run, "vtr.pic")
        if os.path.exists(self.pic):
            shutil.copy(self.pic, self.data)
        self.log = os.path.join(work, "timing.log")
        self.shot_path = os.path.join(work, "shot.png")
        self.script = ""  # the keys typed so far, as a key script
        self.cursor_reads = 0
        self.glyphs = screen_check.load_glyphs()
        self.xvfb = self.proc = None
        self.wid = None

    # --- the X server and the program ---

    def start(self):
        self.xvfb, display = screen_check.start_xvfb()
        check(display is not None, "Xvfb started")
        self.env = dict(os.environ, DISPLAY=display, VTR_TIMING_LOG=self.log)
        self.env.pop("WAYLAND_DISPLAY", None)
        # Built with the leak checker, the program would report small leaks
        # inside system libraries at exit, not the program's: D-Bus (SDL
        # asks it about input methods) and fontconfig's cache (Cairo reads
        # it for the PDF page of a print job).
        supp = os.path.join(self.work, "lsan.supp")
        with open(supp, "w") as f:
            f.write("leak:libdbus-1.so\nleak:libfontconfig.so\n")
        old = self.env.get("LSAN_OPTIONS")
        self.env["LSAN_OPTIONS"] = (old + ":" if old else "") + "suppressions=%s:print_suppressions=0" % supp
        self.stderr = open(os.path.join(self.work, "vtr.log"), "w")
        self.proc = subprocess.Popen([self.vtr, "--dir", self.data], env=self.env,
                                     stdout=self.stderr, stderr=self.stderr)
        self.wid = screen_check.find_window(self.env, WAIT)
        check(self.wid is not None, "the window appeared and has the keyboard")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(10)

    def xdo(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, timeout=WAIT, check=True)

    def alive(self):
        if self.proc.poll() is not None:
            raise Failure("the program ended (exit code %d): %s" % (self.proc.returncode, self.program_log()))

    def program_log(self):
        with open(os.path.join(self.work, "vtr.log")) as f:
            return f.read().strip()

    # --- typing: the window gets the keys, the script the same keys ---

    def key(self, xkey, script):
        self.alive()
        self.xdo("key", "--clearmodifiers", xkey)
        self.script += script

    def type(self, text):
        for ch in text:
            self.key({".": "period", "-": "minus"}.get(ch, ch), ch)

    def keys_taken(self, byte):
        """How many times the program has taken the key `byte` (timing log)."""
        try:
            with open(self.log) as f:
                return sum(1 for line in f if line.split() == ["key", "%02x" % byte])
        except OSError:
            return 0

    # --- what the window shows ---

    def shot(self):
        geo = {}
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.wid], env=self.env,
                             stdout=subprocess.PIPE, text=True, timeout=WAIT, check=True).stdout
        for line in out.split():
            k, _, v = line.partition("=")
            geo[k] = int(v) if v.lstrip("-").isdigit() else v
        subprocess.run(["import", "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (geo["WIDTH"], geo["HEIGHT"], geo["X"], geo["Y"]), "+repage",
                        self.shot_path], env=self.env, timeout=WAIT, check=True)
        return screen_check.Picture(self.shot_path)

    def until(self, what, test):
        """Polls `test` (which takes a fresh screenshot) until it holds."""
        deadline = time.monotonic() + WAIT
        while True:
            self.alive()
            result = test(self.shot())
            if result is True:
                print("ok: " + what, flush=True)
                return
            if time.monotonic() > deadline:
                raise Failure("%s: %s" % (what, result))
            time.sleep(0.05)

    def wait_text(self, row, col, text, colour=None):
        def test(pic):
            got, colours = screen_check.read_text(pic, row, col, len(text), self.glyphs)
            if got == text and (colour is None or colours <= {colour}):
                return True
            return "row %d col %d reads %r" % (row, col, got)
        self.until("row %d col %d reads %r" % (row, col, text), test)

    def headless(self, name, extra="{idle 5}"):
        """Runs vtr-replay on the script so far in a fresh copy of the run
        directory; returns that directory (with NAME.png and NAME.prn)."""
        d = os.path.join(self.work, "replay-" + name)
        os.makedirs(d)
        shutil.copy(os.path.join(self.data, "vtr.cfg"), d)
        if os.path.exists(self.pic):
            shutil.copy(self.pic, d)
        keys = os.path.join(d, name + ".keys")
        with open(keys, "w") as f:
            f.write(self.script + extra + "\n")
        r = subprocess.run([self.replay, "--dir", d, "--png", os.path.join(d, name + ".png"),
                            "--printer", os.path.join(d, name + ".prn"), keys],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
        if r.returncode != 0:
            raise Failure("vtr-replay failed on %s: %s" % (keys, r.stdout))
        return d

    def same_as_headless(self, name, extra="{idle 5}"):
        d = self.headless(name, extra)
        want = os.path.join(d, name + ".png")
        diff = os.path.join(self.work, name + "-window.png")

        def test(pic):
            if screen_check.same_picture(pic, want, diff):
                return True
            return "the window does not show %s (what it shows: %s)" % (want, diff)
        self.until("the window shows vtr-replay's picture at %s" % name, test)
        return d

    def cursor_pixel(self):
        """The screen pixel of the cursor after the script so far, headless."""
        self.cursor_reads += 1
        d = self.headless("cursor-%d" % self.cursor_reads, "{idle 2}")
        state = os.path.join(d, "state.json")
        keys = [f for f in os.listdir(d) if f.endswith(".keys")][0]
        subprocess.run([self.replay, "--dir", d, "--state", state, os.path.join(d, keys)],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60, check=True)
        with open(state) as f:
            st = json.load(f)
        return int(st["cursorX"]) + 1, int(st["cursorY"]) + 1

    def click_at(self, sx, sy):
        """A left click without motion on the middle of screen pixel (sx, sy)."""
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.wid], env=self.env,
                             stdout=subprocess.PIPE, text=True, timeout=WAIT, check=True).stdout
        geo = dict(line.partition("=")[::2] for line in out.split())
        ow, oh = int(geo["WIDTH"]), int(geo["HEIGHT"])
        # The picture: the largest 4:3 rectangle in the window, centred.
        pw, ph = (oh * 4 // 3, oh) if ow * 3 > oh * 4 else (ow, ow * 3 // 4)
        px, py = (ow - pw) // 2, (oh - ph) // 2
        wx, wy = px + int((sx + 0.5) * pw / 640), py + int((sy + 0.5) * ph / 350)
        self.xdo("mousemove", "--window", self.wid, str(wx), str(wy))
        self.xdo("click", "1")

    def wait_file(self, name):
        path = os.path.join(self.data, name)
        deadline = time.monotonic() + WAIT
        while not os.path.exists(path):
            self.alive()
            if time.monotonic() > deadline:
                raise Failure("%s was not written" % name)
            time.sleep(0.05)
        return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def session(s):
    s.start()
    s.wait_text(24, 2, "                  press a key to continue  ", WHITE)
    s.key("space", "{Space}")
    s.wait_text(1, 65, "Z0=")
    s.type("50")
    s.key("Return", "{Enter}")
    s.wait_text(2, 60, "f0(MHz)=")
    s.type("100")
    s.key("Return", "{Enter}")
    s.wait_text(25, 61, "q=quit r=new ?=help")

    # The load: 25 - j30 ohm in impedance form.
    s.key("I", "I")
    s.key("I", "I")
    s.type("25")
    s.key("Return", "{Enter}")
    s.key("X", "X")
    s.type("-30")
    s.key("Return", "{Enter}")
    s.wait_text(23, 60, "  X= -3.0000E+01")

    # Two elements: a series inductor and a parallel capacitor.
    for kind, value, conn, row in (("L", "0.0875352", "S", 13), ("C", "31.831", "P", 14)):
        s.key("F8", "{F8}")
        s.wait_text(22, 60, "Comp.type(Z-L-C-T-M)")
        s.key(kind, kind)
        s.wait_text(22, 60, "Value (ohm-uH-pF-m-N)")
        s.type(value)
        s.key("Return", "{Enter}")
        s.wait_text(22, 60, "Conn. (Ser.-Para)")
        s.key(conn, conn)
        s.wait_text(row, 60, kind + " ")
    s.same_as_headless("elements")

    # A left click on the chart without motion puts the cursor on the pixel
    # under the pointer, as a drag from the cursor to there does; a second
    # click takes it back.
    home = s.cursor_pixel()
    for name, (sx, sy) in (("clicked", (330, 90)), ("clicked-back", home)):
        cur = s.cursor_pixel()
        s.click_at(sx, sy)
        s.script += "{mouse %d %d 1}{idle 5}{mouse 0 0 0}" % (sx - cur[0], sy - cur[1])
        s.same_as_headless(name)
        check(s.cursor_pixel() == (sx, sy), "a click at %d,%d puts the cursor there (from %d,%d)" % (sx, sy, cur[0], cur[1]))

    # "A" held down: the program's own repeat tunes element 1 again and again.
    s.xdo("keydown", "shift")
    s.xdo("keydown", "a")
    deadline = time.monotonic() + WAIT
    while s.keys_taken(ord("A")) < 8 and time.monotonic() < deadline:
        s.alive()
        time.sleep(0.01)
    s.xdo("keyup", "a")
    s.xdo("keyup", "shift")
    check(s.keys_taken(ord("A")) >= 8, "the held key repeats (%d so far)" % s.keys_taken(ord("A")))
    # F1..F4: the grids switched.
    for f in ("F1", "F2", "F3", "F4"):
        s.key(f, "")
    # The window must show vtr-replay's picture of the script with as many
    # repeats as the program took (the repeats still buffered at the release
    # are taken within moments: the count is read again at every look).
    base = s.script
    tuned = {}

    def tuned_picture():
        n = s.keys_taken(ord("A"))
        if n not in tuned:
            s.script = base + "{repeat A %d}{F1}{F2}{F3}{F4}" % n
            tuned[n] = os.path.join(s.headless("tuned-%d" % n), "tuned-%d.png" % n)
        return n, tuned[n]

    def shows_tuned(pic):
        n, png = tuned_picture()
        if n == s.keys_taken(ord("A")) and screen_check.same_picture(pic, png, os.path.join(s.work, "tuned.png")):
            return True
        return "the window does not show %s" % png
    s.until("checkpoint 1: the tuned network on the switched grids, as vtr-replay draws it", shows_tuned)
    n, want = tuned_picture()
    s.script = base + "{repeat A %d}{F1}{F2}{F3}{F4}" % n
    print("the held key was taken %d times" % n)

    # "?" and back: the help over the chart, then the chart exactly as before.
    s.key("question", "?")
    s.same_as_headless("help", "{idle 2}")
    s.key("space", "{Space}")
    s.until("the chart is back after the help screen",
            lambda pic: screen_check.same_picture(pic, want) or "not the chart of before")

    # "#": the automatic tuning brings the path to the chart centre. (The
    # headless run takes a poll per sweep: the idle polls cover them all.)
    s.key("numbersign", "#")
    s.same_as_headless("autotuned", "{idle 400}")
    s.script += "{idle 400}"

    # ctrl-S: net file 1 in the run directory.
    s.key("ctrl+s", "{ctrl-S}")
    s.wait_text(23, 60, "N=")
    s.type("1")
    s.key("Return", "{Enter}")
    net = s.wait_file("1.vtr")
    s.wait_text(25, 61, "q=quit r=new ?=help")

    # "W", then "E" for the dot-matrix printer: the job goes to a numbered file.
    s.key("W", "W")
    s.wait_text(23, 60, "     ->")
    s.key("E", "E")
    # (The page is written once the job file is complete.)
    pdf = s.wait_file("print-0001.pdf")
    prn = s.wait_file("print-0001.prn")
    after_print = s.same_as_headless("printed")

    # F12: the screen as a numbered PNG.
    s.key("F12", "")
    png = s.wait_file("screen-0001.png")

    s.key("q", "q")
    s.wait_text(22, 60, "Press <Y> to confirm")
    s.key("y", "y")
    try:
        code = s.proc.wait(WAIT)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after q, y")
    check(code == 0, "q, y ends the program with exit code 0")

    # --- the files (complete now that the program has ended), against
    # vtr-replay's for the same script ---
    replayed = after_print
    text = read(net)
    lines = text.split(b"\r\n")
    check(len(lines) == 128 and lines[-1] == b"", "the net file has 127 lines ended by CR LF")
    check(lines[0] == b"VTRNET-01" and lines[1] == b" 100 " and lines[2] == b" 50 " and lines[3] == b" 2 ",
          "the net file holds the signature, f0 = 100, Z0 = 50 and 2 elements")
    # elemData from line 62 on, six columns a row: rows 1 and 2 start at lines 68 and 74
    check(lines[67] == b" 76 " and lines[73] == b" 67 ", "element 1 is an L, element 2 a C")
    check(text == read(os.path.join(replayed, "1.vtr")), "the net file is byte for byte vtr-replay's")

    job = read(prn)
    check(job == read(os.path.join(replayed, "printed.prn")), "the print job is byte for byte vtr-replay's")
    check(b"\x1bZ\x80\x07" in job and job.count(b"\x1bZ\x80\x07") == 44, "the job holds 44 Epson graphics bands")
    for line in (b"\r\n L       S     +", b"\r\n C       P     +", b"\r\n fo= 100  MHz    Zo= 50  ohm\r\n"):
        check(line in job, "the job's listing holds %r" % line.decode().strip())

    info = subprocess.run(["pdfinfo", pdf], stdout=subprocess.PIPE, text=True, check=True).stdout
    check(re.search(r"^Pages:\s+1$", info, re.M) is not None, "the PDF beside the job has one page")
    page = os.path.join(s.work, "page")
    subprocess.run(["pdftoppm", "-r", "30", "-gray", "-png", "-singlefile", pdf, page], check=True)
    w, h, data = screen_check.read_ppm(page + ".png")
    dark = sum(1 for i in range(0, len(data), 3) if data[i] < 128)
    check(dark > w * h // 200, "the PDF page shows the picture (%d dark pixels of %d)" % (dark, w * h))

    check(read(png) == read(os.path.join(replayed, "printed.png")),
          "F12's screen-0001.png is byte for byte vtr-replay's picture")
    names = sorted(os.listdir(s.data))
    check(names == ["1.vtr", "print-0001.pdf", "print-0001.prn", "screen-0001.png", "vtr.cfg", "vtr.pic"]
          or names == ["1.vtr", "print-0001.pdf", "print-0001.prn", "screen-0001.png", "vtr.cfg"],
          "the run directory holds the files of the session and nothing else")


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    vtr, replay, run, work = (os.path.abspath(a) for a in argv[1:])
    for tool in ("Xvfb", "xdotool", "import", "convert", "pdfinfo", "pdftoppm"):
        if not shutil.which(tool):
            print("FAIL: %s is not installed" % tool)
            return 1
    os.makedirs(work, exist_ok=True)
    work = tempfile.mkdtemp(prefix="run-", dir=work)
    s = Session(vtr, replay, run, work)
    try:
        session(s)
    except (Failure, subprocess.SubprocessError, OSError) as e:
        print("FAIL: %s" % e)
        print("key script so far:\n" + s.script)
        print("the run is kept in", work)
        return 1
    finally:
        s.stop()
    shutil.rmtree(work)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
