"""Sounds of the fire level; all three loop, so each ends where it began (no click at the seam)."""

import math
import random

from make_sounds import RATE, TAU, Track, fade_ends, noise, tone


def snd_fire():
    """Crackling fire: a low roar of filtered noise with random pops."""
    secs = 2.0
    t = Track(secs)
    t.add(0, fade_ends(noise(secs, 41, 1.0, 0.96, 0.02)), 0.8)
    rnd = random.Random(42)
    for _ in range(26):
        start = rnd.uniform(0.02, secs - 0.08)
        t.add(start, noise(0.025, rnd.randrange(1000), 0.2, 0.3), rnd.uniform(0.3, 0.8))
    return t


def snd_fire_car():
    """The truck waiting with its engine running and a soft two-tone siren."""
    secs = 2.0
    t = Track(secs)
    n = int(secs * RATE)
    rumble, phase = [], 0.0
    for i in range(n):
        phase += TAU * 52 / RATE
        v = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.3 * math.sin(3 * phase + 1)
        rumble.append(v * (0.7 + 0.3 * math.sin(TAU * 8 * i / RATE)))
    t.add(0, fade_ends(rumble), 0.5)
    t.add(0, fade_ends(noise(secs, 7, 1.0, 0.93, 0.02)), 0.3)
    for start, f in ((0.0, 660), (1.0, 495)):
        t.add(start, tone(f, 0.98, "tri", 0.04, 0.95), 0.22)
    return t


def snd_extinguisher():
    """Water rushing out of the cannon: bright hiss with a gurgle."""
    secs = 1.5
    t = Track(secs)
    t.add(0, fade_ends(noise(secs, 11, 1.0, 0.55, 0.02)), 0.6)
    t.add(0, fade_ends(noise(secs, 12, 1.0, 0.97, 0.02)), 0.6)
    return t


EFFECTS = [
    ("FireScene/fire.wav", snd_fire, "crackling fire, loops", "FireSound (in each Fire)"),
    ("FireScene/fireCar.wav", snd_fire_car, "engine idling with a soft two-tone siren, loops", "FireCar (in FireTruck)"),
    ("FireScene/extinguisher.wav", snd_extinguisher, "water rushing from the cannon, loops",
     "Extinguisher (in FireTruck)"),
]
