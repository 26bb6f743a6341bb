#!/usr/bin/env python3
"""Reads the 640 x 350 picture back from a screenshot of the program's window.

The window shows the picture in the largest 4:3 rectangle, centred, scaled by
nearest neighbour; each screen pixel is sampled at the centre of its block.
Text is read by matching every 8 x 14 cell exactly against the glyphs of the
console font (the same font file the program's glyphs are converted from),
so a wrong, shifted or half-drawn character never matches.

Sub-commands (exit code 0 when the check holds, 1 when not, 2 on bad use):
  text SHOT ROW COL TEXT [R,G,B]   cells from (ROW, COL) read TEXT (in that colour)
  read SHOT ROW COL LEN            prints the text read from LEN cells
  frame SHOT                       the chart frame (0,0)-(471,349) is yellow
  same SHOT PNG [DIFF]             the window shows the 640 x 350 picture PNG
                                   (the headless backend's), pixel for pixel;
                                   DIFF: a PNG of the picture read, on a miss
  close WINDOW-ID                  asks the window to close (WM_DELETE_WINDOW)
"""
import ctypes
import gzip
import os
import subprocess
import sys

FONT = "/usr/share/consolefonts/Uni2-VGA14.psf.gz"
WIDTH, HEIGHT = 640, 350
YELLOW = (255, 255, 85)
BLACK = (0, 0, 0)


def read_ppm(path):
    """(width, height, RGB bytes) of a picture file."""
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                         stdout=subprocess.PIPE).stdout
    # P6 header: magic, width, height, maxval, each followed by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    if fields[0] != b"P6":
        raise ValueError("not a PPM picture")
    w, h = int(fields[1]), int(fields[2])
    return w, h, ppm[pos:pos + w * h * 3]


class Picture:
    def __init__(self, path):
        self.w, self.h, self.data = read_ppm(path)
        # The picture's rectangle in the window, as the program lays it out.
        if self.w * 3 > self.h * 4:
            self.ph, self.pw = self.h, self.h * 4 // 3
        else:
            self.pw, self.ph = self.w, self.w * 3 // 4
        self.px, self.py = (self.w - self.pw) // 2, (self.h - self.ph) // 2

    def window_pixel(self, wx, wy):
        i = (wy * self.w + wx) * 3
        return tuple(self.data[i:i + 3])

    def pixel(self, x, y):
        """Colour of screen pixel (x, y), sampled at the centre of its block."""
        wx = self.px + int((x + 0.5) * self.pw / WIDTH)
        wy = self.py + int((y + 0.5) * self.ph / HEIGHT)
        return self.window_pixel(wx, wy)


def load_glyphs():
    """Code page 437 byte -> 14 row bytes, for the printable ASCII range."""
    raw = gzip.open(FONT).read()
    if raw[:2] == b"\x36\x04":  # PSF1
        mode, height = raw[2], raw[3]
        count = 512 if mode & 1 else 256
        offset, size = 4, height
        glyphs = [raw[offset + i * size:offset + (i + 1) * size] for i in range(count)]
        table, pos = {}, offset + count * size
        for g in range(count):
            seq = False
            while pos + 1 < len(raw):
                u = raw[pos] | raw[pos + 1] << 8
                pos += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:
                    seq = True
                if not seq and u != 0xFFFE:
                    table.setdefault(u, g)
    elif raw[:4] == b"\x72\xb5\x4a\x86":  # PSF2
        hdr = [int.from_bytes(raw[4 + 4 * i:8 + 4 * i], "little") for i in range(7)]
        offset, count, size, height = hdr[1], hdr[3], hdr[4], hdr[5]
        glyphs = [raw[offset + i * size:offset + (i + 1) * size] for i in range(count)]
        table, pos = {}, offset + count * size
        for g in range(count):
            while pos < len(raw) and raw[pos] != 0xFF:
                if raw[pos] == 0xFE:
                    while pos < len(raw) and raw[pos] != 0xFF:
                        pos += 1
                    break
                ch_len = 1 if raw[pos] < 0x80 else 2 if raw[pos] < 0xE0 else 3 if raw[pos] < 0xF0 else 4
                table.setdefault(ord(raw[pos:pos + ch_len].decode("utf-8")), g)
                pos += ch_len
            pos += 1
    else:
        raise ValueError("not a PSF font")
    if height != 14:
        raise ValueError("font is not 8 x 14")
    out = {}
    for code in range(32, 127):
        g = table.get(ord(bytes([code]).decode("cp437")))
        if g is not None:
            out[code] = bytes(glyphs[g][:14])
    return out


def cell_bits(pic, row, col):
    """The 14 row bytes of a text cell (bit set = not black) and its colours."""
    rows, colours = [], set()
    x0, y0 = 8 * (col - 1), 14 * (row - 1)
    for dy in range(14):
        bits = 0
        for dx in range(8):
            c = pic.pixel(x0 + dx, y0 + dy)
            if c != BLACK:
                bits |= 0x80 >> dx
                colours.add(c)
        rows.append(bits)
    return bytes(rows), colours


def read_text(pic, row, col, length, glyphs):
    by_bits = {}
    for code, rows in glyphs.items():
        by_bits.setdefault(rows, chr(code))
    text, colours = [], set()
    for k in range(length):
        rows, cs = cell_bits(pic, row, col + k)
        text.append(by_bits.get(rows, "?"))
        colours |= cs
    return "".join(text), colours


def screen_picture(pic):
    """The 640 x 350 picture the window shows, as RGB bytes."""
    out = bytearray(WIDTH * HEIGHT * 3)
    xs = [(pic.px + int((x + 0.5) * pic.pw / WIDTH)) * 3 for x in range(WIDTH)]
    data = pic.data
    for y in range(HEIGHT):
        row = (pic.py + int((y + 0.5) * pic.ph / HEIGHT)) * pic.w * 3
        o = y * WIDTH * 3
        for x3 in xs:
            i = row + x3
            out[o:o + 3] = data[i:i + 3]
            o += 3
    return bytes(out)


def same_picture(pic, png, diff_path=None):
    """True when the window shows exactly the picture of `png` (640 x 350)."""
    w, h, want = read_ppm(png)
    if (w, h) != (WIDTH, HEIGHT):
        print(f"{png} is {w} x {h}, not {WIDTH} x {HEIGHT}")
        return False
    got = screen_picture(pic)
    wrong = [i // 3 for i in range(0, len(want), 3) if got[i:i + 3] != want[i:i + 3]]
    if not wrong:
        print("same picture")
        return True
    first = ", ".join(f"({p % WIDTH},{p // WIDTH})" for p in wrong[:5])
    print(f"{len(wrong)} pixels differ, first at {first}")
    if diff_path:
        subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "-depth", "8", "rgb:-", diff_path],
                       input=got, check=True)
    return False


def frame_ok(pic):
    """Each side of the chart frame is yellow at nine tenths of its pixels
    or more (text printed over a corner cell may cover a few)."""
    sides = {
        "left": [(0, y) for y in range(350)],
        "right": [(471, y) for y in range(350)],
        "top": [(x, 0) for x in range(472)],
        "bottom": [(x, 349) for x in range(472)],
    }
    ok = True
    for name, points in sides.items():
        share = sum(pic.pixel(x, y) == YELLOW for x, y in points) / len(points)
        print(f"frame {name}: {share:.0%} yellow")
        ok = ok and share >= 0.9
    return ok


def start_xvfb():
    """Starts a virtual X server on a display number it chooses itself;
    returns the process and the display name (":N"), or None for the name
    when it did not start."""
    rfd, wfd = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24", "-br",
                             "-nolisten", "tcp"], pass_fds=(wfd,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(wfd)
    with os.fdopen(rfd) as r:
        number = r.readline().strip()
    return proc, (":" + number if number else None)


def find_window(env, timeout=15):
    """The id of the program's window (waits for it), given focus; None when
    no window came."""
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^VANTIRO$"],
                         env=env, stdout=subprocess.PIPE, text=True, timeout=timeout).stdout.split()
    if not out:
        return None
    subprocess.run(["xdotool", "windowfocus", "--sync", out[0]], env=env, timeout=timeout, check=True)
    return out[0]


def close_window(window_id):
    """Sends WM_DELETE_WINDOW, as a window manager does for the close button."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                    ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                    ("l", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = x11.XOpenDisplay(None)
    if not dpy:
        return False
    ev = XEvent()
    ev.xclient.type = 33  # ClientMessage
    ev.xclient.window = window_id
    ev.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    ev.xclient.format = 32
    ev.xclient.l[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, window_id, 0, 0, ctypes.byref(ev))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)
    return True


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    cmd = argv[1]
    if cmd == "close":
        return 0 if close_window(int(argv[2], 0)) else 1
    pic = Picture(argv[2])
    if cmd == "frame":
        return 0 if frame_ok(pic) else 1
    if cmd == "same" and len(argv) >= 4:
        return 0 if same_picture(pic, argv[3], argv[4] if len(argv) > 4 else None) else 1
    if cmd in ("text", "read"):
        row, col = int(argv[3]), int(argv[4])
        length = len(argv[5]) if cmd == "text" else int(argv[5])
        text, colours = read_text(pic, row, col, length, load_glyphs())
        print(f"row {row} col {col}: {text!r} colours {sorted(colours)}")
        if cmd == "read":
            return 0
        if text != argv[5]:
            return 1
        if len(argv) > 6:
            want = tuple(int(v) for v in argv[6].split(","))
            return 0 if colours <= {want} else 1
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
