"""Sounds of the demolition level. The horn's toot plays once; the other three loop, so each
ends where it began: whole cycles of the engine's beat and a short fade at both ends of the noise."""

import math
import random

import make_sounds as snd
from make_sounds import RATE, TAU, Track, fade_ends


def snd_excavator():
    # A diesel idling: 9 firing beats a second, 18 beats in a 2 s loop.
    secs = 2.0
    t = Track(secs)
    n = int(secs * RATE)
    out = []
    for i in range(n):
        x = i / RATE
        beat = 0.55 + 0.45 * math.sin(TAU * 9 * x) ** 2
        v = math.sin(TAU * 45 * x) + 0.6 * math.sin(TAU * 90 * x + 0.5) + 0.25 * math.sin(TAU * 135 * x + 1.2)
        out.append(v * beat)
    t.add(0, out, 0.7)
    t.add(0, fade_ends(snd.noise(secs, 31, 1.0, 0.9, 0.0)), 0.35)
    return t


def snd_motor():
    # Hydraulics: a whine with a slow wobble over a hiss, 1.5 s.
    secs = 1.5
    t = Track(secs)
    n = int(secs * RATE)
    out, phase = [], 0.0
    for i in range(n):
        x = i / RATE
        f = 330 + 20 * math.sin(TAU * x / secs * 2)
        phase += TAU * f / RATE
        out.append(math.sin(phase) + 0.3 * math.sin(2 * phase))
    t.add(0, fade_ends(out), 0.4)
    t.add(0, fade_ends(snd.noise(secs, 41, 1.0, 0.6, 0.0)), 0.2)
    return t


def snd_demolition():
    # Falling bricks: thumps and clatter scattered over 2 s.
    secs = 2.0
    t = Track(secs)
    rnd = random.Random(77)
    for k in range(9):
        start = 0.05 + k * 0.2 + rnd.uniform(0, 0.08)
        f = rnd.uniform(70, 110)
        t.add(start, snd.tone(f, 0.18, "sine", 0.002, 0.3, glide_to=f * 0.5), 0.9)
        t.add(start, snd.noise(0.12, 100 + k, 0.3, 0.4), 0.5)
        for j in range(3):
            t.add(start + 0.04 + j * rnd.uniform(0.03, 0.06), snd.noise(0.02, 200 + k * 3 + j, 0.2, 0.1), 0.3)
    t.buf = fade_ends(t.buf)
    return t


def snd_busy():
    # The digger's horn, two short toots: heard, but still at work. Does not loop.
    secs = 0.32
    t = Track(secs)
    for start in (0.0, 0.17):
        t.add(start, snd.tone(466, 0.13, "square", 0.005, 0.8), 0.5)
        t.add(start, snd.tone(587, 0.13, "square", 0.005, 0.8), 0.35)
    return t


EFFECTS = [
    ("DemolitionScene/excavator.wav", snd_excavator, "diesel idling, 2 s loop", "excavator (in \"Digger\")"),
    ("DemolitionScene/motor.wav", snd_motor, "hydraulic whine, 1.5 s loop", "motor (in \"Digger\")"),
    ("DemolitionScene/Demolition.wav", snd_demolition, "bricks tumbling, 2 s loop", "Demolition"),
    ("DemolitionScene/busy.wav", snd_busy, "two short horn toots, a tap while the digger is busy", "busy"),
]
MUSIC = []
