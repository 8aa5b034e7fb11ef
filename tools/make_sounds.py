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


SOUNDS = {  # name: (maker, seconds)
    "pop": (pop, 0.14),
    "click": (click, 0.05),
    "coin": (coin, 0.35),
    "win": (win, 0.9),
    "lose": (lose, 0.8),
    "swipe": (swipe, 0.25),
}


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.85 / peak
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
