#!/usr/bin/env python3
"""Takes the README's pictures of the game: docs/screenshots/{start,play,end,level,levels}.png.

Each picture is a headless run of tunnix with --screenshot, so the pictures always show the game
as it is; rerun this script whenever the screens or levels change. A shot names a level of the
shipped catalogue (written into a fresh save as the level to play), an input script, and the
moment to capture: a number of frames after the first trace record of some kind and name (the
start screen a while after the UI scene loads, play some time into the level, the end screen
after the level is won). The script first runs each shot with a trace to find that moment, then
runs it again with the screenshot, and says what it took.

It also writes a contact sheet, build/screens-sheet.png: the start, play, end and settings
screens at 1080x1920, 1080x2400, 1440x3200 and 1536x2048 (left to right, four screens per size),
in English, German, Japanese, Arabic and Thai (top to bottom). Each picture of the sheet is the
game run at a sixth of that size (the same canvas, so the same layout) to keep the sheet quick
to make and to decode without libraries.

Usage: python3 tools/make_screenshots.py [--tunnix PATH] [--out FOLDER] [--size WxH]
                                         [--sheet FILE] [--sheet-sizes WxH,...] [--sheet-languages L,...]
  --tunnix  the executable (default: the newer of build/release/tunnix and build/ci/tunnix)
  --out     where the PNG files go (default: docs/screenshots)
  --size    picture size in pixels (default 540x960)
  --sheet   where the contact sheet goes (default build/screens-sheet.png; "" for none)
  --sheet-sizes, --sheet-languages  the sheet's columns and rows (default: all of the above)
Standard library only.
"""

import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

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


# ---- the contact sheet -----------------------------------------------------------------------

SHEET_SIZES = ["1080x1920", "1080x2400", "1440x3200", "1536x2048"]
SHEET_LANGUAGES = ["English", "German", "Japanese", "Arabic", "Thai"]
SHEET_SCREENS = ["start", "play", "end", "settings"]
SHEET_SCALE = 6  # the sheet's pictures are taken at a sixth of each size
SHEET_GAP, SHEET_GROUP_GAP = 6, 24
SHEET_BACKGROUND = (24, 26, 32)


def read_png(path):
    """(width, height, rows): rows of RGB bytes, from an 8-bit RGB or RGBA PNG (any filters)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                sys.exit(f"make_screenshots: {path}: not an 8-bit RGB(A) PNG")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + ((left + up) >> 1)) & 255
            elif kind == 4:
                corner = previous[x - channels] if x >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(rgb)
        else:
            rows.append(line)
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


RIGHT_TO_LEFT = {"Arabic", "Hebrew"}


def gear_tap(frame, size, language):
    """A tap on the start screen's settings gear (centre 110, 130 canvas units from the bottom-left,
    above the safe bottom band; from the bottom-right in a right-to-left language), in the
    540x960 units that run() scales to `size`."""
    w, h = (int(v) for v in size.split("x"))
    scale = min(w / 1080, h / 1920)
    bottom = 0.03 * h if h * 1080 > w * 1920 * 1.001 else 0.0
    x, y = 110 * scale, 130 * scale + bottom
    if language in RIGHT_TO_LEFT:
        x = w - x
    return tap(frame, round(x * 540 / w, 2), round(y * 960 / h, 2))


def sheet_shots(tunnix, size, language, work):
    """The four pictures of one size and language, as (width, height, rows) by screen name."""
    w, h = (int(v) for v in size.split("x"))
    small = f"{round(w / SHEET_SCALE)}x{round(h / SHEET_SCALE)}"
    by_name = {shot["name"]: shot for shot in SHOTS}
    pictures = {}
    runs = [("start", by_name["start"], "settings"), ("play", by_name["play"], None), ("end", by_name["end"], None)]
    for name, shot, also in runs:
        first = moment(run(tunnix, shot, small, SEARCH_FRAMES, [], work), shot["after"])
        if first is None:
            sys.exit(f"make_screenshots: sheet {size} {language} {name}: no {shot['after']} record")
        frame = first + shot["frames"]
        png = os.path.join(work, f"sheet-{name}.png")
        extra = ["--lang", language, "--screenshot", f"{frame}:{png}"]
        this = dict(shot)
        last = frame
        if also:  # the settings screen: the gear tapped just after the start picture
            this["input"] = shot["input"] + gear_tap(frame + 2, small, language)
            later = os.path.join(work, f"sheet-{also}.png")
            last = frame + 40
            extra += ["--screenshot", f"{last}:{later}"]
        run(tunnix, this, small, last, extra, work)
        pictures[name] = read_png(png)
        if also:
            pictures[also] = read_png(later)
    return pictures


def make_sheet(tunnix, path, sizes, languages, work):
    grid = {(size, language): sheet_shots(tunnix, size, language, work) for size in sizes for language in languages}
    widths = {size: max(grid[(size, l)][s][0] for l in languages for s in SHEET_SCREENS) for size in sizes}
    cell_h = max(p[1] for shots in grid.values() for p in shots.values())
    sheet_w = sum(4 * widths[s] + 3 * SHEET_GAP for s in sizes) + SHEET_GROUP_GAP * (len(sizes) + 1)
    sheet_h = len(languages) * cell_h + SHEET_GROUP_GAP * (len(languages) + 1)
    rows = [bytearray(bytes(SHEET_BACKGROUND) * sheet_w) for _ in range(sheet_h)]
    for li, language in enumerate(languages):
        top = SHEET_GROUP_GAP + li * (cell_h + SHEET_GROUP_GAP)
        left = SHEET_GROUP_GAP
        for size in sizes:
            for screen in SHEET_SCREENS:
                pw, ph, picture = grid[(size, language)][screen]
                for y in range(ph):
                    rows[top + y][left * 3:(left + pw) * 3] = picture[y]
                left += widths[size] + SHEET_GAP
            left += SHEET_GROUP_GAP - SHEET_GAP
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    write_png(path, sheet_w, sheet_h, rows)
    print(f"{os.path.relpath(path, ROOT)}: {', '.join(SHEET_SCREENS)} at {', '.join(sizes)} (left to right) "
          f"in {', '.join(languages)} (top to bottom), each taken at 1/{SHEET_SCALE} size")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tunnix")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    parser.add_argument("--size", default="540x960")
    parser.add_argument("--sheet", default=os.path.join(ROOT, "build", "screens-sheet.png"))
    parser.add_argument("--sheet-sizes", default=",".join(SHEET_SIZES))
    parser.add_argument("--sheet-languages", default=",".join(SHEET_LANGUAGES))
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
        if args.sheet:
            make_sheet(tunnix, args.sheet, args.sheet_sizes.split(","), args.sheet_languages.split(","), work)
    # The sheet of every catalogue level with its solution (tunnix --level-sheet).
    sheet = os.path.join(args.out, "levels.png")
    done = subprocess.run([tunnix, "--level-sheet", sheet], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"make_screenshots: the level sheet failed: {done.stderr.strip()}")
    print(done.stdout.strip().splitlines()[-1])


if __name__ == "__main__":
    main()
