#!/usr/bin/env python3
"""Makes the application's own sounds as WAV files (16-bit mono).

Run once when a sound is added or changed; the files are kept in the repository and installed
with the application's data.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def chime(notes, length):
    """Soft bell-like tones, each starting a little after the one before, fading out."""
    samples = [0.0] * int(RATE * length)
    for start, frequency in notes:
        first = int(RATE * start)
        for i in range(first, len(samples)):
            t = (i - first) / RATE
            envelope = math.exp(-5.0 * t) * min(1.0, t / 0.01)
            samples[i] += envelope * (math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t))
    peak = max(abs(s) for s in samples) or 1.0
    return [round(28000 * s / peak) for s in samples]


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "Bienvenue.wav"), chime([(0.0, 659.25), (0.12, 880.0)], 0.8))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "app", "data", "Sons"))
