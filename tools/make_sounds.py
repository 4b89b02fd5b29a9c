#!/usr/bin/env python3
"""Synthesises the bundled placeholder sounds into content/res.

Effects are short 16-bit mono WAV files; the music loops are encoded to MP3 with lame.
Noise comes from seeded generators, so every run writes the same bytes. Every sound has a
role (ROLES below) that sets how loud it is: each is brought to its role's loudness with a
true-peak ceiling of -1 dBTP, loops are crossfaded where they wrap, and the roles are written to
tools/sounds/roles.tsv for the test that keeps every sound in its role's window. Needs Debian's
python3-numpy and lame; the build does not run this, the sounds are committed.

    /usr/bin/python3 tools/make_sounds.py [--out content/res] [NAME_FILTER...]
"""

import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave
from collections import namedtuple

import numpy as np

import sound_measure
from level_modules import level_modules

RATE = 22050
TAU = 2 * math.pi
NYQUIST = RATE / 2

# How loud each kind of sound is. "loudest" is the loudest 400 ms (for short sounds), "integrated"
# the whole sound's loudness (for engines, loops and music); targets in LUFS. A new role is one line.
Role = namedtuple("Role", "measure target loops meaning")
ROLES = {
    "reward": Role("loudest", -14.0, False, "the game's praise: stars, fanfares, a balloon's pop"),
    "voice": Role("loudest", -16.0, False, "a character speaking, laughing or cheering"),
    "action": Role("loudest", -18.0, False, "the answer to a touch that does something: a knock, a light switch"),
    "play": Role("loudest", -18.0, False, "the menu's Play button"),
    "click": Role("loudest", -22.0, False, "an interface button"),
    "refused": Role("loudest", -22.0, False, "a soft answer to a touch that does nothing yet"),
    "engine": Role("integrated", -24.0, False, "an engine or a machine heard once"),
    "loop": Role("integrated", -24.0, True, "a sound that loops until it is stopped"),
    "music": Role("integrated", -26.0, True, "a background music track"),
}
TRUE_PEAK_CEILING = -1.0
# Extra length a loop is made with; its end is crossfaded over the start by this much.
LOOP_OVERLAP = 0.25


def note(name):
    """Frequency of a note such as "A4", "C#5" or "Bb3"."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    n = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        n, rest = n + 1, rest[1:]
    elif rest[0] == "b":
        n, rest = n - 1, rest[1:]
    return 440.0 * 2 ** ((n + 12 * (int(rest) - 4)) / 12)


class Track:
    def __init__(self, seconds, correlated=False, wrap=False):
        self.buf = [0.0] * int(seconds * RATE)
        # A loop that repeats itself exactly crossfades at equal gain, not equal power.
        self.correlated = correlated
        # A piece that loops from its own end: what rings past the end is added at the start.
        self.wrap = wrap

    def add(self, start, samples, gain=1.0):
        i0 = int(start * RATE)
        buf = self.buf
        for i, v in enumerate(samples):
            j = i0 + i
            if j >= len(buf):
                if not self.wrap:
                    break
                j %= len(buf)
            buf[j] += v * gain


def envelope(n, attack, release):
    """Linear attack, then a fall to zero at the end of n samples; release < 1 falls early."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            x = (i - a) / max(1, n - a)
            out.append((1 - x) ** (1.0 / max(1e-3, release)))
    return out


def tone(freq, seconds, shape="sine", attack=0.005, decay=1.0, vibrato=0.0, glide_to=None, harmonics=None):
    """One voice: frequency (optionally gliding), a wave shape and a decaying envelope."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    harmonics = harmonics or {"sine": [1.0], "tri": [1.0, 0, -1 / 9, 0, 1 / 25], "square": [1.0, 0, 1 / 3, 0, 1 / 5],
                              "saw": [1.0, 1 / 2, 1 / 3, 1 / 4, 1 / 5, 1 / 6]}[shape]
    top = max(freq, glide_to or 0) * (1.02 if vibrato else 1.0)
    # A harmonic above the rate's limit would fold back as a wrong, harsh tone.
    harmonics = [h if (k + 1) * top < NYQUIST else 0 for k, h in enumerate(harmonics)]
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / n)
        if vibrato:
            f *= 1 + 0.012 * math.sin(TAU * vibrato * t)
        phase += TAU * f / RATE
        v = sum(h * math.sin((k + 1) * phase) for k, h in enumerate(harmonics) if h)
        out.append(v * env[i])
    return out


def noise(seconds, seed, decay=1.0, smooth=0.0, attack=0.002):
    """White noise through a one-pole low-pass (smooth 0 = none, near 1 = dull), enveloped;
    decay None keeps it steady (a loop's bed)."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = [1.0] * n if decay is None else envelope(n, attack, decay)
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * rnd.uniform(-1, 1)
        out.append(y * env[i])
    return out


def bandpass(samples, freq, q=2.0):
    """A resonant band-pass (two poles), for the mid-range layers a small speaker can play."""
    w = TAU * freq / RATE
    alpha = math.sin(w) / (2 * q)
    a0 = 1 + alpha
    b0, b2, a1, a2 = alpha / a0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in samples:
        y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def chug(seconds, rate_hz, centre, seed, sharp=0.35):
    """An engine's firing as a phone's speaker hears it: bursts of mid-range noise at each beat."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    period = RATE / rate_hz
    raw = [rnd.uniform(-1, 1) for _ in range(n)]
    out = bandpass(raw, centre, 1.5)
    for i in range(n):
        phase = (i % period) / period
        out[i] *= math.exp(-phase / sharp)
    top = max(1e-9, max(abs(v) for v in out))
    return [v / top for v in out]


def voiced(f0, seconds, formants, attack=0.02, decay=0.6, glide_to=None, vibrato=0.0, body=0.08):
    """A voice-like tone: the harmonics of f0 shaped by formant peaks [(Hz, width Hz)], over a
    falling slope (body) that gives the pitch its weight."""
    harmonics = []
    for k in range(1, 40):
        f = k * f0
        if f >= NYQUIST * 0.9:
            break
        harmonics.append(sum(math.exp(-((f - c) / w) ** 2) for c, w in formants) + body / k)
    return tone(f0, seconds, "sine", attack, decay, vibrato=vibrato, glide_to=glide_to, harmonics=harmonics)


def seamless(samples, overlap, correlated=False):
    """Crossfades a loop's last `overlap` seconds over its start, so it wraps without a gap.

    The sound is made `overlap` longer than the loop; the result is that much shorter. Noise
    crossfades at equal power; a sound that repeats itself exactly (correlated) at equal gain."""
    x = int(overlap * RATE)
    body = list(samples[x:])
    m = len(body)
    for k in range(x):
        w = (k + 0.5) / x
        fade_in, fade_out = (w, 1 - w) if correlated else (math.sin(w * math.pi / 2), math.cos(w * math.pi / 2))
        body[m - x + k] = samples[len(samples) - x + k] * fade_out + samples[k] * fade_in
    return body


def start_at_zero(samples, search=None):
    """Turns a loop so it starts where its wave is nearest zero (no click as it starts)."""
    n = len(samples) if search is None else min(len(samples), int(search * RATE))
    best = min(range(n - 1), key=lambda i: abs(samples[i]) + 0.5 * abs(samples[i + 1] - samples[i]))
    return samples[best:] + samples[:best]


def pluck(freq, seconds, seed, damping=0.996):
    """Plucked string (a delay line fed with noise and averaged), like a small ukulele."""
    rnd = random.Random(seed)
    period = max(2, int(RATE / freq))
    line = [rnd.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(int(seconds * RATE)):
        j = i % period
        v = line[j]
        line[j] = damping * 0.5 * (v + line[(j + 1) % period])
        out.append(v)
    tail = int(0.02 * RATE)
    for i in range(min(tail, len(out))):
        out[-1 - i] *= i / tail
    return out


# ---------------------------------------------------------------- effects


def snd_btn():
    t = Track(0.09)
    t.add(0, tone(1320, 0.06, "sine", 0.001, 0.25))
    t.add(0, noise(0.012, 1, 0.3), 0.4)
    return t


def snd_btn_play():
    t = Track(0.55)
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        t.add(i * 0.07, tone(note(n), 0.25, "tri", 0.004, 0.4))
    return t


def snd_wrong():
    # A soft falling "uh-oh": it says "not that one" without scolding.
    t = Track(0.5)
    voice = [1.0, 0.6, 0.45, 0.25, 0.12]
    t.add(0, tone(note("E4"), 0.2, "sine", 0.01, 0.5, harmonics=voice))
    t.add(0.18, tone(note("C4"), 0.3, "sine", 0.01, 0.6, glide_to=note("B3"), harmonics=voice))
    return t


def snd_stars():
    # A chime an octave below a sparkle: bright, but not sharp on a small speaker.
    t = Track(0.8)
    for i, f in enumerate((784, 1047, 1319, 1568)):
        t.add(i * 0.06, tone(f, 0.55, "sine", 0.002, 0.3, harmonics=[1.0, 0.2, 0, 0.1]), 0.8)
    return t


def snd_win():
    t = Track(1.8)
    for start, names, dur in ((0.0, ("G4",), 0.14), (0.15, ("G4",), 0.14), (0.3, ("G4",), 0.14),
                              (0.45, ("C5", "E5", "G5"), 1.2)):
        for n in names:
            t.add(start, tone(note(n), dur, "square", 0.01, 0.6 if dur > 1 else 0.35, vibrato=5.5), 0.5)
    t.add(0.45, tone(note("C3"), 1.2, "tri", 0.01, 0.6), 0.6)
    return t


def snd_balloon():
    # A pop with a bright little squeak after it: a reward heard thirty times, not a thud.
    t = Track(0.3)
    t.add(0, noise(0.06, 7, 0.18, 0.2))
    t.add(0, tone(420, 0.06, "sine", 0.001, 0.3, glide_to=220), 0.6)
    t.add(0.03, tone(900, 0.24, "sine", 0.004, 0.5, glide_to=1500, harmonics=[1.0, 0.3, 0.1]), 0.5)
    return t


def snd_sun():
    t = Track(1.1)
    for i, n in enumerate(("C5", "E5", "G5", "B5", "D6")):
        t.add(i * 0.09, tone(note(n), 0.9 - i * 0.09, "sine", 0.03, 0.5, vibrato=6), 0.6)
    return t


def snd_drops():
    t = Track(0.9)
    rnd = random.Random(11)
    for i in range(6):
        f = rnd.uniform(700, 1100)
        t.add(i * 0.13 + rnd.uniform(0, 0.04), tone(f, 0.07, "sine", 0.001, 0.25, glide_to=f * 2.1), 0.7)
    return t


def snd_taxi_car():
    t = Track(2.3)
    n = int(1.6 * RATE)
    rumble, phase = [], 0.0
    for i in range(n):
        x = i / n
        f = 48 + 30 * x
        phase += TAU * f / RATE
        v = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.3 * math.sin(3 * phase + 1)
        v *= 0.6 + 0.4 * math.sin(TAU * 11 * i / RATE)
        e = min(1.0, i / (0.15 * RATE)) * min(1.0, (n - i) / (0.3 * RATE))
        rumble.append(v * e)
    t.add(0, rumble, 0.35)
    t.add(0, noise(1.6, 3, 0.8, 0.92, 0.1), 0.6)
    layer = chug(1.6, 14, 700, 4)
    t.add(0, [v * e for v, e in zip(layer, envelope(len(layer), 0.15, 0.8))], 1.6)
    for start in (1.65, 1.95):
        for f in (440, 554):
            t.add(start, tone(f, 0.22, "square", 0.005, 0.9), 0.35)
    return t


def snd_click(pitch=1.0, seed=5):
    """A light switch: two ticks and a short ring; the ice-cream van's is a lower one."""
    t = Track(0.1)
    t.add(0, noise(0.01, seed, 0.3, 0.5), 0.5)
    t.add(0.045, noise(0.008, seed + 1, 0.3, 0.5), 0.3)
    t.add(0, tone(1300 * pitch, 0.08, "sine", 0.001, 0.4), 0.8)
    t.add(0.045, tone(1100 * pitch, 0.05, "sine", 0.001, 0.4), 0.5)
    return t


def snd_hedgehog_out():
    t = Track(0.4)
    t.add(0, tone(520, 0.16, "tri", 0.005, 0.6, glide_to=1150, vibrato=18))
    t.add(0.15, tone(1150, 0.2, "sine", 0.003, 0.3, glide_to=1400), 0.7)
    return t


def snd_driver_hello():
    """A driver's friendly 'hi!' and a short toot of the horn."""
    t = Track(0.7)
    t.add(0, tone(330, 0.18, "tri", 0.01, 0.6, glide_to=440, vibrato=5), 0.6)
    for start in (0.3, 0.46):
        for f in (523, 659):
            t.add(start, tone(f, 0.12, "square", 0.004, 0.9), 0.25)
    return t


def snd_plane():
    secs = 2.8
    t = Track(secs)
    rnd = random.Random(21)
    n = int(secs * RATE)
    out, y = [], 0.0
    for i in range(n):
        x = i / n
        swell = math.sin(math.pi * x) ** 1.5
        smooth = 0.97 - 0.2 * swell  # brighter while the plane passes close
        y = smooth * y + (1 - smooth) * rnd.uniform(-1, 1)
        out.append(y * swell)
    t.add(0, out)
    t.add(0.2, tone(1800, secs - 0.4, "sine", 0.8, 0.6, glide_to=1200), 0.08)
    return t


# ---------------------------------------------------------------- music loops

BEAT = 0.5


def drums(t, bars, seed):
    for b in range(bars * 4):
        s = b * BEAT
        if b % 2 == 0:
            t.add(s, tone(90, 0.18, "sine", 0.001, 0.3, glide_to=45), 0.7)
        else:
            t.add(s, noise(0.12, seed + b, 0.25, 0.5), 0.25)
        t.add(s + BEAT / 2, noise(0.03, seed + 100 + b, 0.2), 0.08)


CALM_BEAT = 60 / 84
CALM_CHORDS = {
    "C": ("C3", ["C4", "E4", "G4"]), "Am": ("A2", ["A3", "C4", "E4"]), "F": ("F2", ["F3", "A3", "C4"]),
    "G": ("G2", ["G3", "B3", "D4"]), "Em": ("E2", ["E3", "G3", "B3"]), "Dm": ("D3", ["D3", "F3", "A3"]),
}
# Three eight-bar sections: (chords, one per bar; tune as (note or "-", beats), four beats a bar).
CALM_SECTIONS = [
    (["C", "Am", "F", "G", "C", "Am", "F", "G"],
     [("E5", 2), ("D5", 1), ("C5", 1), ("C5", 2), ("A4", 2), ("A4", 2), ("C5", 1), ("F5", 1), ("D5", 4),
      ("E5", 2), ("G5", 1), ("E5", 1), ("E5", 2), ("C5", 2), ("C5", 2), ("A4", 1), ("C5", 1), ("B4", 4)]),
    (["F", "G", "Em", "Am", "Dm", "G", "C", "C"],
     [("A4", 2), ("C5", 2), ("B4", 2), ("D5", 2), ("G4", 2), ("B4", 1), ("E5", 1), ("E5", 2), ("C5", 2),
      ("D5", 2), ("F5", 1), ("A5", 1), ("G5", 2), ("D5", 2), ("E5", 4), ("-", 4)]),
    (["C", "Em", "F", "G", "Am", "F", "G", "C"],
     [("G5", 2), ("E5", 1), ("C5", 1), ("B4", 2), ("G4", 2), ("A4", 2), ("C5", 1), ("F5", 1), ("D5", 2), ("B4", 2),
      ("C5", 2), ("E5", 2), ("F5", 2), ("A4", 2), ("D5", 2), ("B4", 1), ("D5", 1), ("C5", 4)]),
]


def music_menu():
    """A calm piece of about 70 s that loops without a seam: soft pads, plucked arpeggios, a slow tune."""
    beat = CALM_BEAT
    bar = 4 * beat
    chords = [c for section, _ in CALM_SECTIONS for c in section]
    t = Track(len(chords) * bar, wrap=True)
    seed = 500
    for i, name in enumerate(chords):
        s = i * bar
        bass, triad = CALM_CHORDS[name]
        t.add(s, tone(note(bass), bar, "sine", 0.05, 0.8), 0.35)
        for n in triad:
            t.add(s, tone(note(n), bar, "sine", 0.4, 0.9, vibrato=3), 0.07)
        for k, j in enumerate((0, 1, 2, 1, 0, 1, 2, 1)):
            seed += 1
            up = note(triad[j]) * 2
            t.add(s + k * beat / 2, pluck(up, beat * 1.6, seed, 0.995), 0.1)
    at = 0.0
    for _, tune in CALM_SECTIONS:
        for n, beats in tune:
            if n != "-":
                t.add(at, tone(note(n), beats * beat * 0.95, "sine", 0.03, 0.6, vibrato=3,
                               harmonics=[1.0, 0.25, 0.08]), 0.26)
            at += beats * beat
    return t


SUMMER_CHORDS = [("F2", "F4", "A4", "C5"), ("C3", "E4", "G4", "C5"), ("D3", "D4", "F4", "A4"), ("C3", "E4", "G4", "C5")]
# Four-bar tunes in eighths ("-" a rest); the piece plays them in SUMMER_FORM's order.
SUMMER_TUNES = {
    "a": ["A5", "-", "G5", "F5", "G5", "A5", "C6", "-", "G5", "-", "E5", "C5", "E5", "G5", "-", "-",
          "F5", "-", "A5", "F5", "D5", "F5", "A5", "-", "G5", "E5", "C5", "E5", "G5", "-", "C6", "-"],
    "b": ["C5", "-", "F5", "-", "A5", "-", "G5", "F5", "E5", "-", "G5", "-", "C6", "-", "-", "-",
          "D5", "-", "F5", "-", "A5", "G5", "F5", "-", "E5", "-", "D5", "-", "C5", "-", "-", "-"],
    "c": ["F5", "A5", "C6", "A5", "G5", "-", "-", "-", "E5", "G5", "C6", "G5", "E5", "-", "-", "-",
          "D5", "F5", "A5", "F5", "D5", "-", "F5", "-", "E5", "-", "G5", "-", "C5", "-", "-", "-"],
    "": [],
}
# (tune, with drums): eight four-bar blocks of 8 s, 64 s in all; quiet blocks between the busy ones.
SUMMER_FORM = [("", False), ("a", False), ("a", True), ("b", True), ("", False), ("c", False), ("b", True),
               ("a", False)]


def music_summer():
    """A plucked summer tune of about a minute that loops without a seam."""
    block = 16 * BEAT
    t = Track(len(SUMMER_FORM) * block, wrap=True)
    seed = 300
    for b, (tune, with_drums) in enumerate(SUMMER_FORM):
        at = b * block
        for i, (bass, *strum) in enumerate(SUMMER_CHORDS):
            s = at + i * 4 * BEAT
            for k in range(4):
                t.add(s + k * BEAT, tone(note(bass), BEAT * 0.8, "sine", 0.005, 0.6), 0.45)
            for off in (0, 1.5, 2, 3):
                for j, n in enumerate(strum):
                    seed += 1
                    t.add(s + off * BEAT + j * 0.012, pluck(note(n), BEAT * 1.4, seed), 0.18)
        for i, n in enumerate(SUMMER_TUNES[tune]):
            if n != "-":
                t.add(at + i * BEAT / 2, tone(note(n), BEAT * 0.7, "sine", 0.004, 0.4, harmonics=[1.0, 0.3, 0.1]),
                      0.26)
        if with_drums:
            part = Track(block)
            drums(part, 4, 80 + b)
            t.add(at, part.buf, 0.6)
    return t


# A lullaby in three-four, slow and low: a music box over soft pads (role "music").
LULLABY_BEAT = 60 / 62
LULLABY_CHORDS = ["C", "F", "C", "G", "C", "F", "G", "C"]
LULLABY_TUNE = [("E5", 2), ("G5", 1), ("E5", 2), ("D5", 1), ("C5", 2), ("D5", 1), ("E5", 3),
                ("F5", 2), ("E5", 1), ("D5", 2), ("C5", 1), ("D5", 3), ("-", 3),
                ("E5", 2), ("G5", 1), ("A5", 2), ("G5", 1), ("E5", 2), ("D5", 1), ("C5", 3)]


def music_lullaby():
    """A soft lullaby of about 23 s that loops without a seam: the goodnight scene's music."""
    beat = LULLABY_BEAT
    bar = 3 * beat
    t = Track(len(LULLABY_CHORDS) * bar, wrap=True)
    seed = 700
    for i, name in enumerate(LULLABY_CHORDS):
        s = i * bar
        bass, triad = CALM_CHORDS[name]
        t.add(s, tone(note(bass), bar, "sine", 0.3, 0.9), 0.25)
        for n in triad:
            t.add(s, tone(note(n), bar, "sine", 0.6, 0.95, vibrato=2), 0.05)
        for k, j in enumerate((0, 1, 2)):
            seed += 1
            t.add(s + k * beat, pluck(note(triad[j]) * 2, beat * 2, seed, 0.997), 0.06)
    at = 0.0
    for n, beats in LULLABY_TUNE:
        if n != "-":
            t.add(at, tone(note(n), beats * beat * 0.9, "sine", 0.02, 0.5, harmonics=[1.0, 0.4, 0.15, 0.05]), 0.2)
        at += beats * beat
    return t


def snd_twinkle():
    """A soft high twinkle: the goodnight scene's answer to a touch."""
    t = Track(0.9)
    for k, n in enumerate(("E6", "G6", "C7")):
        t.add(k * 0.08, tone(note(n), 0.7, "sine", 0.01, 0.35), 0.25)
    return t


# (path under content/res, what makes it, its role in ROLES, what it sounds like, the node that plays it)
EFFECTS = [
    ("MenuScene/btn.wav", snd_btn, "click", "button click", "btn"),
    ("MenuScene/btnPlay.wav", snd_btn_play, "play", "rising four-note arpeggio", "btnPlay"),
    ("MenuScene/wrong.wav", snd_wrong, "refused", "soft falling two-note uh-oh (a wrong sum)", "wrong"),
    ("Sounds/stars.wav", snd_stars, "reward", "chime", "stars"),
    ("Sounds/win.wav", snd_win, "reward", "ta-ta-ta-taaa fanfare", "win"),
    ("Sounds/BalloonSound.wav", snd_balloon, "reward", "balloon pop and squeak", "BalloonSound"),
    ("Sounds/sun.wav", snd_sun, "action", "warm rising shimmer", "sun"),
    ("Sounds/drops.wav", snd_drops, "action", "rain drops", "drops"),
    ("TaxiScene/taxiCar.wav", snd_taxi_car, "engine", "engine rumble, then beep-beep", "taxiCar"),
    ("TaxiScene/click.wav", snd_click, "action", "light switch click", "click"),
    ("TaxiScene/hedgehogOut.wav", snd_hedgehog_out, "voice", "happy rising squeak", "hedgehogOut"),
    ("TaxiScene/plane01.wav", snd_plane, "engine", "jet whoosh passing by", "plane01"),
    ("Sounds/driver_hello.wav", snd_driver_hello, "voice", "a driver's 'hi!' and a toot", "Driver/hello"),
    # Quiet on purpose: the evening's sleepy answer to a touch.
    ("Goodnight/twinkle.wav", snd_twinkle, "refused", "soft high twinkle", "twinkle"),
]

MUSIC = [
    ("MenuScene/background1.mp3", music_menu, "music", "calm piece, 69 s loop: pads, plucked arpeggios, slow tune",
     "(background music)"),
    ("Sounds/SummerSidewalk.mp3", music_summer, "music", "plucked summer tune, 64 s loop", "(background music)"),
    ("Goodnight/lullaby.mp3", music_lullaby, "music", "soft music-box lullaby in three-four, 23 s loop",
     "(background music)"),
]


def all_sounds():
    """Every sound: (path, make, role, what it sounds like, the node that plays it)."""
    out = EFFECTS + MUSIC
    for module in level_modules("sounds"):
        out += getattr(module, "EFFECTS", []) + getattr(module, "MUSIC", [])
    for row in out:
        if len(row) != 5 or row[2] not in ROLES:
            raise SystemExit("%s: give it one of the roles %s" % (row[0], ", ".join(ROLES)))
    return out


def _over_ceiling(x, ceiling_db):
    return sound_measure.true_peak(x) - ceiling_db


def limit(x, ceiling):
    """Holds the waveform's true peak under `ceiling` (linear) with a smooth gain, 2 ms each side."""
    env = np.abs(x)
    for h in sound_measure._PHASES[1:]:
        env = np.maximum(env, np.abs(np.convolve(x, h[::-1], mode="same")))
    gain = np.minimum(1.0, ceiling / np.maximum(env, 1e-12))
    w = int(0.002 * RATE)
    padded = np.pad(gain, w, constant_values=1.0)
    windows = np.lib.stride_tricks.sliding_window_view(padded, 2 * w + 1)
    held = np.pad(windows.min(axis=1), w, constant_values=1.0)
    smooth = np.convolve(held, np.ones(2 * w + 1) / (2 * w + 1), mode="valid")
    return x * smooth


def to_role(samples, role):
    """Brings a sound to its role's loudness under the true-peak ceiling."""
    x = np.asarray(samples, dtype=np.float64)
    ceiling = 10 ** ((TRUE_PEAK_CEILING - 0.3) / 20)  # 0.3 dB for rounding to 16 bits and the encoder
    for _ in range(4):
        loudest, integrated = sound_measure.loudness(x, RATE)
        now = loudest if role.measure == "loudest" else integrated
        x = limit(x * 10 ** ((role.target - now) / 20), ceiling)
    # The limiter's own gain changes can leave a little over: the ceiling wins over the target.
    over = _over_ceiling(x, TRUE_PEAK_CEILING - 0.3)
    if over > 0:
        x = x * 10 ** (-over / 20)
    return x.tolist()


def write_roles(path, rows):
    with open(path, "w") as out:
        out.write("# Written by tools/make_sounds.py: every sound's role, and each role's loudness.\n")
        out.write("# role\tname\tmeasure\ttarget LUFS\tloops\n")
        for name, role in ROLES.items():
            out.write("role\t%s\t%s\t%.1f\t%s\n" % (name, role.measure, role.target, "yes" if role.loops else "no"))
        out.write("# sound\tpath under content/res\trole\n")
        for path_, _, role, _, _ in rows:
            out.write("sound\t%s\t%s\n" % (path_, role))


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in samples))


def write_mp3(path, samples):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, samples)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", src, path], check=True)


def finished(track, role):
    """A made sound as it is written: loops crossfaded and turned to start at zero, then its level."""
    buf = track.buf
    if role.loops and not track.wrap:
        buf = start_at_zero(seamless(buf, LOOP_OVERLAP, track.correlated))
    elif role.loops:
        buf = start_at_zero(buf, 0.05)
    return to_role(buf, role)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content", "res"))
    ap.add_argument("only", nargs="*", help="make only the files whose path contains one of these")
    args = ap.parse_args()
    rows = all_sounds()
    for path, make, role, _, _ in rows:
        if args.only and not any(o in path for o in args.only):
            continue
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        samples = finished(make(), ROLES[role])
        if path.endswith(".mp3"):
            write_mp3(target, samples)
        else:
            write_wav(target, samples)
    if not args.only:
        write_roles(os.path.join(here, "sounds", "roles.tsv"), rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
