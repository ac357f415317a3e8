#!/usr/bin/env python3
"""Serves the browser build (build-web) as a phone needs it: each file's own type, and the
precompressed .br or .gz copy the build made when the browser accepts it (Content-Encoding, Vary).

    tools/web/serve.py [--port 8080] [--bind 0.0.0.0] [--root build-web] [--mount /fixtures=DIR]

Prints "serving http://HOST:PORT/" once it listens (--port 0 takes a free port).
"""
import argparse
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
    ".jsonl": "text/plain; charset=utf-8",
}
# Best first; a copy is sent only when the browser names its coding.
CODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The codings an Accept-Encoding header allows (q=0 refuses one)."""
    out = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        name = fields[0].strip().lower()
        q = 1.0
        for f in fields[1:]:
            k, _, v = f.strip().partition("=")
            if k == "q":
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            out.add(name)
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    mounts = {}

    def log_message(self, fmt, *args):
        if os.environ.get("CORVANE_SERVE_LOG"):
            sys.stderr.write("serve: " + fmt % args + "\n")

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        path = posixpath.normpath("/" + path.lstrip("/"))
        base, rel = self.root, path
        for prefix, folder in self.mounts.items():
            if path == prefix or path.startswith(prefix + "/"):
                base, rel = folder, path[len(prefix):]
                break
        if rel in ("", "/"):
            rel = "/corvane.html"
        full = os.path.realpath(os.path.join(base, rel.lstrip("/")))
        base = os.path.realpath(base)
        if not full.startswith(base + os.sep) or not os.path.isfile(full):
            return None
        return full

    def do_HEAD(self):
        self.send(head=True)

    def do_GET(self):
        self.send(head=False)

    def send(self, head):
        full = self.resolve()
        if full is None:
            self.send_error(404, "not found")
            return
        ext = os.path.splitext(full)[1]
        body_file, coding = full, None
        if ext not in (".png",):
            allowed = accepted(self.headers.get("Accept-Encoding"))
            for name, suffix in CODINGS:
                if name in allowed and os.path.isfile(full + suffix) and os.path.getmtime(full + suffix) >= os.path.getmtime(full):
                    body_file, coding = full + suffix, name
                    break
        size = os.path.getsize(body_file)
        st = os.stat(body_file)
        # The service worker's first copy asks again for what the page just loaded: a 304 then.
        etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-" + coding if coding else "")
        if etag in [t.strip() for t in (self.headers.get("If-None-Match") or "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("ETag", etag)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        # Every start asks again (cheap on a local network); offline the service worker answers.
        self.send_header("Cache-Control", "no-cache")
        if os.path.basename(full) == "sw.js":
            self.send_header("Service-Worker-Allowed", "/")
        self.end_headers()
        if head:
            return
        with open(body_file, "rb") as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                self.wfile.write(chunk)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="0.0.0.0")
    ap.add_argument("--root", default="build-web")
    ap.add_argument("--mount", action="append", default=[], help="PREFIX=DIR: serve DIR under /PREFIX")
    a = ap.parse_args()
    Handler.root = a.root
    for m in a.mount:
        prefix, _, folder = m.partition("=")
        Handler.mounts["/" + prefix.strip("/")] = folder
    server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    host, port = server.server_address[:2]
    print(f"serving http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
