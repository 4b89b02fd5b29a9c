#!/usr/bin/env python3
"""Prints the figures of every shipped sound and of every bundled demo's mix.

For each sound: its role (tools/sounds/roles.tsv), loudness over its loudest 400 ms and
integrated (LUFS), true peak (dBTP), shares of its energy below 300 Hz and at 2-5 kHz, and for
loops how far the level dips where the loop wraps. For each demo in content/demo: the player plays
it headless, and its sounds are added up again from the event log as the mixer adds them (effects
at their own level, loops until stopped, the music at its volume, a looping track asked for again
playing on); it prints the mix's integrated loudness, its true peak as summed, how deep the
mixer's limiter cuts and the true peak the device then gets, and level by level the music's and
the effects' loudness.

    /usr/bin/python3 tools/sound_report.py [--player build/release/player/vroomly] [--markdown]

--content DIR, --effect-gain and --music-restarts measure another tree the way another mixer
played it (the figures before a change; --no-limiter for a mixer without one). Needs python3-numpy and ffmpeg (to decode the music).
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

import sound_measure as m

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
RATE = 22050


def read_roles(path):
    roles, sounds = {}, {}
    for line in open(path):
        cells = line.rstrip("\n").split("\t")
        if cells[0] == "role":
            roles[cells[1]] = {"measure": cells[2], "target": float(cells[3]), "loops": cells[4] == "yes"}
        elif cells[0] == "sound":
            sounds[cells[1]] = cells[2]
    return roles, sounds


def decode(path):
    if path.endswith(".wav"):
        with wave.open(path) as w:
            if w.getframerate() == RATE and w.getnchannels() == 1:
                return np.frombuffer(w.readframes(w.getnframes()), "<i2") / 32768.0
    out = subprocess.run(["ffmpeg", "-v", "quiet", "-i", path, "-f", "s16le", "-ac", "1", "-ar", str(RATE), "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(out, "<i2") / 32768.0


def sound_rows(content, roles, sounds):
    rows = []
    for path, role in sounds.items():
        x = decode(os.path.join(content, "res", path))
        loudest, integrated = m.loudness(x, RATE)
        low, mid = m.band_shares(x, RATE)
        seam = m.seam_dip(x, RATE) if roles[role]["loops"] and role != "music" else None
        rows.append((path, role, loudest, integrated, m.true_peak(x), low, mid, seam))
    return rows


def play_demo(player, content, script):
    with tempfile.TemporaryDirectory() as tmp:
        events = os.path.join(tmp, "events.jsonl")
        subprocess.run([player, "--headless", "--content", content, "--script", script, "--events", events,
                        "--seed", "7", "--epoch", "1700000000", "--settings", os.path.join(tmp, "settings.json")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return [json.loads(line) for line in open(events)]


def rebuild(events, content, roles, sounds, effect_gain, music_restarts, cache):
    def samples(name):
        if name not in cache:
            cache[name] = decode(os.path.join(content, "res", name))
        return cache[name]

    length = int((events[-1]["t"] + 3) * RATE)
    effects, music = np.zeros(length), np.zeros(length)
    playing, scenes = {}, []
    track, track_start, track_from, volume, on, alive = None, 0, 0, 1.0, False, False

    def add(p, stop):
        x = samples(p["file"])
        if not p["loop"]:
            stop = min(stop, p["start"] + len(x))
        stop = min(stop, length)
        if stop > p["start"]:
            idx = np.arange(stop - p["start"]) % len(x)
            effects[p["start"]:stop] += effect_gain * x[idx]

    def end_track(stop):
        nonlocal track_from, track_start
        if on:
            x = samples(track)
            stop = min(stop, length)
            idx = (track_from + np.arange(stop - track_start)) % len(x)
            music[track_start:stop] += volume * x[idx]
        track_from += stop - track_start
        track_start = stop

    for e in events:
        t = int(round(e["t"] * RATE))
        if e["type"] == "scene":
            scenes.append((t, e["name"]))
        elif e["type"] == "music":
            end_track(t)
            action = e["action"]
            if action == "play" and (music_restarts or not (alive and e["file"] == track)):
                track, track_from, on, alive = e["file"], 0, True, True
            elif action == "play":
                on = True
            elif action in ("pause", "stop"):
                on = False
                alive = alive and action == "pause"
            elif action == "resume":
                on = alive
            volume = e["volume"]
            track_start = t
        elif e["type"] == "sound":
            if e["action"] == "play" and e["id"]:
                role = sounds.get(e["file"])
                playing[e["id"]] = {"file": e["file"], "start": t, "loop": bool(role and roles[role]["loops"])}
            elif e["action"] == "stop" and e["id"] is not None:
                if e["id"] in playing:
                    add(playing.pop(e["id"]), t)
            elif e["action"] in ("stop", "pause"):
                for p in playing.values():
                    add(p, t)
                playing = {}
    end_track(length)
    for p in playing.values():
        add(p, length)
    return effects, music, scenes


def limited(mix, ceiling=0.891, release=0.08):
    """The sum as the device gets it: at twice the rate, through the mixer's limiter (its gain
    falls at once to hold a peak, recovers over 80 ms). Returns (samples, the deepest cut in dB)."""
    # The filter reads half a sample before each sample; one on, that is half a sample after it.
    half = np.append(np.convolve(mix, m._PHASES[2][::-1], mode="same")[1:], 0.0)
    device = np.empty(2 * len(mix))
    device[0::2], device[1::2] = mix, half
    k = 1 - np.exp(-1 / (release * 2 * RATE))
    gain, deepest = 1.0, 1.0
    out = device.tolist()
    for i, v in enumerate(out):
        needed = ceiling / abs(v) if abs(v) > ceiling else 1.0
        gain = needed if needed < gain else min(needed, gain + (1 - gain) * k)
        deepest = min(deepest, gain)
        out[i] = v * gain
    return np.array(out), 20 * np.log10(deepest)


def demo_rows(player, content, roles, sounds, effect_gain, music_restarts, limiter):
    rows, cache = [], {}
    demos = os.path.join(content, "demo")
    for name in sorted(os.listdir(demos)):
        if not name.endswith(".script"):
            continue
        events = play_demo(player, content, os.path.join(demos, name))
        effects, music, scenes = rebuild(events, content, roles, sounds, effect_gain, music_restarts, cache)
        mix = effects + music
        _, integrated = m.loudness(mix, RATE)
        levels = []
        fx_power, music_power = m.weighted_power(effects, RATE), m.weighted_power(music, RATE)
        for (start, scene), (stop, _) in zip(scenes, scenes[1:]):
            if scene == "MenuScene" or stop - start < RATE:
                continue
            levels.append((scene, m.gated_loudness(music_power[start:stop], RATE),
                           m.gated_loudness(fx_power[start:stop], RATE)))
        device, cut = limited(mix) if limiter else (mix, 0.0)
        rows.append((name[:-len(".script")], integrated, m.true_peak(mix), cut, m.true_peak(device), levels))
    return rows


def fmt(v, digits=1):
    return "-" if v is None else ("%.*f" % (digits, v))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--roles", default=os.path.join(HERE, "sounds", "roles.tsv"))
    ap.add_argument("--player", default=os.path.join(ROOT, "build", "release", "player", "vroomly"))
    ap.add_argument("--effect-gain", type=float, default=1.0, help="the mixer's gain on a centred effect")
    ap.add_argument("--music-restarts", action="store_true", help="every request for the music starts it over")
    ap.add_argument("--no-demos", action="store_true")
    ap.add_argument("--no-limiter", action="store_true", help="the device gets the sum as it is")
    ap.add_argument("--markdown", action="store_true")
    args = ap.parse_args()
    roles, sounds = read_roles(args.roles)
    sep = " | " if args.markdown else "  "
    line = (lambda cells: print("| " + sep.join(cells) + " |")) if args.markdown else (lambda cells: print(sep.join(cells)))
    line(["sound", "role", "loudest 400 ms", "integrated", "true peak", "< 300 Hz", "2-5 kHz", "seam dip"])
    if args.markdown:
        print("|---|---|---|---|---|---|---|---|")
    for path, role, loudest, integrated, tp, low, mid, seam in sound_rows(args.content, roles, sounds):
        line([path, role, fmt(loudest), fmt(integrated), fmt(tp), "%.0f %%" % (100 * low), "%.0f %%" % (100 * mid),
              fmt(seam)])
    if args.no_demos:
        return 0
    print()
    line(["demo", "mix integrated", "sum's true peak", "limiter's deepest cut", "device's true peak",
          "level: music / effects (LUFS)"])
    if args.markdown:
        print("|---|---|---|---|---|---|")
    for name, integrated, tp, cut, device, levels in demo_rows(args.player, args.content, roles, sounds,
                                                               args.effect_gain, args.music_restarts,
                                                               not args.no_limiter):
        line([name, fmt(integrated), fmt(tp), fmt(cut), fmt(device),
              "; ".join("%s %s / %s" % (s, fmt(a), fmt(b)) for s, a, b in levels)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
