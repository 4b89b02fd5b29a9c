#!/usr/bin/env python3
"""Synthesises the bundled placeholder sounds into content/res.

Effects are short 16-bit mono WAV files; the music loops are encoded to MP3 with lame.
Noise comes from seeded generators, so every run writes the same bytes. Needs only Python's
standard library and Debian's lame; the build does not run this, the sounds are committed.

    python3 tools/make_sounds.py [--out content/res] [NAME_FILTER...]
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

from level_modules import level_modules

RATE = 22050
TAU = 2 * math.pi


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
    def __init__(self, seconds):
        self.buf = [0.0] * int(seconds * RATE)

    def add(self, start, samples, gain=1.0):
        i0 = int(start * RATE)
        buf = self.buf
        for i, v in enumerate(samples):
            j = i0 + i
            if j >= len(buf):
                break
            buf[j] += v * gain

    def normalised(self, peak):
        top = max(1e-9, max(abs(v) for v in self.buf))
        return [v * peak / top for v in self.buf]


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
    """White noise through a one-pole low-pass (smooth 0 = none, near 1 = dull), enveloped."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, decay)
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1 - smooth) * rnd.uniform(-1, 1)
        out.append(y * env[i])
    return out


def fade_ends(samples, seconds=0.03):
    """Fades both ends a little (in place) so a looping sound has no click where it wraps."""
    n = int(seconds * RATE)
    for i in range(min(n, len(samples) // 2)):
        samples[i] *= i / n
        samples[-1 - i] *= i / n
    return samples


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
    t.add(0, tone(note("E4"), 0.2, "tri", 0.01, 0.5))
    t.add(0.18, tone(note("C4"), 0.3, "tri", 0.01, 0.6, glide_to=note("B3")))
    return t


def snd_stars():
    t = Track(0.8)
    for i, f in enumerate((1568, 2093, 2637, 3136)):
        t.add(i * 0.06, tone(f, 0.55, "sine", 0.002, 0.3, harmonics=[1.0, 0, 0, 0.25]), 0.8)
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
    t = Track(0.18)
    t.add(0, noise(0.08, 7, 0.18, 0.25))
    t.add(0, tone(180, 0.07, "sine", 0.001, 0.3, glide_to=70), 0.8)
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
    t.add(0, rumble, 0.6)
    t.add(0, noise(1.6, 3, 0.8, 0.92, 0.1), 0.6)
    for start in (1.65, 1.95):
        for f in (440, 554):
            t.add(start, tone(f, 0.22, "square", 0.005, 0.9), 0.35)
    return t


def snd_click():
    t = Track(0.1)
    t.add(0, noise(0.01, 5, 0.3), 0.8)
    t.add(0.045, noise(0.008, 6, 0.3), 0.5)
    t.add(0, tone(2600, 0.03, "sine", 0.001, 0.2), 0.3)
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
    t = Track(len(chords) * bar)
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
    # A gentle start and end, so the loop's restart is not heard as a jump.
    fade_in, fade_out = int(0.3 * RATE), int(2.0 * RATE)
    for i in range(fade_in):
        t.buf[i] *= i / fade_in
    for i in range(fade_out):
        t.buf[-1 - i] *= i / fade_out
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
    t = Track(len(SUMMER_FORM) * block)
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


# A lullaby in three-four, slow and low: a music box over soft pads. Role "music".
LULLABY_BEAT = 60 / 62
LULLABY_CHORDS = ["C", "F", "C", "G", "C", "F", "G", "C"]
LULLABY_TUNE = [("E5", 2), ("G5", 1), ("E5", 2), ("D5", 1), ("C5", 2), ("D5", 1), ("E5", 3),
                ("F5", 2), ("E5", 1), ("D5", 2), ("C5", 1), ("D5", 3), ("-", 3),
                ("E5", 2), ("G5", 1), ("A5", 2), ("G5", 1), ("E5", 2), ("D5", 1), ("C5", 3)]


def music_lullaby():
    """Role "music": a soft lullaby of about 23 s that loops without a seam (the goodnight scene)."""
    beat = LULLABY_BEAT
    bar = 3 * beat
    t = Track(len(LULLABY_CHORDS) * bar)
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
    fade_in, fade_out = int(0.4 * RATE), int(2.0 * RATE)
    for i in range(fade_in):
        t.buf[i] *= i / fade_in
    for i in range(fade_out):
        t.buf[-1 - i] *= i / fade_out
    return t


def snd_twinkle():
    """A soft high twinkle: the goodnight scene's answer to a touch."""
    t = Track(0.9)
    for k, n in enumerate(("E6", "G6", "C7")):
        t.add(k * 0.08, tone(note(n), 0.7, "sine", 0.01, 0.35), 0.25)
    return t


EFFECTS = [
    ("MenuScene/btn.wav", snd_btn, "button click", "btn"),
    ("MenuScene/btnPlay.wav", snd_btn_play, "rising four-note arpeggio", "btnPlay"),
    ("MenuScene/wrong.wav", snd_wrong, "soft falling two-note uh-oh (a wrong sum)", "wrong"),
    ("Sounds/stars.wav", snd_stars, "sparkling chime", "stars"),
    ("Sounds/win.wav", snd_win, "ta-ta-ta-taaa fanfare", "win"),
    ("Sounds/BalloonSound.wav", snd_balloon, "balloon pop", "BalloonSound"),
    ("Sounds/sun.wav", snd_sun, "warm rising shimmer", "sun"),
    ("Sounds/drops.wav", snd_drops, "rain drops", "drops"),
    ("TaxiScene/taxiCar.wav", snd_taxi_car, "engine rumble, then beep-beep", "taxiCar"),
    ("TaxiScene/click.wav", snd_click, "light switch click", "click"),
    ("TaxiScene/hedgehogOut.wav", snd_hedgehog_out, "happy rising squeak", "hedgehogOut"),
    ("TaxiScene/plane01.wav", snd_plane, "jet whoosh passing by", "plane01"),
    ("Sounds/driver_hello.wav", snd_driver_hello, "a driver's 'hi!' and a toot", "Driver/hello"),
    ("Goodnight/twinkle.wav", snd_twinkle, "soft high twinkle", "twinkle"),
]

MUSIC = [
    ("MenuScene/background1.mp3", music_menu, "calm piece, 69 s loop: pads, plucked arpeggios, slow tune",
     "(background music)"),
    ("Sounds/SummerSidewalk.mp3", music_summer, "plucked summer tune, 64 s loop", "(background music)"),
    ("Goodnight/lullaby.mp3", music_lullaby, "soft music-box lullaby in three-four, 23 s loop", "(background music)"),
]


def all_sounds():
    out = EFFECTS + MUSIC
    for module in level_modules("sounds"):
        out += getattr(module, "EFFECTS", []) + getattr(module, "MUSIC", [])
    return out


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


def write_mp3(path, samples):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.wav")
        write_wav(src, samples)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "64", "--noreplaygain", src, path], check=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content", "res"))
    ap.add_argument("only", nargs="*", help="make only the files whose path contains one of these")
    args = ap.parse_args()
    for path, make, _, _ in all_sounds():
        if args.only and not any(o in path for o in args.only):
            continue
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if path.endswith(".mp3"):
            write_mp3(target, make().normalised(0.7))
        else:
            write_wav(target, make().normalised(0.8))
    return 0


if __name__ == "__main__":
    sys.exit(main())
