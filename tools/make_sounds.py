#!/usr/bin/env python3
"""Synthesises the game's short sound effects into content/sounds/ as 16-bit mono WAV files.

Standard library only, deterministic (fixed noise seed): running it again rewrites identical
files. Usage: python3 tools/make_sounds.py [output-folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, attack, decay):
    """Linear attack, then exponential decay with time constant `decay` seconds."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def tone(freq, t):
    """A soft square-ish tone: the fundamental with a little third and fifth harmonic."""
    p = 2 * math.pi * freq * t
    return math.sin(p) + 0.25 * math.sin(3 * p) + 0.1 * math.sin(5 * p)


def pop(n):
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        freq = 900 * math.exp(-t * 30) + 180  # a quick downward chirp
        phase += 2 * math.pi * freq / RATE
        out.append(math.sin(phase) * envelope(t, 0.002, 0.03))
    return out


def click(n):
    rng, out, low = random.Random(7), [], 0.0
    for i in range(n):
        t = i / RATE
        low += 0.5 * (rng.uniform(-1, 1) - low)
        out.append((0.6 * math.sin(2 * math.pi * 2400 * t) + 0.4 * low) * envelope(t, 0.0005, 0.008))
    return out


def coin(n):
    out = []
    for i in range(n):
        t = i / RATE
        freq = 988 if t < 0.07 else 1319  # B5 then E6
        start = 0.0 if t < 0.07 else 0.07
        out.append(0.7 * tone(freq, t) * envelope(t - start, 0.002, 0.09 if start else 0.05))
    return out


def notes(sequence, n, step, decay):
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, freq in enumerate(sequence):
            start = k * step
            if t >= start:
                v += tone(freq, t) * envelope(t - start, 0.004, decay)
        out.append(0.45 * v)
    return out


def win(n):
    return notes([523.25, 659.25, 783.99, 1046.5], n, 0.11, 0.18)  # C5 E5 G5 C6


def lose(n):
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        k = min(int(t / 0.18), 2)
        freq = [392.0, 349.23, 293.66][k] * (1 - 0.04 * ((t - k * 0.18) / 0.18) if k < 2 else 1 - 0.08 * (t - 0.36))
        phase += 2 * math.pi * freq / RATE
        v = math.sin(phase) + 0.3 * math.sin(2 * phase)
        out.append(0.5 * v * envelope(t - k * 0.18, 0.004, 0.12 if k < 2 else 0.25))
    return out


def swipe(n):
    rng, out, low, band = random.Random(11), [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        x = t / (n / RATE)
        cut = 0.03 + 0.5 * math.sin(math.pi * x)  # the filter opens and closes: a whoosh
        low += cut * (rng.uniform(-1, 1) - low)
        band += cut * (low - band)
        out.append(1.8 * (low - band) * math.sin(math.pi * x) ** 2)
    return out


def wall(n):
    # A soft low thud: a falling sine with a short noise knock on top.
    rng, out, phase = random.Random(13), [], 0.0
    for i in range(n):
        t = i / RATE
        freq = 140 * math.exp(-t * 12) + 55
        phase += 2 * math.pi * freq / RATE
        knock = rng.uniform(-1, 1) * envelope(t, 0.0005, 0.006)
        out.append(math.sin(phase) * envelope(t, 0.002, 0.05) + 0.3 * knock)
    return out


def gate(n):
    # The lock gives: a quick rising pair of notes (G5, D6) over a metallic click.
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.3 * math.sin(2 * math.pi * 3100 * t) * envelope(t, 0.0005, 0.01)
        for start, freq in ((0.0, 783.99), (0.08, 1174.66)):
            if t >= start:
                v += 0.6 * tone(freq, t) * envelope(t - start, 0.003, 0.12)
        out.append(v)
    return out


def section(n):
    # A new section: a soft airy chime (E5 with an octave above), slow attack.
    out = []
    for i in range(n):
        t = i / RATE
        v = math.sin(2 * math.pi * 659.25 * t) + 0.35 * math.sin(2 * math.pi * 1318.5 * t)
        out.append(v * envelope(t, 0.03, 0.16))
    return out


def cointick(n):
    # One step of the counter: a very short bright blip.
    out = []
    for i in range(n):
        t = i / RATE
        out.append(tone(1760, t) * envelope(t, 0.001, 0.012))
    return out


def fill(n):
    # A loop floods: a bubbly upward sweep with a slow tremolo.
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        x = t / (n / RATE)
        freq = 300 * 2 ** (2 * x)  # two octaves up over the clip
        phase += 2 * math.pi * freq / RATE
        wobble = 0.6 + 0.4 * math.sin(2 * math.pi * 18 * t)
        out.append(math.sin(phase) * wobble * math.sin(math.pi * x) ** 0.5)
    return out


SOUNDS = {  # name: (maker, seconds)
    "pop": (pop, 0.14),
    "click": (click, 0.05),
    "coin": (coin, 0.35),
    "win": (win, 0.9),
    "lose": (lose, 0.8),
    "swipe": (swipe, 0.25),
    "wall": (wall, 0.18),
    "gate": (gate, 0.45),
    "section": (section, 0.5),
    "cointick": (cointick, 0.04),
    "fill": (fill, 0.6),
}


PEAK = 0.85  # every clip peaks here; SoundSettings' volumes then set the balance between them


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = PEAK / peak
    fade = int(RATE * 0.004)  # no click at the end
    frames = bytearray()
    for i, s in enumerate(samples):
        if i >= len(samples) - fade:
            s *= (len(samples) - i) / fade
        frames += struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, (maker, seconds) in SOUNDS.items():
        path = os.path.join(folder, name + ".wav")
        write(path, maker(int(RATE * seconds)))
        print(f"{name}.wav  {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
