"""What the browser build's tests share: where the site is, whether the tools
they need are installed (a test whose tools are missing is reported skipped,
exit code 77, never passed), and a local HTTP server for the site."""
import functools
import http.server
import shutil
import sys
import threading
from pathlib import Path

SKIP = 77
ROOT = Path(__file__).resolve().parents[2]
SITE = ROOT / "build-web" / "site"


def require(*programs):
    """Skips the test unless every program is on PATH (emcc for the build above all)."""
    missing = [p for p in programs if shutil.which(p) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        sys.exit(SKIP)
    if not (SITE / "clinic.wasm").exists():
        print(f"{SITE} has no build: run scripts/web --build (the web.site test does)")
        sys.exit(1)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """The site on 127.0.0.1 at a free port, in a thread, until stop()."""

    def __init__(self, directory=SITE):
        handler = functools.partial(QuietHandler, directory=str(directory))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()
