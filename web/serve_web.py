#!/usr/bin/python3
"""Serves the built web program (make serve-web) the way a static host should.

For a request of NAME the server sends NAME.br or NAME.gz when one exists
beside it and the browser accepts that encoding, with Content-Encoding, the
type of NAME itself (application/wasm for the .wasm, so the browser compiles
it while it arrives) and Vary: Accept-Encoding. Nothing else is served
compressed; files outside the folder are never served.

    /usr/bin/python3 web/serve_web.py DIR [--port N] [--bind ADDR]

Prints "serving http://ADDR:PORT/" once it listens (port 0: a free one).
"""

import argparse
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".png": "image/png",
}
# Encodings in the order preferred, with the suffix of their files.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses)."""
    names = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            names.add(fields[0].lower())
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def send_file(self, head_only):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith("/"):
            path += "vantiro.html"
        name = os.path.normpath(os.path.join(self.root, path.lstrip("/")))
        if os.path.commonpath([name, self.root]) != self.root or not os.path.isfile(name):
            self.send_error(404)
            return
        ext = os.path.splitext(name)[1]
        body, encoding = name, None
        ok = accepted(self.headers.get("Accept-Encoding"))
        for enc, suffix in ENCODINGS:
            if enc in ok and os.path.isfile(name + suffix):
                body, encoding = name + suffix, enc
                break
        with open(body, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        if ext in TYPES:
            self.send_header("Vary", "Accept-Encoding")
        # A local server for development: always the newest build.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if not head_only:
            self.wfile.write(data)

    def do_GET(self):
        self.send_file(False)

    def do_HEAD(self):
        self.send_file(True)


def main():
    ap = argparse.ArgumentParser(description="Serve the web program with precompressed files.")
    ap.add_argument("dir")
    ap.add_argument("--port", type=int, default=8640)
    ap.add_argument("--bind", default="127.0.0.1")
    a = ap.parse_args()
    Handler.root = os.path.realpath(a.dir)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    print("serving http://%s:%d/" % (a.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
