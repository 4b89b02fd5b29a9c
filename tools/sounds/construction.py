"""Sounds of the construction level: the jeep's engine fire, a loop (made a little longer and
crossfaded where it wraps); a piece's knock as it is placed, the jeep's engine as it races in
and the earthquake's rumble, each played once."""

import math
import random

from make_sounds import LOOP_OVERLAP, RATE, TAU, Track, bandpass, chug, envelope, noise, tone


def snd_jeep_fire():
    """A small engine fire: a soft roar, quick crackles and now and then a hot engine's sputter."""
    secs = 1.6 + LOOP_OVERLAP
    t = Track(secs)
    t.add(0, noise(secs, 61, None, 0.94), 0.6)
    t.add(0, bandpass(noise(secs, 62, None), 900, 0.8), 0.25)
    rnd = random.Random(63)
    for _ in range(26):
        start = rnd.uniform(0.0, secs - 0.03)
        t.add(start, noise(0.02, rnd.randrange(1000), 0.2, 0.25), rnd.uniform(0.3, 0.75))
    for start in (0.35, 1.05):
        n = int(0.12 * RATE)
        put = [math.sin(TAU * 140 * i / RATE) * (1 - i / n) for i in range(n)]
        t.add(start, put, 0.35)
    return t


def snd_knock():
    """A block set down on wood: a short hollow knock and a dull tap of noise."""
    t = Track(0.16)
    t.add(0, tone(190, 0.14, "sine", 0.001, 0.25, glide_to=150), 0.3)
    t.add(0, tone(420, 0.08, "tri", 0.001, 0.25), 0.7)
    t.add(0, tone(760, 0.05, "sine", 0.001, 0.2), 0.3)
    t.add(0, noise(0.03, 71, 0.3, 0.5), 0.5)
    return t


def snd_jeep_engine():
    """The jeep racing in: an engine revving up hard and fading as it goes, 1.2 s."""
    secs = 1.2
    t = Track(secs)
    n = int(secs * RATE)
    out, rev, phase = [], [], 0.0
    for i in range(n):
        x = i / n
        f = 55 + 75 * min(1.0, x * 3) - 20 * max(0.0, x - 0.5)
        phase += TAU * f / RATE
        beat = 0.6 + 0.4 * math.sin(phase * 0.5) ** 2
        level = min(1.0, x * 20) * (1 - x) ** 0.7
        out.append((math.sin(phase) + 0.5 * math.sin(2 * phase + 0.3) + 0.3 * math.sin(3 * phase)) * beat * level)
        # The upper harmonics of the same revving engine: what a small speaker plays.
        rev.append(sum(math.sin(k * phase + k) / k for k in (4, 5, 6, 7, 8)) * beat * level)
    t.add(0, out, 0.4)
    t.add(0, rev, 1.2)
    t.add(0, noise(secs, 73, 0.6, 0.9, 0.05), 0.3)
    return t


def snd_rumble():
    """The earthquake: a low rolling rumble under rattling stones, 1.2 s."""
    secs = 1.2
    t = Track(secs)
    n = int(secs * RATE)
    rnd = random.Random(75)
    env = envelope(n, 0.15, 0.5)
    out = []
    for i in range(n):
        x = i / RATE
        wobble = 0.6 + 0.4 * math.sin(TAU * 5 * x)
        out.append((math.sin(TAU * 38 * x) + 0.6 * math.sin(TAU * 57 * x + 1)) * wobble * env[i])
    t.add(0, out, 0.4)
    t.add(0, noise(secs, 77, 0.5, 0.97, 0.15), 0.9)
    t.add(0, [v * e for v, e in zip(chug(secs, 11, 600, 78, 0.5), env)], 1.3)
    for _ in range(18):
        t.add(rnd.uniform(0.05, secs - 0.1), bandpass(noise(0.04, rnd.randrange(1000), 0.3), 1400, 1.5),
              rnd.uniform(0.6, 1.4))
    return t


EFFECTS = [
    ("ConstructionScene/jeep_fire.wav", snd_jeep_fire, "loop", "small engine fire crackling, loops",
     "FireSound (in \"BlueJeep\"/\"Fire\")"),
    ("ConstructionScene/knock.wav", snd_knock, "action", "a block knocking onto wood, a placed piece", "knock"),
    ("ConstructionScene/jeep_engine.wav", snd_jeep_engine, "engine", "engine revving as the jeep races in",
     "engine (in \"BlueJeep\")"),
    ("ConstructionScene/rumble.wav", snd_rumble, "engine", "low rumble and rattling stones, the earthquake",
     "rumble"),
]
MUSIC = []
