#!/usr/bin/env python3
"""Renders the menu, the settings panel, the sum gate, the play-time choice and the goodnight
scene in every language at 4:3 (1024x768) and 2.2:1 (2400x1080), one contact sheet per screen.

Each language is played headless: once to read the gate's sum, once more (the same seed, so the
same sum) to answer it and show the choice; and once on a day whose play time is used up, for
the evening. Needs Debian's python3-pil and a built player.

    /usr/bin/python3 tools/languages_sheet.py [--player build/release/player/vroomly] [--out DIR]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageDraw, ImageFont

import make_texts

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZES = [("4x3", 1024, 768), ("2.2x1", 2400, 1080)]
MOMENTS = ["menu", "settings", "gate", "choice", "goodnight"]
THUMB_HEIGHT = 220
TO_THE_GATE = """wait-scene MenuScene 5
wait 1
screenshot menu.png
tap SettingsBtn
wait 1
screenshot settings.png
tap settingsLayer/Level1/PlayTimeBtn
wait 1
screenshot gate.png
"""


def play(player, folder, script, lang, size, settings):
    with open(os.path.join(folder, "settings.json"), "w") as f:
        f.write(settings)
    with open(os.path.join(folder, "play.script"), "w") as f:
        f.write(script)
    events = os.path.join(folder, "events.jsonl")
    subprocess.run([player, "--headless", "--script", os.path.join(folder, "play.script"), "--size",
                    "%dx%d" % size, "--lang", lang, "--seed", "3", "--epoch", str(int(time.time())),
                    "--screenshots", folder, "--settings", os.path.join(folder, "settings.json"), "--events", events],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(events, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def render(player, lang, size, workdir):
    folder = os.path.join(workdir, "%s-%dx%d" % (lang, *size))
    os.makedirs(folder, exist_ok=True)
    log = play(player, folder, TO_THE_GATE + "read CalculatorLayer/BG/SampleLb\n", lang, size, "{}\n")
    sample = next(e["text"] for e in log if e["type"] == "read")
    total = sum(int(n) for n in re.findall(r"\d+", sample))
    answer = "".join("tap CalculatorLayer/BG/%s\n" % d for d in str(total)) + "tap CalculatorLayer/BG/BtnOK\n"
    play(player, folder, TO_THE_GATE + answer + "wait 1\nscreenshot choice.png\n", lang, size, "{}\n")
    today = time.strftime("%Y%m%d")
    used = '{"playTimeMinutes": 10, "playTimeDay": %s, "playTimeUsed": 600}\n' % today
    play(player, folder, "wait-scene GoodnightScene 5\nwait 24\nscreenshot goodnight.png\n", lang, size, used)
    return [os.path.join(folder, moment + ".png") for moment in MOMENTS]


def sheet(title, rows, path):
    font = ImageFont.truetype(FONT, 22)
    label_width, gap = 70, 8
    with Image.open(rows[0][1][0]) as first:
        cell_width = int(THUMB_HEIGHT * first.width / first.height)
    width = label_width + len(MOMENTS) * (cell_width + gap)
    head = 72
    height = head + len(rows) * (THUMB_HEIGHT + gap)
    page = Image.new("RGB", (width, height), (40, 40, 48))
    draw = ImageDraw.Draw(page)
    draw.text((10, 8), title, fill="white", font=font)
    for column, moment in enumerate(MOMENTS):
        draw.text((label_width + column * (cell_width + gap), 40), moment, fill="white", font=font)
    for row, (label, pictures) in enumerate(rows):
        top = head + row * (THUMB_HEIGHT + gap)
        draw.text((10, top + THUMB_HEIGHT // 2 - 12), label, fill="white", font=font)
        for column, picture in enumerate(pictures):
            with Image.open(picture) as shot:
                thumb = shot.convert("RGB").resize((cell_width, THUMB_HEIGHT), Image.LANCZOS)
            page.paste(thumb, (label_width + column * (cell_width + gap), top))
    page.save(path, optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", default=os.path.join(ROOT, "build", "release", "player", "vroomly"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "contact-sheets"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        for name, w, h in SIZES:
            rows = [(lang, render(args.player, lang, (w, h), workdir)) for lang in make_texts.LANGUAGES]
            path = os.path.join(args.out, "languages-%s.png" % name)
            sheet("every language at %dx%d" % (w, h), rows, path)
            print(path)


if __name__ == "__main__":
    sys.exit(main())
