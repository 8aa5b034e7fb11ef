#!/usr/bin/env python3
"""Measures the start-up of one or more tunnix executables side by side, as process wall time.

For each executable: `--version`, `--headless --frames 1`, and, when Xvfb is installed, a
window's first frame and its second, the first that shows the game (`--frames 1` and
`--frames 2` on a virtual display started once for the whole run). The
runs are interleaved (a, b, then b, a, ...) so that a busy machine slows every executable alike, and
the median, the fastest and the slowest of the runs are printed per case. Each executable gets a
data folder of its own, made fresh, so saves of one never reach the other.

Usage: python3 tools/startup_times.py [--runs N] NAME=EXECUTABLE [NAME=EXECUTABLE ...]
  e.g. python3 tools/startup_times.py before=/tmp/main/build/release/tunnix after=build/release/tunnix
Use release builds (cmake --preset release): the ci preset keeps assertions.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


SETTLE_SECONDS = 0.1


def wall_ms(command, env):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=False)
    return (time.perf_counter() - start) * 1000.0


def start_display():
    """A virtual X display for the windowed case, or (None, None) without Xvfb."""
    if not shutil.which("Xvfb"):
        return None, None
    for number in range(90, 100):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        if server.poll() is None:
            return server, f":{number}"
    return None, None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=20, help="runs of each case (default 20)")
    parser.add_argument("executables", nargs="+", metavar="NAME=EXECUTABLE")
    args = parser.parse_args()
    named = [e.split("=", 1) if "=" in e else [e, e] for e in args.executables]

    work = tempfile.mkdtemp(prefix="tunnix-startup-")
    server, display = start_display()
    try:
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        cases = [("--version", ["--version"], env), ("--headless --frames 1", ["--headless", "--frames", "1"], env)]
        if display:
            windowed = dict(env, DISPLAY=display)
            cases.append(("window, first frame", ["--frames", "1"], windowed))
            # Frame 1 shows the background; frame 2 is the first with the game's start screen.
            cases.append(("window, through frame 2", ["--frames", "2"], windowed))
        times = {(case, name): [] for case, _, _ in cases for name, _ in named}
        for run in range(args.runs):
            # Each run starts with the next executable in turn, and each process is given a
            # moment after the last one: a window's process and the X server are still tearing
            # down the previous window for a few milliseconds, and whoever came second paid it.
            order = named[run % len(named):] + named[:run % len(named)]
            for case, options, case_env in cases:
                for name, exe in order:
                    data = os.path.join(work, name)
                    extra = [] if options == ["--version"] else ["--data-dir", data]
                    time.sleep(SETTLE_SECONDS)
                    times[(case, name)].append(wall_ms([exe] + options + extra, case_env))
        for case, _, _ in cases:
            for name, _ in named:
                t = times[(case, name)]
                print(f"{case:24s} {name:12s} median {statistics.median(t):8.2f} ms"
                      f"   min {min(t):8.2f}   max {max(t):8.2f}")
        if not display:
            print("(no Xvfb: the windowed case was left out)")
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
