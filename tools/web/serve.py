#!/usr/bin/env python3
"""Serves the browser build (build-web/) on 127.0.0.1 for a local try or a test.

    python3 tools/web/serve.py [--root build-web] [--port 8080]

Only the loopback address is bound, and only files inside the root folder are
served: the standard library's handler maps every request path into the root
and drops "..", and this one also refuses a path that resolves (through a link)
outside it. Port 0 takes a free port; the first line printed names the address.
"""

import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".data": "application/octet-stream",
        ".js": "text/javascript",
    }

    def send_head(self):
        root = os.path.realpath(self.directory)
        real = os.path.realpath(self.translate_path(self.path))
        if real != root and not real.startswith(root + os.sep):
            self.send_error(404, "File not found")
            return None
        return super().send_head()

    def list_directory(self, path):
        self.send_error(404, "No listing")
        return None

    def end_headers(self):
        # A rebuilt game is picked up by a plain reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def make_server(root, port, verbose=False):
    if not os.path.isfile(os.path.join(root, "index.html")):
        raise SystemExit(f"serve.py: error: {root} holds no index.html; build it with scripts/web")
    handler = functools.partial(Handler, directory=os.path.realpath(root))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.verbose = verbose
    server.daemon_threads = True
    return server


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build on 127.0.0.1")
    parser.add_argument("--root", default="build-web")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true")
    args = parser.parse_args()
    if not 0 <= args.port <= 65535:
        parser.error(f"--port takes 0 to 65535, not {args.port}")
    try:
        server = make_server(args.root, args.port, verbose=not args.quiet)
    except OSError as e:
        raise SystemExit(f"serve.py: error: cannot listen on 127.0.0.1:{args.port}: {e.strerror}")
    print(f"serving {args.root} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
