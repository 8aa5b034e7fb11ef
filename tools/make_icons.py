#!/usr/bin/env python3
"""Draws the UI's icon sprites into content/sprites/ as 128x128 RGBA PNG files, and the game's
own icon (the avatar beside a bubble) into packaging/icons/{48,128,256}/tunnix.png for the
desktop, into web/icons/tunnix-{192,512}.png for the web app and into content/sprites/tunnix.png
for the window.

Every icon is a stack of shapes given as signed distance functions (negative inside), drawn on
a 128-unit square and painted one over the other with 4x4 supersampling at any pixel size.
White icons are meant to be tinted by the image's colour; the coin, the face and the game's icon
keep their own colours. Standard library only; deterministic.
Usage: python3 tools/make_icons.py [sprite-folder [names...]]
"""

import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4

WHITE = (1.0, 1.0, 1.0, 1.0)
INK = (0.12, 0.16, 0.28, 1.0)


# ---- distance functions, in pixels, y up from the icon's centre ---------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polygon(points):
    def d(x, y):
        best, inside = 1e9, False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            vx, vy, px, py = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(px - vx * t, py - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    return d


def ring(cx, cy, r, width, start=None, end=None):
    """A ring of radius r; with start/end (degrees, counter-clockwise from +x) only that arc."""
    def d(x, y):
        dist = abs(math.hypot(x - cx, y - cy) - r) - width / 2
        if start is None:
            return dist
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        inside = (a - start) % 360 <= (end - start) % 360
        return dist if inside else max(dist, 1.0)
    return d


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(f, g):
    return lambda x, y: max(f(x, y), -g(x, y))


def grow(f, w):
    return lambda x, y: f(x, y) - w


def star(cx, cy, outer, inner, points=5, turn=90.0):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


# ---- the icons: lists of (distance function, colour), painted in order ---------------------

def coin():
    gold, rim, shine = (1.0, 0.78, 0.18, 1), (0.86, 0.52, 0.08, 1), (1.0, 0.9, 0.5, 1)
    return [(circle(0, 0, 60), rim), (circle(0, 0, 50), gold),
            (ring(0, 0, 42, 5, 100, 170), shine), (star(0, -2, 30, 13), rim)]


def star_icon():
    return [(star(0, -4, 60, 26), WHITE)]


def check():
    return [(union(capsule(-40, 2, -12, -28, 12), capsule(-12, -28, 44, 34, 12)), WHITE)]


def cross():
    return [(union(capsule(-36, -36, 36, 36, 12), capsule(-36, 36, 36, -36, 12)), WHITE)]


def gear():
    teeth = 8

    def body(x, y):
        a = math.atan2(y, x)
        r = math.hypot(x, y)
        wave = 0.5 + 0.5 * math.cos(a * teeth)
        edge = 44 + 12 * max(0.0, min(1.0, (wave - 0.35) * 4.0))
        return r - edge
    return [(subtract(body, circle(0, 0, 18)), WHITE)]


def speaker():
    body = union(box(-34, 0, 12, 16, 3), polygon([(-26, 16), (2, 40), (2, -40), (-26, -16)]))
    waves = union(ring(8, 0, 22, 9, -45, 45), ring(8, 0, 42, 9, -45, 45))
    return [(union(body, waves), WHITE)]


def speaker_off():
    body = union(box(-34, 0, 12, 16, 3), polygon([(-26, 16), (2, 40), (2, -40), (-26, -16)]))
    mark = union(capsule(16, -18, 48, 18, 7), capsule(16, 18, 48, -18, 7))
    return [(union(body, mark), WHITE)]


def vibration():
    phone = subtract(box(0, 0, 24, 44, 9), box(0, 2, 15, 32, 3))
    waves = union(ring(0, 0, 40, 7, 150, 210), ring(0, 0, 54, 7, 155, 205),
                  ring(0, 0, 40, 7, -30, 30), ring(0, 0, 54, 7, -25, 25))
    return [(union(phone, waves), WHITE)]


def crown():
    shape = union(polygon([(-48, -30), (-52, 30), (-24, 4), (0, 44), (24, 4), (52, 30), (48, -30)]),
                  box(0, -38, 48, 9, 3))
    return [(grow(shape, 6), INK), (shape, (1.0, 0.8, 0.2, 1)),
            (circle(0, 44, 8), (1.0, 0.8, 0.2, 1)), (circle(-52, 30, 7), (1.0, 0.8, 0.2, 1)),
            (circle(52, 30, 7), (1.0, 0.8, 0.2, 1))]


def gift():
    red, ribbon = (0.93, 0.3, 0.36, 1), (1.0, 0.85, 0.3, 1)
    boxes = union(box(0, -18, 44, 34, 5), box(0, 22, 52, 11, 4))
    bow = union(capsule(-6, 38, -26, 48, 9), capsule(6, 38, 26, 48, 9))
    return [(grow(union(boxes, bow), 5), INK), (bow, ribbon), (boxes, red),
            (union(box(0, -12, 8, 46), box(0, 22, 52, 4)), ribbon), (circle(0, 38, 8), ribbon)]


def hand():
    """A pointing hand for tutorials: the index finger up, the palm below, white with an outline."""
    palm = box(6, -18, 32, 28, 16)
    finger = capsule(-8, -2, -8, 42, 11)
    knuckles = union(capsule(14, 0, 14, 14, 10), capsule(33, -4, 33, 8, 9))
    thumb = capsule(-26, -16, -42, 4, 10)
    cuff = box(8, -50, 26, 6, 3)
    shape = union(palm, finger, knuckles, thumb)
    return [(grow(union(shape, cuff), 6), INK), (shape, WHITE), (cuff, (0.55, 0.75, 0.95, 1))]


def arrow():
    """A fat arrow pointing right (+x); images rotate it for the other directions."""
    shape = union(box(-14, 0, 34, 13, 6), polygon([(10, 40), (54, 0), (10, -40)]))
    return [(grow(shape, 4), INK), (shape, WHITE)]


def clip(f, g):
    """f limited to the inside of g."""
    return lambda x, y: max(f(x, y), g(x, y))


def world(sky, ground, far, feature):
    """A world picture: a round window on a landscape, with an outline."""
    disc = circle(0, 0, 56)
    layers = [(grow(disc, 5), INK), (disc, sky)]
    layers += [(clip(f, disc), c) for f, c in feature]
    layers += [(clip(circle(-40, -92, 70), disc), far), (clip(circle(34, -104, 72), disc), ground)]
    return layers


def world_1():
    """Green hills under a sun."""
    return world((0.56, 0.82, 1.0, 1), (0.3, 0.7, 0.32, 1), (0.45, 0.82, 0.4, 1),
                 [(circle(20, 22, 15), (1.0, 0.86, 0.3, 1))])


def world_2():
    """Orange dunes under a big sun."""
    return world((1.0, 0.78, 0.5, 1), (0.93, 0.6, 0.25, 1), (0.98, 0.72, 0.35, 1),
                 [(circle(-14, 14, 22), (1.0, 0.95, 0.6, 1))])


def world_3():
    """Snowy mountains under the night sky."""
    peaks = union(polygon([(-50, -20), (-16, 34), (18, -20)]), polygon([(-6, -20), (30, 24), (64, -20)]))
    snow = union(polygon([(-26, 18), (-16, 34), (-6, 18)]), polygon([(22, 14), (30, 24), (38, 14)]))
    return world((0.2, 0.26, 0.5, 1), (0.86, 0.92, 1.0, 1), (0.7, 0.8, 0.95, 1),
                 [(circle(-26, 34, 3), WHITE), (circle(10, 40, 2.5), WHITE), (circle(36, 30, 3), WHITE),
                  (peaks, (0.45, 0.52, 0.7, 1)), (snow, WHITE)])


def face():
    skin, cheek = (1.0, 0.82, 0.36, 1), (1.0, 0.6, 0.45, 1)
    return [(circle(0, 0, 60), INK), (circle(0, 0, 54), skin),
            (circle(-30, -10, 9), cheek), (circle(30, -10, 9), cheek),
            (circle(-18, 12, 8), INK), (circle(18, 12, 8), INK),
            (ring(0, 4, 28, 7, 215, 325), INK)]


def app_icon():
    """The game's icon: the avatar sliding past a bubble on a floor tile, under a blue sky.
    Big shapes and dark outlines so that it still reads at 48 pixels."""
    sky, floor, edge = (0.36, 0.63, 0.87, 1), (1.0, 0.99, 0.95, 1), (0.82, 0.84, 0.9, 1)
    pink, shine = (0.95, 0.38, 0.58, 1), (1.0, 0.8, 0.88, 1)
    body, head = (1.0, 0.72, 0.2, 1), (1.0, 0.84, 0.5, 1)
    tile = polygon([(-50, -50), (50, -50), (38, 6), (-38, 6)])
    bubble = circle(22, -8, 25)
    torso = capsule(-26, -30, -26, -4, 14)
    skull = circle(-26, 16, 15)
    avatar = union(torso, skull)
    return [(box(0, 0, 62, 62, 16), sky),
            (grow(tile, 3), edge), (tile, floor),
            (grow(union(bubble, avatar), 4), INK),
            (bubble, pink), (circle(13, 1, 7), shine),
            (torso, body), (skull, head),
            (circle(-31, 18, 3.2), INK), (circle(-20, 18, 3.2), INK)]


APP_ICON_SIZES = (48, 128, 256)
WEB_ICON_SIZES = (192, 512)  # what a browser asks of an installable web app

ICONS = {
    "coin": coin, "star": star_icon, "check": check, "cross": cross, "gear": gear,
    "speaker": speaker, "speaker_off": speaker_off, "vibration": vibration,
    "crown": crown, "gift": gift, "hand": hand, "face": face, "arrow": arrow,
    "world_1": world_1, "world_2": world_2, "world_3": world_3,
}


# ---- painting and PNG writing ---------------------------------------------------------------

def paint(layers, size=SIZE):
    rows = []
    step = 1.0 / SAMPLES
    unit = SIZE / size  # design units per pixel
    for py in range(size):
        row = bytearray([0])  # PNG filter type: none
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) * step) * unit - SIZE / 2
                    y = SIZE / 2 - (py + (sy + 0.5) * step) * unit
                    c = [0.0, 0.0, 0.0, 0.0]
                    for f, (r, g, b, a) in layers:
                        if f(x, y) < 0:
                            c = [r * a + c[0] * (1 - a), g * a + c[1] * (1 - a), b * a + c[2] * (1 - a),
                                 a + c[3] * (1 - a)]
                    for i in range(4):
                        acc[i] += c[i]
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                rgb = [acc[i] / n / alpha for i in range(3)]
            else:
                rgb = [1.0, 1.0, 1.0]  # transparent white: tinting and filtering stay clean
            row += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in rgb + [alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, pixels, size=SIZE):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
                chunk(b"IEND", b""))


def write_icon(path, layers, size=SIZE):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png(path, paint(layers, size), size)
    print(f"{os.path.normpath(path)}  {os.path.getsize(path)} bytes")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sprites")
    only = set(sys.argv[2:])
    for name, make in ICONS.items():
        if not only or name in only:
            write_icon(os.path.join(folder, name + ".png"), make())
    if not only or "tunnix" in only:
        write_icon(os.path.join(folder, "tunnix.png"), app_icon())
        if len(sys.argv) <= 1:  # the desktop's sizes belong to the source tree's packaging/
            for size in APP_ICON_SIZES:
                write_icon(os.path.join(here, "..", "packaging", "icons", str(size), "tunnix.png"), app_icon(), size)
            for size in WEB_ICON_SIZES:
                write_icon(os.path.join(here, "..", "web", "icons", f"tunnix-{size}.png"), app_icon(), size)


if __name__ == "__main__":
    main()
