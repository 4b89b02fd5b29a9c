"""Sounds of the demolition level. The horn's toot plays once; the other three loop, so each is
made a little longer and crossfaded where it wraps; the engine's beat repeats in whole cycles."""

import math
import random

import make_sounds as snd
from make_sounds import LOOP_OVERLAP, RATE, TAU, Track, bandpass


def snd_excavator():
    # A diesel idling: 9 firing beats a second, 18 beats in a 2 s loop.
    secs = 2.0 + LOOP_OVERLAP
    t = Track(secs, correlated=True)
    n = int(secs * RATE)
    out = []
    for i in range(n):
        x = i / RATE
        beat = 0.55 + 0.45 * math.sin(TAU * 9 * x) ** 2
        v = math.sin(TAU * 45 * x) + 0.6 * math.sin(TAU * 90 * x + 0.5) + 0.25 * math.sin(TAU * 135 * x + 1.2)
        # The clatter of the same beat higher up, for a small speaker.
        v += sum(math.sin(TAU * 45 * k * x + k) / k for k in (8, 10, 13, 17)) * 9 * beat ** 3
        out.append(v * beat)
    t.add(0, out, 0.5)
    t.add(0, snd.noise(secs, 31, None, 0.9), 0.2)
    return t


def snd_motor():
    # Hydraulics: a whine with a slow wobble over a hiss, 1.5 s.
    secs = 1.5 + LOOP_OVERLAP
    t = Track(secs, correlated=True)
    n = int(secs * RATE)
    out, phase = [], 0.0
    for i in range(n):
        x = i / RATE
        f = 330 + 20 * math.sin(TAU * x / 1.5 * 2)
        phase += TAU * f / RATE
        out.append(math.sin(phase) + 0.3 * math.sin(2 * phase))
    t.add(0, out, 0.4)
    t.add(0, snd.noise(secs, 41, None, 0.6), 0.2)
    return t


def snd_demolition():
    # Falling bricks: thumps and clatter over a bed of sliding rubble, 2 s; never silent.
    secs = 2.0 + LOOP_OVERLAP
    t = Track(secs)
    rnd = random.Random(77)
    t.add(0, bandpass(snd.noise(secs, 78, None, 0.3), 700, 0.7), 0.35)
    for k in range(12):
        start = k * 0.19 + rnd.uniform(0, 0.06)
        f = rnd.uniform(70, 110)
        t.add(start, snd.tone(f, 0.18, "sine", 0.002, 0.3, glide_to=f * 0.5), 0.3)
        t.add(start, bandpass(snd.noise(0.12, 100 + k, 0.3, 0.2), rnd.uniform(500, 900), 1.2), 1.4)
        for j in range(3):
            t.add(start + 0.04 + j * rnd.uniform(0.03, 0.06), snd.noise(0.02, 200 + k * 3 + j, 0.2, 0.1), 0.3)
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
    ("DemolitionScene/excavator.wav", snd_excavator, "loop", "diesel idling, 2 s loop", "excavator (in \"Digger\")"),
    ("DemolitionScene/motor.wav", snd_motor, "loop", "hydraulic whine, 1.5 s loop", "motor (in \"Digger\")"),
    ("DemolitionScene/Demolition.wav", snd_demolition, "loop", "bricks tumbling, 2 s loop", "Demolition"),
    ("DemolitionScene/busy.wav", snd_busy, "refused", "two short horn toots, a tap while the digger is busy",
     "busy"),
]
MUSIC = []
