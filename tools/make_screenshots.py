#!/usr/bin/env python3
"""Takes the README's pictures of the game: docs/screenshots/{start,play,end,level,levels}.png.

Each picture is a headless run of tunnix with --screenshot, so the pictures always show the game
as it is; rerun this script whenever the screens or levels change. A shot names a level of the
shipped catalogue (written into a fresh save as the level to play), an input script, and the
moment to capture: a number of frames after the first trace record of some kind and name (the
start screen a while after the UI scene loads, play some time into the level, the end screen
after the level is won). The script first runs each shot with a trace to find that moment, then
runs it again with the screenshot, and says what it took.

Usage: python3 tools/make_screenshots.py [--tunnix PATH] [--out FOLDER] [--size WxH]
  --tunnix  the executable (default: the newer of build/release/tunnix and build/ci/tunnix)
  --out     where the PNG files go (default: docs/screenshots)
  --size    picture size in pixels (default 540x960)
Standard library only.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))


def tap(frame, x, y):
    return [f"{frame} down 0 {x} {y}", f"{frame + 1} up 0 {x} {y}"]


def swipe(frame, start, end):
    """A quick drag: down, two moves, up on consecutive frames."""
    (x0, y0), (x1, y1) = start, end
    mid = ((x0 + x1) // 2, (y0 + y1) // 2)
    return [f"{frame} down 0 {x0} {y0}", f"{frame + 1} move 0 {mid[0]} {mid[1]}",
            f"{frame + 2} move 0 {x1} {y1}", f"{frame + 3} up 0 {x1} {y1}"]


def swipes(frame, path, every=36):
    """The swipes of a path such as "U L D" from the screen's centre, one every `every` frames
    (longer than any slide of the pictured levels, so none is swallowed by a slide still running)."""
    ends = {"U": (270, 630), "D": (270, 330), "L": (120, 480), "R": (420, 480)}
    out = []
    for i, d in enumerate(path.split()):
        out += swipe(frame + i * every, (270, 480), ends[d])
    return out


# name, level prefab, input (pixels of a 540x960 screen, origin bottom-left), the record to wait
# for (kind, name[, field, value]) and the frames to wait after it.
SHOTS = [
    {"name": "start", "level": "levels/01.maze", "input": [],
     "after": ("scene", "UI"), "frames": 90},
    {"name": "play", "level": "levels/04.maze",  # its first three swipes: up, right, down
     "input": tap(30, 270, 480) + swipe(50, (270, 300), (270, 600)) + swipe(80, (120, 480), (420, 480))
     + swipe(110, (270, 600), (270, 300)),
     "after": ("hub", "OnGameStart"), "frames": 150},
    {"name": "end", "level": "prefabs/DemoRunner.json", "input": tap(30, 270, 480),
     "after": ("hub", "OnGameEnd"), "frames": 90},    # The README's "Making a level" shows this level beside its text: half its par played.
    {"name": "level", "level": "levels/07.maze", "input": tap(30, 270, 480) + swipes(50, "U L D U R"),
     "after": ("hub", "OnGameStart"), "frames": 260},
]

# A run ends this many frames after the moment at the latest; the trace pass looks this far.
SEARCH_FRAMES = 3600


def find_tunnix(given):
    if given:
        return given
    built = [os.path.join(ROOT, "build", preset, "tunnix") for preset in ("release", "ci")]
    built = [path for path in built if os.access(path, os.X_OK)]
    if not built:
        sys.exit("make_screenshots: no tunnix built; run scripts/play or scripts/test first, or pass --tunnix")
    return max(built, key=os.path.getmtime)  # a stale build would picture old code


def level_number(prefab):
    with open(os.path.join(ROOT, "content", "settings", "LevelSettings.json")) as f:
        levels = json.load(f)["simpleLevels"]
    for i, entry in enumerate(levels):
        if entry["level"] == prefab:
            return i + 1
    sys.exit(f"make_screenshots: {prefab} is not in content/settings/LevelSettings.json")


def run(tunnix, shot, size, frames, extra, work):
    data = os.path.join(work, shot["name"] + "-data-" + str(len(os.listdir(work))))
    os.makedirs(data)
    with open(os.path.join(data, "Save.s"), "w") as f:
        f.write('<?xml version="1.0"?><SaveContainer><progression><level>%d</level></progression>'
                "</SaveContainer>" % level_number(shot["level"]))
    script = os.path.join(data, "input.txt")
    w, h = (int(v) for v in size.split("x"))
    with open(script, "w") as f:
        for line in shot["input"]:  # authored for 540x960; scaled to the size asked for
            parts = line.split()
            if len(parts) >= 5:
                parts[3] = str(round(float(parts[3]) * w / 540))
                parts[4] = str(round(float(parts[4]) * h / 960))
            f.write(" ".join(parts) + "\n")
    trace = os.path.join(data, "trace.jsonl")
    cmd = [tunnix, "--headless", "--size", size, "--frames", str(frames), "--data-dir", data,
           "--input", script, "--trace", trace] + extra
    env = dict(os.environ)
    env.pop("DISPLAY", None)  # screenshots need no display
    done = subprocess.run(cmd, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        sys.exit(f"make_screenshots: {' '.join(cmd)} failed ({done.returncode}):\n{done.stderr}")
    with open(trace) as f:
        records = [json.loads(line) for line in f]
    errors = [r for r in records if r["kind"] == "log" and r["name"] == "error"]
    broken = [r["text"] for r in errors if r["frame"] <= 2]
    if broken:  # the game did not start as it should: a picture of it would mislead
        sys.exit(f"make_screenshots: shot {shot['name']}: errors at start-up ({tunnix} may be older than "
                 "the content):\n" + "\n".join(broken))
    for r in errors:
        print(f"make_screenshots: shot {shot['name']}, frame {r['frame']}: the game logged an error: {r['text']}",
              file=sys.stderr)
    return records


def moment(records, after):
    kind, name = after[0], after[1]
    for r in records:
        if r["kind"] == kind and r["name"] == name:
            return r["frame"]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tunnix")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    parser.add_argument("--size", default="540x960")
    args = parser.parse_args()
    tunnix = find_tunnix(args.tunnix)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="tunnix-shots-") as work:
        for shot in SHOTS:
            first = moment(run(tunnix, shot, args.size, SEARCH_FRAMES, [], work), shot["after"])
            if first is None:
                sys.exit(f"make_screenshots: shot {shot['name']}: no {shot['after']} record in "
                         f"{SEARCH_FRAMES} frames; the level or its input script needs a look")
            frame = first + shot["frames"]
            png = os.path.join(args.out, shot["name"] + ".png")
            records = run(tunnix, shot, args.size, frame, ["--screenshot", f"{frame}:{png}"], work)
            state = {}  # each screen's last shown/hidden record: what is on screen at the capture
            for r in records:
                if r["kind"] == "screen" and "shown" in r:
                    state[r["name"]] = r["shown"]
            shown = sorted(name for name, on in state.items() if on) or ["none"]
            print(f"{os.path.relpath(png, ROOT)}: {shot['level']} frame {frame} "
                  f"({shot['frames']} after {' '.join(shot['after'])}); screens shown: {', '.join(shown)}")
    # The sheet of every catalogue level with its solution (tunnix --level-sheet).
    sheet = os.path.join(args.out, "levels.png")
    done = subprocess.run([tunnix, "--level-sheet", sheet], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"make_screenshots: the level sheet failed: {done.stderr.strip()}")
    print(done.stdout.strip().splitlines()[-1])


if __name__ == "__main__":
    main()
