#!/usr/bin/env python3
"""Checks that every include of the product's code points down its column of layers.

Each folder below has a rank; a file may include its own folder and folders of a lower rank,
never one of its own rank or above. Folders of one rank are peers and stay apart. The tests,
benchmarks, fuzz targets and tools sit outside the column and may include anything.

    python3 tools/check_layers.py [--root DIR] [--count]

Prints one line per upward include (`file:line: folder -> folder`) and exits 1 when there is
any; --count prints only their number and always exits 0 (for before/after figures).
"""

import argparse
import os
import re
import sys

# Bottom first. A folder's rank is its row; the engine's folders all sit below the game's.
LAYERS = [
    ["engine/base"],                    # JSON reader/writer/value, enum tables, small files, services table
    ["engine/input"],                   # touches and keys as data; the input script
    ["engine/platform"],                # log, trace, application, window (feeds input)
    ["engine/time"],
    ["engine/scene"],                   # objects, components, the engine and its frame
    ["engine/event", "engine/content"],
    ["engine/text", "engine/tween", "engine/sequence", "engine/physics", "engine/audio",
     "engine/haptics"],
    ["engine/render"],
    ["engine/ui"],
    ["core"],                           # the game's hub, save record, level lifecycle
    ["cameras", "services"],
    ["ui"],
    ["demo"],
    ["board"],
    ["maze"],
    ["app"],                            # the composition root and the executable
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".in")


def folder_of(path, ranks):
    """The ranked folder a repo path belongs to (the longest match), or None."""
    parts = path.split("/")
    for n in (2, 1):
        key = "/".join(parts[:n])
        if key in ranks:
            return key
    return None


def upward_includes(root):
    ranks = {folder: rank for rank, row in enumerate(LAYERS) for folder in row}
    found = []
    tops = sorted({folder.split("/")[0] for folder in ranks})
    for top in tops:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                source = folder_of(rel, ranks)
                if source is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as text:
                    for line_number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = folder_of(match.group(1), ranks)
                        if target is None or target == source:
                            continue
                        if ranks[target] >= ranks[source]:
                            found.append((rel, line_number, source, target))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--count", action="store_true")
    args = parser.parse_args()
    found = upward_includes(os.path.abspath(args.root))
    if args.count:
        print(len(found))
        return 0
    for rel, line_number, source, target in found:
        print(f"{rel}:{line_number}: {source} -> {target} points up (or sideways to a peer); "
              f"move the shared part down or listen to an event of a lower layer")
    if found:
        print(f"{len(found)} upward include(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
