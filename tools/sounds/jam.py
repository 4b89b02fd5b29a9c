"""Sounds of the jam factory (JamScene/)."""

import math
import random

from make_sounds import LOOP_OVERLAP, RATE, TAU, Track, chug, envelope, noise, note, tone


def engine_rumble(seconds, base, seed):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        phase += TAU * (base + 8 * math.sin(TAU * 0.7 * i / RATE)) / RATE
        v = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.25 * math.sin(3 * phase + 1)
        e = min(1.0, i / (0.1 * RATE)) * min(1.0, (n - i) / (0.3 * RATE))
        out.append(v * e)
    return out


def engine_layer(seconds, beats, centre, seed):
    """The rumble's firing as a small speaker plays it, under the same swell."""
    layer = chug(seconds, beats, centre, seed)
    return [v * e for v, e in zip(layer, envelope(len(layer), 0.1, 0.8))]


def snd_tipler():
    t = Track(2.0)
    t.add(0, engine_rumble(2.0, 55, 1), 0.15)
    t.add(0, noise(2.0, 21, 0.9, 0.9, 0.1), 0.3)
    t.add(0, engine_layer(2.0, 9, 600, 22), 1.6)
    return t


def snd_bubbles():
    t = Track(2.0)
    rnd = random.Random(5)
    for i in range(26):
        f = rnd.uniform(400, 900)
        t.add(i * 0.075 + rnd.uniform(0, 0.03), tone(f, 0.06, "sine", 0.002, 0.3, glide_to=f * 1.8), 0.5)
    return t


def snd_autoclave():
    t = Track(3.0)
    t.add(0, engine_rumble(3.0, 90, 2), 0.1)
    t.add(0, engine_layer(3.0, 6, 800, 23), 1.2)
    for i in range(6):
        t.add(i * 0.5, noise(0.25, 30 + i, 0.5, 0.6, 0.05), 0.5)
    return t


def snd_roll():
    # Rollers clicking under a soft whirr; whole beats, so it repeats in time as it loops.
    secs = 1.0 + LOOP_OVERLAP
    t = Track(secs, correlated=True)
    t.add(0, noise(secs, 39, None, 0.85), 0.12)
    for i in range(10):
        t.add(i * 0.125, noise(0.03, 40 + i % 8, 0.4, 0.5), 0.5)
        t.add(i * 0.125, tone(360, 0.05, "sine", 0.002, 0.4), 0.3)
    return t


def snd_suck():
    t = Track(0.6)
    t.add(0, noise(0.5, 51, 0.7, 0.8, 0.05), 0.6)
    t.add(0, tone(600, 0.5, "sine", 0.01, 0.6, glide_to=150), 0.5)
    return t


def snd_end():
    t = Track(1.4)
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        t.add(i * 0.14, tone(note(n), 0.9, "tri", 0.01, 0.6), 0.6)
    return t


def snd_wow():
    t = Track(0.8)
    t.add(0, tone(300, 0.7, "tri", 0.05, 0.7, vibrato=5, glide_to=520), 0.7)
    return t


def snd_yum():
    t = Track(0.7)
    t.add(0, tone(420, 0.25, "sine", 0.02, 0.6, glide_to=380), 0.7)
    t.add(0.3, tone(520, 0.35, "sine", 0.02, 0.6, glide_to=440), 0.7)
    return t


def snd_boop():
    t = Track(0.25)
    t.add(0, tone(520, 0.12, "sine", 0.005, 0.5, glide_to=440), 0.5)
    t.add(0.09, tone(400, 0.12, "sine", 0.005, 0.5, glide_to=340), 0.4)
    return t


def snd_raccoon_hello():
    """The raccoon's giggle when a child touches it: three quick rising chirps."""
    t = Track(0.5)
    for i in range(3):
        t.add(i * 0.13, tone(700 + i * 160, 0.1, "sine", 0.004, 0.5, glide_to=950 + i * 160), 0.6)
    return t


EFFECTS = [
    ("JamScene/tipler.wav", snd_tipler, "engine", "truck engine, 2 s", "Tipler"),
    ("JamScene/bubbles.wav", snd_bubbles, "engine", "bubbling water, 2 s", "Bubbles"),
    ("JamScene/autoclave.wav", snd_autoclave, "engine", "machine hum with steam puffs, 3 s", "AutoClave"),
    ("JamScene/roll.wav", snd_roll, "loop", "clicking rollers (looped)", "Roll"),
    ("JamScene/suck.wav", snd_suck, "action", "falling whoosh", "Suck"),
    ("JamScene/end.wav", snd_end, "reward", "rising four-note fanfare", "End"),
    ("JamScene/wow.wav", snd_wow, "voice", "rising 'wow' voice", "Wow"),
    ("JamScene/yum.wav", snd_yum, "voice", "two-note 'yum-yum'", "Yum"),
    ("JamScene/boop.wav", snd_boop, "refused", "soft falling 'bup-bup': a tap that must wait", "Boop"),
    ("JamScene/raccoon_hello.wav", snd_raccoon_hello, "voice", "the raccoon's giggle, three chirps",
     "Raccoon/hello"),
]

MUSIC = []
