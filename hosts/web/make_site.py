#!/usr/bin/env python3
"""Puts the browser site together: the page, the module, the placeholder assets
with their index (picture sizes read from the PNG headers, which files the game
reads itself), the fallback font, the game's icon, and the service worker's list
of files to keep offline with a version that changes with any of them."""
import argparse
import hashlib
import json
import shutil
import struct
from pathlib import Path

FALLBACK_FONT = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
# Files the game itself reads (the others the page fetches when it draws or plays them).
READ_BY_GAME = (".plist",)


def png_size(path):
    head = path.read_bytes()[:24]
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return list(struct.unpack(">II", head[16:24]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", type=Path, required=True)
    ap.add_argument("--module", type=Path, required=True)
    ap.add_argument("--assets", type=Path, required=True)
    ap.add_argument("--icon", type=Path, required=True)
    ap.add_argument("--out", type=Path, required=True)
    args = ap.parse_args()
    out = args.out
    # Made anew each time, so no file of an older build stays in the offline copy.
    shutil.rmtree(out, ignore_errors=True)
    (out / "assets").mkdir(parents=True)
    (out / "fonts").mkdir(exist_ok=True)

    for f in sorted(args.page.iterdir()):
        if f.is_file() and f.name != "sw.js":
            shutil.copyfile(f, out / f.name)
    for name in ("clinic.js", "clinic.wasm"):
        shutil.copyfile(args.module / name, out / name)
    if FALLBACK_FONT.exists():
        shutil.copyfile(FALLBACK_FONT, out / "fonts" / "fallback.ttf")
    shutil.copyfile(args.icon, out / "icon.png")

    index = {"images": {}, "files": [], "read": []}
    for f in sorted(args.assets.iterdir()):
        if not f.is_file() or f.name.startswith("."):
            continue
        shutil.copyfile(f, out / "assets" / f.name)
        size = png_size(f) if f.suffix.lower() == ".png" else None
        if size:
            index["images"][f.name] = size
        else:
            index["files"].append(f.name)
        if f.suffix.lower() in READ_BY_GAME:
            index["read"].append(f.name)
    (out / "assets.json").write_text(json.dumps(index, indent=0, sort_keys=True) + "\n")

    # Everything the game needs offline; the version changes whenever a file does.
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*")
                   if p.is_file() and p.name not in ("sw.js", ".built"))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    worker = (args.page / "sw.js").read_text()
    worker = worker.replace("__VERSION__", digest.hexdigest()[:16]).replace("__FILES__", json.dumps(["./"] + files))
    (out / "sw.js").write_text(worker)


if __name__ == "__main__":
    main()
