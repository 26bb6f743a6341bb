#!/usr/bin/env python3
r"""Runs one key script through vtr-replay and checks what it left behind.

    run_script_test.py --replay VTR_REPLAY --run-dir RUN --work WORK SCRIPT.keys

A scenario is one file, tests/scripts/NAME.keys, registered as the CTest
"script.NAME". The file is a key script (see src/platform/headless/key_script.h:
every byte a key, {Enter} {Up} {F5} ... named keys, {idle N}, {repeat KEY N},
{mouse DX DY BUTTONS}, {png FILE}, {state FILE}; lines starting with '#' are
comments). Its comment lines that start with one of the words below set up the
run and say what must hold afterwards; put them at the top.

Setting up (the run works in a new directory of its own inside WORK, so
that runs side by side never share one, with the run directory's vtr.cfg
and vtr.pic copied into it):

    #cfg TEXT          one line of vtr.cfg; several #cfg lines give several
                       lines. Without any #cfg line vtr.cfg is the default
                       English configuration (so the language screen is
                       skipped):  299.792, 20, "", "E", 32, 32, 1, 2, 4, 56
    #no-cfg            run without a vtr.cfg
    #remove NAME       delete NAME from the work directory (e.g. vtr.pic)
    #file NAME         write the file NAME into the work directory; its lines
    #| line 1          follow as "#| " lines (the blank after "#|" is not part
    #| line 2          of the line; lines end with CR LF when the directive
                       is "#file-crlf NAME")
    #copy SRC [NAME]   copy SRC (relative to this script's folder) into the
                       work directory, as NAME if given
    #timeout SECONDS   limit for the run (default 60)

Checks (each "#expect" line is one check; every failing check is reported
with its line number and what was found):

    #expect exit N                     exit code of vtr-replay (default: 0
                                       is required)
    #expect state PATH OP VALUE        a field of the state dump; OP is one of
    #expect state.PATH OP VALUE        == != < <= > >=, VALUE is JSON
                                       (2, 0.25, "E", [1, 2], true).
                                       PATH: name, then [index] or .name
                                       parts: nodeGamma[1][0],
                                       PointQuantities.swr, outGamma[0]
    #expect approx PATH VALUE TOL      |field - VALUE| <= TOL
    #expect text ROW COL "TEXT"        screen text from row ROW, column COL
                                       (1-based, as the program counts them)
    #expect screen-contains "TEXT"     TEXT somewhere in one screen row
    #expect screen-lacks "TEXT"        TEXT in no screen row
    #expect pixel X Y COLOUR           screen pixel X 0..639, Y 0..349 (from
                                       the top). COLOUR is an attribute 0..15
                                       (checked as the colour that attribute
                                       has in the dumped palette) or an RGB
                                       colour "R G B" or "R,G,B"
    #expect pixels X0 Y0 X1 Y1 COLOUR OP N
                                       number of pixels of COLOUR in the
                                       rectangle (corners included) OP N
                                       (COLOUR as one word: 14 or 255,255,85)
    #expect beeps [OP] N               beeps so far (OP default ==)
    #expect printer-contains "TEXT"    printer bytes hold TEXT (code page 437;
    #expect printer-lacks "TEXT"       JSON escapes such as \u001b for
                                       control codes)
    #expect printer-hex "1B 40 ..."    printer bytes hold these bytes
    #expect printer-size [OP] N        number of printer bytes
    #expect file NAME exists           NAME in the work directory
    #expect file NAME missing
    #expect file NAME contains "TEXT"  (code page 437, as printer-contains)
    #expect file NAME equals SRC       same bytes as SRC beside this script
    #expect stderr-contains "TEXT"     message of vtr-replay
    #expect same @A @B PATH...         the fields PATH (as for state) are
                                       equal in the snapshots A and B
                                       (@final: the end of the run)
    #expect same-pixels @A @B X0 Y0 X1 Y1
                                       the screens of A and B are equal in
                                       the rectangle (corners included)
    #expect @SNAP CHECK                CHECK (state, approx, text,
                                       screen-contains, screen-lacks, pixel,
                                       pixels, beeps) on the snapshot the
                                       script wrote with {state SNAP.json}
                                       and {png SNAP.png}

Strings in checks are JSON strings ("..." with \" \\ \uXXXX escapes); screen
text is compared as Unicode (code page 437 shown as its characters: "\u2500"
or "─" for code 196). A script without any #expect line fails, and so does
an #expect line this checker does not understand.

Timing to keep in mind: a snapshot, and the end of the script, come at the
first poll after the key before them, before the work the main loop leaves
for a pass without a key (cursor moves, re-evaluation after key tuning).
Put {idle 2} before a snapshot or at the end to let that work run.

When a check fails the work directory stays for inspection (its path is
printed): the final state is _final.json, the screen _final.png, the
printer bytes _printer.out. A run that passes removes it.
"""

import argparse
import json
import operator
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

DEFAULT_CFG = '299.792, 20, "", "E", 32, 32, 1, 2, 4, 56'
FINAL_STATE, FINAL_PNG, PRINTER = "_final.json", "_final.png", "_printer.out"
OPS = {"==": operator.eq, "!=": operator.ne, "<": operator.lt, "<=": operator.le,
       ">": operator.gt, ">=": operator.ge}


class CheckError(Exception):
    """A check that failed, or one that cannot be evaluated."""


# ---------------------------------------------------------------- PNG reading

def read_png_rgb(path):
    """Returns (width, height, rows) of an 8-bit RGB or RGBA PNG, rows as bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise CheckError(f"{path} is not a PNG file")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise CheckError(f"{path} has no header")
    width, height, depth, ctype, _, _, interlace = header
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise CheckError(f"{path}: only 8-bit RGB/RGBA PNGs without interlace are read")
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(height):
        ftype, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if ftype == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        elif ftype != 0:
            raise CheckError(f"{path}: bad filter type {ftype}")
        if bpp == 4:
            rows.append(bytes(b for i, b in enumerate(line) if i % 4 != 3))
        else:
            rows.append(bytes(line))
        prev = line
    return width, height, rows


def display_colour_rgb(colour):
    """RGB of a display colour 0..63 (bits 0..2 at two thirds, 3..5 at one third)."""
    def channel(primary, secondary):
        return ((colour >> primary) & 1) * 170 + ((colour >> secondary) & 1) * 85
    return (channel(2, 5), channel(1, 4), channel(0, 3))


# ---------------------------------------------------------------- parsing

def tokenize(text):
    """Splits a check into words; "..." words are decoded JSON strings."""
    words, i = [], 0
    while i < len(text):
        if text[i].isspace():
            i += 1
            continue
        if text[i] == '"':
            j = i + 1
            while j < len(text) and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            if j >= len(text):
                raise CheckError("unclosed string")
            words.append(json.loads(text[i:j + 1]))
            i = j + 1
        else:
            j = i
            while j < len(text) and not text[j].isspace():
                j += 1
            words.append(text[i:j])
            i = j
    return words


def to_bytes(text):
    """Code page 437 bytes of a check string; control codes stay as they are."""
    out = bytearray()
    for ch in text:
        if ord(ch) < 128:
            out.append(ord(ch))
        else:
            try:
                out += ch.encode("cp437")
            except UnicodeEncodeError:
                raise CheckError(f"character {ch!r} is not in code page 437")
    return bytes(out)


PATH_PART = re.compile(r"\.?([A-Za-z_][A-Za-z0-9_]*)|\[(\d+)\]")


def lookup(state, path):
    if path.startswith("state."):
        path = path[len("state."):]
    value, pos, shown = state, 0, ""
    while pos < len(path):
        m = PATH_PART.match(path, pos)
        if not m or (pos == 0 and m.group(1) is None):
            raise CheckError(f"bad field path {path!r}")
        pos = m.end()
        if m.group(1) is not None:
            if not isinstance(value, dict) or m.group(1) not in value:
                raise CheckError(f"the state has no {shown + ('.' if shown else '') + m.group(1)}")
            value = value[m.group(1)]
            shown += ("." if shown else "") + m.group(1)
        else:
            k = int(m.group(2))
            if not isinstance(value, list) or k >= len(value):
                raise CheckError(f"{shown} has no index [{k}]")
            value = value[k]
            shown += f"[{k}]"
    return value


def number(word, what="number"):
    try:
        return float(word) if any(c in word for c in ".eE") else int(word)
    except ValueError:
        raise CheckError(f"{word!r} is not a {what}")


def compare(got, op, want, what):
    if op not in OPS:
        raise CheckError(f"unknown comparison {op!r}")
    try:
        ok = OPS[op](got, want)
    except TypeError:
        ok = False
    if not ok:
        raise CheckError(f"{what}: expected {op} {json.dumps(want, ensure_ascii=False)}, "
                         f"got {json.dumps(got, ensure_ascii=False)}")


def op_and_number(words, what):
    if len(words) == 1:
        return "==", number(words[0])
    if len(words) == 2:
        return words[0], number(words[1])
    raise CheckError(f"want {what} [OP] N")


# ---------------------------------------------------------------- evaluation

class Snapshot:
    """The state dump and screen of the end of the run or of a snapshot."""

    def __init__(self, state_path, png_path):
        self.state_path, self.png_path = state_path, png_path
        self._state, self._png = None, None

    def state(self):
        if self._state is None:
            if not os.path.exists(self.state_path):
                raise CheckError(f"no state dump {os.path.basename(self.state_path)} was written")
            with open(self.state_path, encoding="utf-8") as f:
                self._state = json.load(f)
        return self._state

    def rgb(self, x, y):
        if self._png is None:
            if not os.path.exists(self.png_path):
                raise CheckError(f"no screen image {os.path.basename(self.png_path)} was written")
            self._png = read_png_rgb(self.png_path)
        width, height, rows = self._png
        if not (0 <= x < width and 0 <= y < height):
            raise CheckError(f"pixel ({x}, {y}) is off the screen")
        return tuple(rows[y][3 * x:3 * x + 3])

    def colour(self, words):
        """RGB meant by an attribute, "R G B" or "R,G,B"."""
        if len(words) == 1 and "," in words[0]:
            words = words[0].split(",")
        values = [number(w, "colour") for w in words]
        if len(values) == 3 and all(0 <= v <= 255 for v in values):
            return tuple(values), f"rgb{tuple(values)}"
        if len(values) == 1 and 0 <= values[0] <= 15:
            palette = self.state().get("palette")
            if not palette:
                raise CheckError("the state dump has no palette")
            rgb = display_colour_rgb(palette[values[0]])
            return rgb, f"attribute {values[0]} = rgb{rgb}"
        raise CheckError("want an attribute 0..15 or R G B")


def screen_rows(snap):
    rows = snap.state().get("screenText")
    if not isinstance(rows, list) or len(rows) != 25:
        raise CheckError("the state dump has no 25 rows of screenText")
    return rows


def check_view(snap, kind, rest):
    """Checks that look at a state dump or screen image."""
    if kind == "state" or kind.startswith("state."):
        if kind != "state":
            rest = kind + " " + rest
        m = re.match(r"\s*(\S+)\s+(==|!=|<=|>=|<|>)\s*(.+)$", rest)
        if not m:
            raise CheckError("want state PATH OP VALUE")
        try:
            want = json.loads(m.group(3))
        except json.JSONDecodeError:
            raise CheckError(f"{m.group(3)!r} is not a JSON value")
        compare(lookup(snap.state(), m.group(1)), m.group(2), want, m.group(1))
        return
    words = tokenize(rest)
    if kind == "approx":
        if len(words) != 3:
            raise CheckError("want approx PATH VALUE TOL")
        got, want, tol = lookup(snap.state(), words[0]), number(words[1]), number(words[2])
        if not isinstance(got, (int, float)) or isinstance(got, bool) or abs(got - want) > tol:
            raise CheckError(f"{words[0]}: expected {want} within {tol}, got {got}")
    elif kind == "text":
        if len(words) != 3 or not isinstance(words[2], str):
            raise CheckError('want text ROW COL "TEXT"')
        row, col = number(words[0]), number(words[1])
        if not (1 <= row <= 25 and 1 <= col <= 80):
            raise CheckError("row 1..25 and column 1..80")
        line = screen_rows(snap)[row - 1]
        got = line[col - 1:col - 1 + len(words[2])]
        if got != words[2]:
            raise CheckError(f"row {row} col {col}: expected {json.dumps(words[2], ensure_ascii=False)}, "
                             f"got {json.dumps(got, ensure_ascii=False)} "
                             f"(row: {json.dumps(line.rstrip(), ensure_ascii=False)})")
    elif kind in ("screen-contains", "screen-lacks"):
        if len(words) != 1 or not isinstance(words[0], str):
            raise CheckError(f'want {kind} "TEXT"')
        found = [i + 1 for i, line in enumerate(screen_rows(snap)) if words[0] in line]
        if kind == "screen-contains" and not found:
            raise CheckError(f"{json.dumps(words[0], ensure_ascii=False)} is not on the screen")
        if kind == "screen-lacks" and found:
            raise CheckError(f"{json.dumps(words[0], ensure_ascii=False)} is on row(s) {found}")
    elif kind == "pixel":
        if len(words) < 3:
            raise CheckError("want pixel X Y COLOUR")
        x, y = number(words[0]), number(words[1])
        want, shown = snap.colour(words[2:])
        got = snap.rgb(x, y)
        if got != want:
            raise CheckError(f"pixel ({x}, {y}): expected {shown}, got rgb{got}")
    elif kind == "pixels":
        if len(words) != 7:
            raise CheckError("want pixels X0 Y0 X1 Y1 COLOUR OP N")
        x0, y0, x1, y1 = (number(w) for w in words[:4])
        want, shown = snap.colour([words[4]])
        count = sum(snap.rgb(x, y) == want
                    for y in range(min(y0, y1), max(y0, y1) + 1)
                    for x in range(min(x0, x1), max(x0, x1) + 1))
        compare(count, words[5], number(words[6]), f"pixels of {shown} in ({x0},{y0})-({x1},{y1})")
    elif kind == "beeps":
        op, n = op_and_number(words, "beeps")
        compare(snap.state().get("beeps"), op, n, "beeps")
    else:
        raise CheckError(f"unknown check {kind!r}")


def check_run(run, kind, rest):
    """Checks on the run as a whole: exit code, messages, printer, files."""
    words = tokenize(rest)
    if kind == "exit":
        return  # evaluated with the run itself
    if kind == "stderr-contains":
        if len(words) != 1 or words[0] not in run["stderr"]:
            raise CheckError(f"message {words[0] if words else ''!r} not in: {run['stderr'].strip()!r}")
    elif kind in ("printer-contains", "printer-lacks", "printer-hex", "printer-size"):
        data = run["printer"]
        if kind == "printer-size":
            op, n = op_and_number(words, "printer-size")
            compare(len(data), op, n, "printer bytes")
            return
        if len(words) != 1 or not isinstance(words[0], str):
            raise CheckError(f'want {kind} "TEXT"')
        if kind == "printer-hex":
            try:
                want = bytes.fromhex(words[0])
            except ValueError:
                raise CheckError(f"{words[0]!r} is not hex")
        else:
            want = to_bytes(words[0])
        if (want in data) != (kind != "printer-lacks"):
            raise CheckError(f"printer output ({len(data)} bytes) "
                             f"{'lacks' if kind != 'printer-lacks' else 'holds'} {want!r}")
    elif kind in ("same", "same-pixels"):
        if len(words) < 3 or not all(w.startswith("@") and len(w) > 1 for w in words[:2]):
            raise CheckError(f"want {kind} @A @B " + ("PATH..." if kind == "same" else "X0 Y0 X1 Y1"))
        a, b = (snapshot(run, w[1:]) for w in words[:2])
        if kind == "same":
            for path in words[2:]:
                got_a, got_b = lookup(a.state(), path), lookup(b.state(), path)
                if got_a != got_b:
                    raise CheckError(f"{path}: {words[0]} has {json.dumps(got_a)}, {words[1]} has {json.dumps(got_b)}")
            return
        if len(words) != 6:
            raise CheckError("want same-pixels @A @B X0 Y0 X1 Y1")
        x0, y0, x1, y1 = (number(w) for w in words[2:])
        differ = [(x, y) for y in range(min(y0, y1), max(y0, y1) + 1)
                  for x in range(min(x0, x1), max(x0, x1) + 1) if a.rgb(x, y) != b.rgb(x, y)]
        if differ:
            raise CheckError(f"{len(differ)} pixels differ between {words[0]} and {words[1]}, "
                             f"the first at {differ[0]}")
    elif kind == "file":
        if len(words) < 2:
            raise CheckError("want file NAME exists|missing|contains TEXT|equals SRC")
        path = os.path.join(run["work"], words[0])
        what = words[1]
        if what == "missing":
            if os.path.exists(path):
                raise CheckError(f"{words[0]} exists")
            return
        if not os.path.isfile(path):
            raise CheckError(f"{words[0]} was not written")
        with open(path, "rb") as f:
            data = f.read()
        if what == "exists" and len(words) == 2:
            return
        if what == "contains" and len(words) == 3:
            if to_bytes(words[2]) not in data:
                raise CheckError(f"{words[0]} lacks {words[2]!r}")
        elif what == "equals" and len(words) == 3:
            with open(os.path.join(run["script_dir"], words[2]), "rb") as f:
                if f.read() != data:
                    raise CheckError(f"{words[0]} differs from {words[2]}")
        else:
            raise CheckError("want file NAME exists|missing|contains TEXT|equals SRC")
    else:
        raise CheckError(f"unknown check {kind!r}")


VIEW_CHECKS = ("state", "approx", "text", "screen-contains", "screen-lacks", "pixel", "pixels", "beeps")


def snapshot(run, name):
    """The snapshot NAME of the run ({state NAME.json}, {png NAME.png}); "final": the end."""
    if name == "final":
        return run["final"]
    return Snapshot(os.path.join(run["work"], name + ".json"), os.path.join(run["work"], name + ".png"))


def evaluate(run, kind, rest):
    if kind.startswith("@"):
        name = kind[1:]
        if not name:
            raise CheckError("want @SNAP CHECK")
        parts = rest.strip().split(None, 1)
        if not parts:
            raise CheckError("want @SNAP CHECK")
        snap = snapshot(run, name)
        if not (parts[0] in VIEW_CHECKS or parts[0].startswith("state.")):
            raise CheckError(f"{parts[0]!r} cannot be checked on a snapshot")
        check_view(snap, parts[0], parts[1] if len(parts) > 1 else "")
    elif kind in VIEW_CHECKS or kind.startswith("state."):
        check_view(run["final"], kind, rest)
    else:
        check_run(run, kind, rest)


# ---------------------------------------------------------------- the run

def main():
    ap = argparse.ArgumentParser(description="Run a key script through vtr-replay and check it.")
    ap.add_argument("--replay", required=True)
    ap.add_argument("--run-dir", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("script")
    args = ap.parse_args()

    script = os.path.abspath(args.script)
    script_dir = os.path.dirname(script)
    work_parent = os.path.abspath(args.work)
    with open(script, "rb") as f:
        lines = f.read().split(b"\n")

    cfg, no_cfg, timeout, files, copies, removes, checks, problems = None, False, 60, [], [], [], [], []
    current_file = None
    for n, raw in enumerate(lines, 1):
        raw = raw.rstrip(b"\r")
        if raw.startswith(b"#|") and current_file is not None:
            current_file[2].append(raw[3:] if raw.startswith(b"#| ") else raw[2:])
            continue
        current_file = None
        if not raw.startswith(b"#"):
            continue
        try:
            text = raw[1:].decode("utf-8")
        except UnicodeDecodeError:
            continue  # a comment in another encoding
        word, _, rest = text.partition(" ")
        if word == "cfg":
            cfg = (cfg + "\n" if cfg is not None else "") + rest
        elif word == "no-cfg":
            no_cfg = True
        elif word == "timeout":
            timeout = number(rest.strip())
        elif word in ("file", "file-crlf"):
            current_file = (rest.strip(), b"\r\n" if word == "file-crlf" else b"\n", [])
            files.append(current_file)
        elif word == "copy":
            parts = rest.split()
            if len(parts) not in (1, 2):
                problems.append(f"line {n}: want #copy SRC [NAME]")
            else:
                copies.append((parts[0], parts[-1] if len(parts) == 2 else os.path.basename(parts[0])))
        elif word == "remove":
            removes.append(rest.strip())
        elif word == "expect":
            kind, _, crest = rest.strip().partition(" ")
            checks.append((n, text, kind, crest))

    if not checks:
        problems.append("the script has no #expect line")
    if problems:
        for p in problems:
            print(f"{args.script}: {p}")
        return 1

    # A new work directory of this run's own (runs side by side never share
    # one) holding the run directory's files.
    os.makedirs(work_parent, exist_ok=True)
    work = tempfile.mkdtemp(prefix=os.path.splitext(os.path.basename(script))[0] + "-", dir=work_parent)
    if os.path.isdir(args.run_dir):
        shutil.copytree(args.run_dir, work, dirs_exist_ok=True)
    else:
        print(f"{args.script}: note: run directory {args.run_dir} is missing; starting empty")
    cfg_path = os.path.join(work, "vtr.cfg")
    if no_cfg:
        if os.path.exists(cfg_path):
            os.remove(cfg_path)
    else:
        with open(cfg_path, "w", encoding="latin-1", newline="") as f:
            f.write((DEFAULT_CFG if cfg is None else cfg) + "\r\n")
    for name in removes:
        path = os.path.join(work, name)
        if os.path.exists(path):
            os.remove(path)
    for name, eol, content in files:
        with open(os.path.join(work, name), "wb") as f:
            f.write(b"".join(line + eol for line in content))
    for src, name in copies:
        shutil.copyfile(os.path.join(script_dir, src), os.path.join(work, name))

    cmd = [os.path.abspath(args.replay), "--dir", work, "--state", FINAL_STATE, "--png", FINAL_PNG,
           "--printer", PRINTER, script]
    try:
        proc = subprocess.run(cmd, cwd=work, capture_output=True, timeout=timeout)
        code, stdout, stderr = proc.returncode, proc.stdout, proc.stderr
    except subprocess.TimeoutExpired as e:
        code, stdout, stderr = None, e.stdout or b"", e.stderr or b""
    except OSError as e:
        print(f"{args.script}: FAIL cannot start {cmd[0]}: {e}")
        return 1
    stderr_text = stderr.decode("utf-8", "replace")
    printer_path = os.path.join(work, PRINTER)
    run = {
        "work": work, "script_dir": script_dir, "stderr": stderr_text,
        "printer": open(printer_path, "rb").read() if os.path.exists(printer_path) else b"",
        "final": Snapshot(os.path.join(work, FINAL_STATE), os.path.join(work, FINAL_PNG)),
    }

    failures = 0
    want_exit = 0
    for n, text, kind, rest in checks:
        if kind == "exit":
            try:
                want_exit = int(rest.strip())
            except ValueError:
                print(f"{args.script}:{n}: FAIL #{text}\n    want exit N")
                failures += 1
    if code is None:
        print(f"{args.script}: FAIL vtr-replay did not finish within {timeout} s")
        failures += 1
    elif code != want_exit:
        print(f"{args.script}: FAIL vtr-replay exited with {code}, expected {want_exit}")
        failures += 1
    if code is not None:
        for n, text, kind, rest in checks:
            try:
                evaluate(run, kind, rest)
            except CheckError as e:
                print(f"{args.script}:{n}: FAIL #{text}\n    {e}")
                failures += 1
            except (OSError, ValueError) as e:
                print(f"{args.script}:{n}: FAIL #{text}\n    cannot evaluate: {e}")
                failures += 1

    if failures:
        if stdout.strip():
            print("--- vtr-replay output ---\n" + stdout.decode("utf-8", "replace").rstrip())
        if stderr_text.strip():
            print("--- vtr-replay messages ---\n" + stderr_text.rstrip())
        print(f"{failures} of {len(checks)} checks failed; the run is kept in {work}")
        return 1
    print(f"{len(checks)} checks passed")
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
