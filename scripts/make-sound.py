#!/usr/bin/env python3
"""Writes the program's notification sound (src/app/resources/sound.wav):
a short two-note chime, synthesised here."""
import math, struct, sys, wave

RATE = 22050
def note(freq, seconds, start_gain):
    n = int(RATE * seconds)
    for i in range(n):
        t = i / RATE
        env = start_gain * math.exp(-t * 9.0) * min(1.0, i / (RATE * 0.004))
        yield env * (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(2 * math.pi * 2 * freq * t))

samples = list(note(880.0, 0.16, 0.45)) + list(note(1318.5, 0.32, 0.45))
out = sys.argv[1] if len(sys.argv) > 1 else "src/app/resources/sound.wav"
with wave.open(out, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(RATE)
    w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))
