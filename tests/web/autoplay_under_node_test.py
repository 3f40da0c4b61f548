#!/usr/bin/env python3
"""The browser build plays the same game as the native one: under node, its
autoplay's report is the native `molar-clinic --headless --autoplay` report,
character for character (every game time and frame number).
usage: autoplay_under_node_test.py MOLAR_CLINIC_BINARY"""
import subprocess
import sys
import tempfile

from toolchain import ROOT, SITE, require

SEED = 7


def native(binary, seed):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, "--headless", "--autoplay", "--seed", str(seed), "--data-dir", data],
                             capture_output=True, text=True, timeout=300)
    return run.returncode, run.stderr


def web(seed):
    run = subprocess.run(["node", str(ROOT / "tests/web/run_autoplay.js"), str(SITE), str(seed)],
                         capture_output=True, text=True, timeout=300)
    return run.returncode, run.stderr


def main():
    require("emcc", "node")
    expected, got = native(sys.argv[1], SEED), web(SEED)
    if expected[0] != 0 or got != expected:
        print(f"native (exit {expected[0]}):\n{expected[1]}web (exit {got[0]}):\n{got[1]}")
        print("0 passed, 1 failed")
        return 1
    print(f"the same report: {expected[1].splitlines()[0]}")
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
