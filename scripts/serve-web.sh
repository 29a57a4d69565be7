#!/usr/bin/env bash
# Serves the browser build's site (BUILD_DIR/site, made by scripts/build-web.sh) on this
# machine only, with the two cross-origin isolation headers the threaded build needs:
# without them the browser gives the page no shared memory and the game cannot start.
#
#   scripts/serve-web.sh [--port N] [--quiet] [BUILD_DIR]    # default build-web, port 8080
#
# --port 0 takes a free port. The first line printed is "Serving DIR at http://127.0.0.1:PORT/";
# it runs until interrupted.
set -euo pipefail

port=8080
quiet=0
build_dir=
while [ $# -gt 0 ]; do
    case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --port=*) port="${1#--port=}"; shift ;;
    --quiet) quiet=1; shift ;;
    -h | --help) sed -n '2,9s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "serve-web: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) [ -z "$build_dir" ] || { echo "serve-web: one BUILD_DIR only" >&2; exit 2; }
       build_dir="$1"; shift ;;
    esac
done
case "$port" in '' | *[!0-9]*) echo "serve-web: --port takes a number, not '$port'" >&2; exit 2 ;; esac
build_dir="${build_dir:-build-web}"
site="$build_dir/site"
if [ ! -f "$site/index.html" ]; then
    echo "serve-web: no site in $site (build it first: scripts/build-web.sh $build_dir)" >&2
    exit 1
fi

exec python3 - "$site" "$port" "$quiet" <<'EOF'
import functools, http.server, sys

site, port, quiet = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream", ".dmo": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        # A rebuilt site is seen at the next reload, not after the browser's cache expires.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not quiet:
            super().log_message(format, *args)

server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", port), functools.partial(Handler, directory=site))
print(f"Serving {site} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
EOF
