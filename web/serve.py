#!/usr/bin/env python3
"""Serves the browser build's site for a phone on the same network.

    python3 web/serve.py SITE [PORT]

Prints the addresses to open (PORT 0 takes any free port, and the address
printed names it). A file is sent gzipped when the browser takes gzip and a
.gz copy lies beside it (make web writes them): the game's download shrinks
from about 6 MB to about 2.4.

Every answer carries a validator (an ETag and the file's time) and asks the
browser to check with it before using its copy ("no-cache"): a reload of an
unchanged site costs a 304 per file instead of the whole download, and a new
build still reaches the phone on its next reload. After the first visit the
page's service worker answers from its own copy anyway.
"""
import email.utils
import http.server
import os
import socket
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Keeps the connection between requests, as any real server does: a new
    # one per file would cost a phone a round trip each.
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream", ".svg": "image/svg+xml",
                      ".webmanifest": "application/manifest+json", ".png": "image/png"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's own address
            path = os.path.join(path, "index.html")
        gz = path + ".gz"
        packed = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz)
        try:
            f = open(gz if packed else path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        try:
            info = os.fstat(f.fileno())
            # Of the copy sent: the packed and the plain one differ byte for byte.
            tag = '"%x-%x%s"' % (info.st_mtime_ns, info.st_size, "-gz" if packed else "")
            modified = email.utils.formatdate(info.st_mtime, usegmt=True)
            if self.fresh(tag, info.st_mtime):
                f.close()
                self.send_response(304)
                self.send_header("ETag", tag)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if packed:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(info.st_size))
            self.send_header("ETag", tag)
            self.send_header("Last-Modified", modified)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def fresh(self, tag, mtime):
        """Whether the browser's copy is current: If-None-Match wins over If-Modified-Since."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            return tag in [t.strip() for t in match.split(",")] or match.strip() == "*"
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(mtime) <= when

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def lan_addresses():
    """This machine's IPv4 addresses other than loopback."""
    found = set()
    try:
        # Debian's hostname lists every address of every interface; the
        # machine's name alone often resolves to 127.0.1.1 there.
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
        found.update(a for a in out.split() if "." in a)
    except (OSError, subprocess.SubprocessError):
        pass
    try:
        found.update(i[4][0] for i in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET))
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        sys.exit("usage: serve.py SITE [PORT]  (SITE holds the browser build: run make web)")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    os.chdir(sys.argv[1])
    server = http.server.ThreadingHTTPServer(("0.0.0.0", port), Handler)
    port = server.server_address[1]
    print(f"serving {sys.argv[1]}: open http://localhost:{port}/ here")
    for address in lan_addresses():
        print(f"  or http://{address}:{port}/ on a phone on the same network")
    print("Ctrl+C stops it.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
