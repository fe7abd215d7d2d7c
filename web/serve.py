#!/usr/bin/env python3
"""Serves the browser build's site for a phone on the same network.

    python3 web/serve.py SITE [PORT]

Prints the addresses to open. A file is sent gzipped when the browser takes
gzip and a .gz copy lies beside it (make web writes them): the game's
download shrinks from about 9 MB to about 4.
"""
import http.server
import os
import socket
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream", ".svg": "image/svg+xml"}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        gz = path + ".gz"
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(gz):
            return super().send_head()
        try:
            f = open(gz, "rb")
        except OSError:
            return super().send_head()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        # A new build must reach the phone on its next reload.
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
    print(f"serving {sys.argv[1]}: open http://localhost:{port}/ here")
    for address in lan_addresses():
        print(f"  or http://{address}:{port}/ on a phone on the same network")
    print("Ctrl+C stops it.")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
