#!/usr/bin/env python3
"""Serves the browser build's site folder over HTTP: the types a browser insists on (wasm,
the web app manifest), no caching of the page and its worker (the worker keeps its own cache),
and nothing outside the folder. Standard library only.

Usage: python3 tools/web/serve.py --root build/web/site [--port N] [--host ADDR] [--exit-with-parent]
Port 0 picks a free port. The first line on stdout is the address, for scripts and tests:
  serving http://127.0.0.1:8080/
--exit-with-parent ends the server when the process that started it is gone, however it ended
(a test runner killed from outside leaves no server behind).
"""

import argparse
import functools
import http.server
import os
import socket
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        path = self.path.split("?", 1)[0]
        if path.endswith("/") or path.endswith(".html") or path.endswith("sw.js"):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def exit_with_parent(server):
    """Shuts the server down once this process's parent has ended: the process is then handed
    to another parent, so its parent id changes."""
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            threading.Event().wait(0.2)
        server.shutdown()

    threading.Thread(target=watch, daemon=True).start()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    quiet = False


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--exit-with-parent", action="store_true", help="end when the parent process is gone")
    args = parser.parse_args()
    if ":" in args.host:
        Server.address_family = socket.AF_INET6
    handler = functools.partial(SiteHandler, directory=args.root)
    try:
        server = Server((args.host, args.port), handler)
    except OSError as e:
        print(f"serve: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    server.quiet = args.quiet
    if args.exit_with_parent:
        exit_with_parent(server)
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"serving http://{shown}:{port}/", flush=True)
    if host in ("0.0.0.0", "::"):
        print("  (every address of this machine: open http://ADDRESS:%d/ on a phone on the same network)" % port,
              flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
