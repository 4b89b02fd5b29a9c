"""Sounds of the ice-cream level: the van's jingle, its shutter, a happy "wow", a soft
pop for the cream taps, a "yum" for each bite and a soft boop for a touch that does nothing."""

import math

import make_sounds as snd
from make_sounds import Track, chug, envelope, note, tone, noise, RATE, TAU


def van_engine():
    # An engine that fades while the van's chime plays its tune.
    t = Track(3.0)
    t.add(0, noise(2.8, 21, 0.7, 0.94, 0.1), 0.5)
    n = int(2.8 * RATE)
    rumble, phase = [], 0.0
    for i in range(n):
        phase += TAU * (50 + 12 * math.sin(TAU * 0.4 * i / RATE)) / RATE
        e = min(1.0, i / (0.2 * RATE)) * min(1.0, (n - i) / (0.6 * RATE))
        rumble.append((math.sin(phase) + 0.4 * math.sin(2 * phase)) * e)
    t.add(0, rumble, 0.2)
    layer = chug(2.8, 12, 650, 22)
    t.add(0, [v * e for v, e in zip(layer, envelope(len(layer), 0.2, 0.6))], 1.4)
    for i, n_ in enumerate(["E5", "G5", "C6", "G5", "A5", "G5", "E5", "C5"]):
        t.add(0.2 + i * 0.3, tone(note(n_), 0.28, "tri", 0.003, 0.5, harmonics=[1.0, 0, 0.3, 0, 0.1]), 0.4)
    return t


def shutter():
    t = Track(1.1)
    for i in range(16):
        t.add(i * 0.06, noise(0.03, 40 + i, 0.4, 0.5), 0.5)
    t.add(0.95, noise(0.08, 70, 0.5, 0.7), 0.8)
    return t


def wow():
    t = Track(0.7)
    t.add(0, tone(330, 0.6, "saw", 0.02, 0.7, vibrato=6, glide_to=660, harmonics=[1.0, 0.4, 0.2, 0.1]), 0.6)
    t.add(0.05, tone(500, 0.5, "sine", 0.02, 0.6, glide_to=990), 0.4)
    return t


def van_lights():
    return snd.snd_click(0.75, 8)


def cream_pop():
    t = Track(0.25)
    t.add(0, tone(300, 0.12, "sine", 0.002, 0.4, glide_to=900), 0.8)
    t.add(0.06, noise(0.05, 90, 0.3, 0.6), 0.3)
    return t


def nudge():
    # A soft low boop for a touch that does nothing, quieter in kind than the pops.
    t = Track(0.22)
    t.add(0, tone(480, 0.18, "sine", 0.015, 0.5, glide_to=400, harmonics=[1.0, 0.15]), 0.5)
    return t


def yum():
    t = Track(0.8)
    for start, f in ((0, 220), (0.35, 260)):
        t.add(start, tone(f, 0.32, "tri", 0.04, 0.6, vibrato=5, glide_to=f * 1.25,
                          harmonics=[0.6, 0.7, 0.5, 0.3, 0.15]), 0.6)
    return t


EFFECTS = [
    ("IcecreamScene/taxiCar.wav", van_engine, "engine", "engine and the van's chime tune", "taxiCar"),
    ("IcecreamScene/rolletSound.wav", shutter, "action", "rattling roller shutter", "rolletSound"),
    ("IcecreamScene/wow3.wav", wow, "voice", "rising happy wow", "wow3"),
    ("IcecreamScene/click.wav", van_lights, "action", "the van's light switch, lower than the taxi's", "click"),
    ("IcecreamCarScene/Click.wav", cream_pop, "action", "soft pop of a cream tap", "Click"),
    ("IcecreamCarScene/yum.wav", yum, "voice", "mm-mm of a tasty bite", "yum"),
    ("IcecreamCarScene/nudge.wav", nudge, "refused", "soft low boop", "nudge"),
]
