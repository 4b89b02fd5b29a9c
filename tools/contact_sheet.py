#!/usr/bin/env python3
"""Renders every level's start, middle and end at the four screen sizes in both languages.

Each bundled demo in content/demo is played headless once per size and language, with
screenshots slipped in between its commands (waits are split, so the play is unchanged),
and the pictures are laid out as one sheet per level: a row per size and language, a column
per moment. Needs Debian's python3-pil and a built player.

    python3 tools/contact_sheet.py [--player build/release/player/vroomly] [--out DIR]
                                   [--overview FILE] [LEVEL...]
"""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FRAME = 1 / 60

# level: (demo, the level's scene, seconds to wait before the end picture when the level
# ends by opening the next one)
LEVELS = {
    "taxi": ("taxi.script", "TaxiScene", 0),
    "fire": ("fire.script", "FireScene", 0),
    "demolition": ("demolition.script", "DemolitionScene", 0),
    "construction": ("construction.script", "ConstructionScene", 0),
    "icecream": ("icecream.script", "IcecreamCarScene", 0),
    "jam": ("jam.script", "JamLayer", 6),
    "christmas": ("christmas.script", "ChristmasLayer", 0),
}
SIZES = [("4:3", 1024, 768), ("3:2", 960, 640), ("16:9", 1136, 640), ("2.2:1", 2400, 1080)]
LANGS = ["en", "ru"]
MOMENTS = ["start", "middle", "end"]
THUMB_HEIGHT = 200


def duration(words):
    """Game seconds a script command takes (wait-scene counts as none: its wait is unknown)."""
    verb = words[0]
    if verb == "wait":
        return float(words[1])
    if verb in ("drag", "hold"):
        return float(words[-1]) + 2 * FRAME
    if verb == "tap":
        return 2 * FRAME
    if verb in ("down", "move", "up"):
        return FRAME
    if verb == "frame":
        return float(words[1]) if len(words) > 1 else FRAME
    return 0.0


def with_screenshots(lines, level_scene, end_delay):
    """The demo's lines with a screenshot at the level's start, middle and end."""
    commands = [shlex.split(line, comments=True) for line in lines]
    entered = next(i for i, words in enumerate(commands) if words[:2] == ["wait-scene", level_scene])
    start = entered + 1
    if start < len(commands) and commands[start] and commands[start][0] == "wait":
        start += 1
    end = len(commands)
    for i in range(start, len(commands)):
        words = commands[i]
        if not words:
            continue
        balloons = words[0] == "drag" and words[1].startswith("80,")
        leaves = words[0] == "wait-scene" or words[:2] == ["tap", "BtnNext"]
        if balloons or leaves:
            end = i
            break
    elapsed, times = 0.0, []
    for words in commands[start:end]:
        times.append(elapsed)
        elapsed += duration(words) if words else 0.0
    middle_time = elapsed / 2

    menu = next(i for i, words in enumerate(commands) if words[:2] == ["wait-scene", "MenuScene"]) + 2
    out = list(lines[:menu]) + ["screenshot menu.png"] + list(lines[menu:start]) + ["screenshot start.png"]
    for offset, words in enumerate(commands[start:end]):
        line = lines[start + offset]
        begins = times[offset]
        if words and words[0] == "wait" and begins <= middle_time < begins + float(words[1]):
            first = middle_time - begins
            out += [f"wait {first:.3f}", "screenshot middle.png", f"wait {float(words[1]) - first:.3f}"]
            middle_time = float("inf")
            continue
        if begins >= middle_time:
            out.append("screenshot middle.png")
            middle_time = float("inf")
        out.append(line)
    if middle_time != float("inf"):
        out.append("screenshot middle.png")
    if end == len(commands) and out and out[-1].split()[:1] == ["wait"]:
        # The level leads on by itself when its balloons are gone: catch them in flight.
        last = float(out.pop().split()[1])
        out += [f"wait {min(4.0, last)}", "screenshot end.png", f"wait {max(0.0, last - 4.0)}"]
        return out
    if end_delay:
        out.append(f"wait {end_delay}")
    out.append("screenshot end.png")
    return out + list(lines[end:])


def render(player, level, size, lang, workdir):
    demo, scene, end_delay = LEVELS[level]
    with open(os.path.join(ROOT, "content", "demo", demo), encoding="utf-8") as f:
        lines = f.read().splitlines()
    shots = os.path.join(workdir, f"{level}-{size[1]}x{size[2]}-{lang}")
    os.makedirs(shots, exist_ok=True)
    script = os.path.join(shots, "play.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(with_screenshots(lines, scene, end_delay)) + "\n")
    settings = os.path.join(shots, "settings.json")
    subprocess.run(
        [player, "--headless", "--script", script, "--size", f"{size[1]}x{size[2]}", "--lang", lang,
         "--seed", "1", "--screenshots", shots, "--settings", settings],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return [os.path.join(shots, f"{moment}.png") for moment in MOMENTS]


def sheet(level, rows, path):
    font = ImageFont.truetype(FONT, 22)
    label_width, gap = 110, 8
    cell_width = max(int(THUMB_HEIGHT * w / h) for _, w, h in SIZES)
    width = label_width + len(MOMENTS) * (cell_width + gap)
    height = 40 + len(rows) * (THUMB_HEIGHT + gap)
    page = Image.new("RGB", (width, height), (40, 40, 48))
    draw = ImageDraw.Draw(page)
    draw.text((10, 8), level, fill="white", font=font)
    for column, moment in enumerate(MOMENTS):
        draw.text((label_width + column * (cell_width + gap), 8), moment, fill="white", font=font)
    for row, (label, pictures) in enumerate(rows):
        top = 40 + row * (THUMB_HEIGHT + gap)
        draw.multiline_text((10, top + THUMB_HEIGHT // 2 - 24), label, fill="white", font=font)
        for column, picture in enumerate(pictures):
            with Image.open(picture) as shot:
                thumb = shot.convert("RGB").resize((int(THUMB_HEIGHT * shot.width / shot.height), THUMB_HEIGHT),
                                                   Image.LANCZOS)
            page.paste(thumb, (label_width + column * (cell_width + gap), top))
    page.save(path, optimize=True)


def overview(middles, path):
    """The menu and the seven levels side by side, each at its middle moment on a 16:9 screen."""
    columns, width = 4, 480
    thumbs = []
    for picture in middles:
        with Image.open(picture) as shot:
            thumbs.append(shot.convert("RGB").resize((width, int(width * shot.height / shot.width)), Image.LANCZOS))
    height = thumbs[0].height
    rows = (len(thumbs) + columns - 1) // columns
    page = Image.new("RGB", (columns * width, rows * height), (255, 255, 255))
    for i, thumb in enumerate(thumbs):
        page.paste(thumb, ((i % columns) * width, (i // columns) * height))
    page.save(path, optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--player", default=os.path.join(ROOT, "build", "release", "player", "vroomly"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "contact-sheets"))
    parser.add_argument("--overview", help="also writes the seven levels' picture to this file")
    parser.add_argument("levels", nargs="*", default=list(LEVELS))
    args = parser.parse_args()
    unknown = [level for level in args.levels if level not in LEVELS]
    if unknown:
        sys.exit(f"unknown level: {', '.join(unknown)} (known: {', '.join(LEVELS)})")
    os.makedirs(args.out, exist_ok=True)
    middles = []
    with tempfile.TemporaryDirectory() as workdir:
        for level in args.levels:
            rows = []
            for size in SIZES:
                for lang in LANGS:
                    pictures = render(args.player, level, size, lang, workdir)
                    rows.append((f"{size[0]}\n{lang}", pictures))
                    if size[0] == "16:9" and lang == "en":
                        if not middles:
                            middles.append(os.path.join(os.path.dirname(pictures[0]), "menu.png"))
                        middles.append(pictures[1])
            path = os.path.join(args.out, f"{level}.png")
            sheet(level, rows, path)
            print(path)
        if args.overview:
            overview(middles, args.overview)
            print(args.overview)


if __name__ == "__main__":
    main()
