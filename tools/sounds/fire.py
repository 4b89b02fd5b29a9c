"""Sounds of the fire level; all three loop: each is made a little longer and crossfaded where
it wraps, so it plays on without a gap or a click."""

import math
import random

from make_sounds import LOOP_OVERLAP, RATE, TAU, Track, chug, noise, tone


def snd_fire():
    """Crackling fire: a low roar of filtered noise with random pops."""
    secs = 2.0 + LOOP_OVERLAP
    t = Track(secs)
    t.add(0, noise(secs, 41, None, 0.96), 0.8)
    rnd = random.Random(42)
    for _ in range(30):
        start = rnd.uniform(0.0, secs - 0.03)
        t.add(start, noise(0.025, rnd.randrange(1000), 0.2, 0.3), rnd.uniform(0.3, 0.8))
    return t


def snd_fire_car():
    """The truck waiting with its engine running and a soft two-tone siren."""
    secs = 2.0 + LOOP_OVERLAP
    # The rumble, the beat and the siren repeat every 2 s.
    t = Track(secs, correlated=True)
    n = int(secs * RATE)
    rumble, phase = [], 0.0
    for i in range(n):
        phase += TAU * 52 / RATE
        v = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.3 * math.sin(3 * phase + 1)
        rumble.append(v * (0.7 + 0.3 * math.sin(TAU * 8 * i / RATE)))
    t.add(0, rumble, 0.3)
    t.add(0, noise(secs, 7, None, 0.93), 0.3)
    t.add(0, chug(secs, 8, 650, 8), 1.0)
    for start, f in ((0.0, 660), (1.0, 495), (2.0, 660)):
        t.add(start, tone(f, 0.98, "tri", 0.04, 0.95), 0.22)
    return t


def snd_extinguisher():
    """Water rushing out of the cannon: a full hiss with a gurgle, nothing sharp."""
    secs = 1.5 + LOOP_OVERLAP
    t = Track(secs)
    # Two passes of the one-pole filter: a softer slope above 1 kHz than white noise.
    t.add(0, noise(secs, 11, None, 0.8), 0.9)
    t.add(0, noise(secs, 12, None, 0.97), 0.7)
    n = int(secs * RATE)
    gurgle = [math.sin(TAU * 5.5 * i / RATE) ** 2 for i in range(n)]
    t.add(0, [g * v for g, v in zip(gurgle, noise(secs, 13, None, 0.9))], 0.4)
    t.buf = _soften(t.buf)
    return t


def _soften(samples, smooth=0.55):
    out, y = [], 0.0
    for v in samples:
        y = smooth * y + (1 - smooth) * v
        out.append(y)
    return out


EFFECTS = [
    ("FireScene/fire.wav", snd_fire, "loop", "crackling fire, loops", "FireSound (in each Fire)"),
    ("FireScene/fireCar.wav", snd_fire_car, "loop", "engine idling with a soft two-tone siren, loops",
     "FireCar (in FireTruck)"),
    ("FireScene/extinguisher.wav", snd_extinguisher, "loop", "water rushing from the cannon, loops",
     "Extinguisher (in FireTruck)"),
]
