"""Sounds of the construction level: the jeep's engine fire, a loop (its ends fade, so there
is no click where it wraps)."""

import math
import random

from make_sounds import RATE, TAU, Track, fade_ends, noise


def snd_jeep_fire():
    """A small engine fire: a soft roar, quick crackles and now and then a hot engine's sputter."""
    secs = 1.6
    t = Track(secs)
    t.add(0, fade_ends(noise(secs, 61, 1.0, 0.94, 0.02)), 0.6)
    rnd = random.Random(63)
    for _ in range(22):
        start = rnd.uniform(0.02, secs - 0.08)
        t.add(start, noise(0.02, rnd.randrange(1000), 0.2, 0.25), rnd.uniform(0.3, 0.75))
    for start in (0.35, 1.05):
        n = int(0.12 * RATE)
        put = [math.sin(TAU * 70 * i / RATE) * (1 - i / n) for i in range(n)]
        t.add(start, put, 0.35)
    return t


EFFECTS = [
    ("ConstructionScene/jeep_fire.wav", snd_jeep_fire, "small engine fire crackling, loops",
     "FireSound (in \"BlueJeep\"/\"Fire\")"),
]
MUSIC = []
