#!/usr/bin/env python3
"""Writes every text the game shows, in every language, from one table per language.

tools/texts/<code>.json maps each key to its text in that language (English is "en"). This
generator writes them as the scene files' localised text nodes, one per language beside each
other, named by the base name and the language suffix ("DescriptionEN", "DescriptionDE", ...):
the menu's page captions in MenuScene.json and the gate's caption in Shared/CalculatorLayer.json
(in place, leaving the rest of those files as they are), and the whole play-time choice
Shared/PlayTimeLayer.json. A text too wide for its box at its size is set smaller until it fits.

Chinese and Japanese use a subset of Debian's Noto Sans CJK Bold (fonts-noto-cjk), cut with
fontTools' subsetter (python3-fonttools) to the characters the tables use, into
content/res/Fonts; every other language uses DejaVu Sans Bold, the player's own font.

    /usr/bin/python3 tools/make_texts.py [--out content/res]
"""

import argparse
import json
import os
import re
import sys

from PIL import ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTS = os.path.join(HERE, "texts")
# The order the scene files list them in; English first.
LANGUAGES = ["en", "ru", "de", "fr", "es", "it", "pt", "pl", "uk", "tr", "zh", "ja"]
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
NOTO_COPYRIGHT = "/usr/share/doc/fonts-noto-cjk/copyright"
# Which face of the collection each language's subset is cut from, and the file it goes to.
CJK = {"zh": (2, "Fonts/VroomlyCJK-SC.otf"), "ja": (0, "Fonts/VroomlyCJK-JP.otf")}
MINUTES = [10, 15, 20, 30, 45, 60]

# Where each key shows: its box (width, height) in points and the size it is set at when it fits.
# The menu's captions stay clear of the arrows at 4:3 (853 points wide); the gate's caption
# lies between its padlock and its close button; the play-time captions over the panel and
# under each clock.
BOXES = {
    "menu.taxi": (780, 44, 30), "menu.fire": (780, 44, 30), "menu.demolition": (780, 44, 30),
    "menu.construction": (780, 44, 30), "menu.icecream": (780, 44, 30), "menu.jam": (780, 44, 30),
    "menu.christmas": (780, 44, 30),
    "gate.caption": (330, 50, 36),
    "playtime.day": (520, 50, 34), "playtime.more": (520, 50, 34),
    "playtime.off": (140, 30, 22), "playtime.minutes": (140, 30, 22),
}
PAGES = [("PageTaxi", "menu.taxi"), ("PageFire", "menu.fire"), ("PageDemolition", "menu.demolition"),
         ("PageConstruction", "menu.construction"), ("PageIcecream", "menu.icecream"), ("PageJam", "menu.jam"),
         ("PageChristmas", "menu.christmas")]


def load_tables():
    tables = {}
    for lang in LANGUAGES:
        with open(os.path.join(TEXTS, lang + ".json"), encoding="utf-8") as f:
            tables[lang] = json.load(f)
    return tables


def suffix(lang):
    return lang.upper()


def font_file(lang, out):
    return os.path.join(out, CJK[lang][1]) if lang in CJK else DEJAVU


def font_name(lang):
    """The node's "fontName": the content's font for CJK, none (the player's DejaVu) otherwise."""
    return CJK[lang][1] if lang in CJK else None


def width_of(text, lang, size, out):
    return ImageFont.truetype(font_file(lang, out), size).getlength(text)


def fitted_size(text, lang, key, out):
    box_w, _, size = BOXES[key]
    while size > 10 and width_of(text, lang, size, out) > box_w:
        size -= 1
    return size


def strings(tables, lang):
    """Every string shown in `lang`, key by key (the minutes once per choice)."""
    t = tables[lang]
    out = []
    for key in BOXES:
        if key == "playtime.minutes":
            out += [(key, t[key].format(n=n)) for n in MINUTES]
        else:
            out.append((key, t[key]))
    return out


def text_node(name, text, lang, key, out, extra):
    node = {"class": "Text", "name": name, "text": text, "fontSize": fitted_size(text, lang, key, out)}
    if font_name(lang):
        node["fontName"] = font_name(lang)
    node.update(extra)
    return json.dumps(node, ensure_ascii=False, separators=(", ", ": "))


def replace_localised(lines, start, end, base, make_line):
    """Replaces, between lines start and end, the lines of nodes named base + a suffix by one per language."""
    pattern = re.compile(r'"name": "%s(%s)"' % (base, "|".join(suffix(l) for l in LANGUAGES)))
    found = [i for i in range(start, end) if pattern.search(lines[i])]
    if not found:
        raise SystemExit("no %s nodes between lines %d and %d" % (base, start + 1, end))
    first, last = found[0], found[-1]
    indent = lines[first][:len(lines[first]) - len(lines[first].lstrip())]
    comma = lines[last].rstrip().endswith(",")
    new = [indent + make_line(lang) + "," for lang in LANGUAGES]
    if not comma:
        new[-1] = new[-1][:-1]
    return lines[:first] + new + lines[last + 1:]


def write_menu(tables, out):
    path = os.path.join(out, "MenuScene.json")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for page, key in PAGES:
        start = next(i for i, l in enumerate(lines) if '"name": "%s"' % page in l)
        end = next((i for i in range(start + 1, len(lines)) if '"class": "Panel"' in lines[i]), len(lines))
        extra = {"color": [35, 55, 110], "anchor": [0.5, 0.5], "position": [568, 172], "visible": False,
                 "layout": {"percentX": 0.5}}
        lines = replace_localised(lines, start, end, "Description",
                                  lambda lang: text_node("Description" + suffix(lang), tables[lang][key], lang, key,
                                                         out, extra))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def write_gate(tables, out):
    path = os.path.join(out, "Shared", "CalculatorLayer.json")
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    extra = {"color": [70, 55, 40], "anchor": [0.5, 0.5], "position": [300, 397], "visible": False}
    lines = replace_localised(lines, 0, len(lines), "Caption",
                              lambda lang: text_node("Caption" + suffix(lang), tables[lang]["gate.caption"], lang,
                                                     "gate.caption", out, extra))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


# The play-time panel: 700 x 420, two rows of clocks under the caption.
PANEL_W, PANEL_H = 700, 420
COLUMNS = [125, 275, 425, 575]
ROWS = [262, 102]


def write_play_time(tables, out):
    ink = [40, 60, 120]

    def captions(base, key, y):
        return [text_node(base + suffix(l), tables[l][key], l, key, out,
                          {"color": ink, "anchor": [0.5, 0.5], "position": [PANEL_W / 2, y], "visible": False})
                for l in LANGUAGES]

    def labels(key, minutes):
        return [text_node("Label" + suffix(l), tables[l][key].format(n=minutes), l, key, out,
                          {"color": ink, "anchor": [0.5, 0.5], "position": [60, -14], "visible": False})
                for l in LANGUAGES]

    choices = [0] + MINUTES
    places = [(COLUMNS[i % 4], ROWS[i // 4]) for i in range(len(choices))]
    bg = []
    bg.append(json.dumps({"class": "Sprite", "name": "Selected", "texture": "MenuScene/playtime_selected.png",
                          "anchor": [0.5, 0.5], "position": list(places[1]), "visible": False}, separators=(", ", ": ")))
    for minutes, (x, y) in zip(choices, places):
        name = "Off" if minutes == 0 else "Minutes%d" % minutes
        key = "playtime.off" if minutes == 0 else "playtime.minutes"
        kids = ",\n                  ".join(labels(key, minutes))
        bg.append('{"class": "Button", "name": "%s", "normal": "MenuScene/playtime_%d.png", "anchor": [0.5, 0.5], '
                  '"position": [%d, %d],\n                "children": [\n                  %s\n                ]\n'
                  '              }' % (name, minutes, x, y, kids))
    bg.append(json.dumps({"class": "Button", "name": "BtnQuit", "normal": "MenuScene/btn_quit.png",
                          "anchor": [0.5, 0.5], "position": [COLUMNS[3], ROWS[1]], "visible": False},
                         separators=(", ", ": ")))
    bg.append(json.dumps({"class": "Button", "name": "BtnClose", "normal": "MenuScene/btn_close.png",
                          "anchor": [0.5, 0.5], "position": [PANEL_W - 36, PANEL_H - 36]}, separators=(", ", ": ")))
    bg += captions("DayCaption", "playtime.day", PANEL_H - 52)
    bg += captions("MoreCaption", "playtime.more", PANEL_H - 52)
    text = ('{\n  "version": 1,\n  "root": {"class": "PlayTimeLayer", "base": "ColorLayer", "name": "PlayTimeLayer", '
            '"fill": [10, 20, 50, 170], "visible": false,\n    "children": [\n'
            '      {"class": "Sprite", "name": "BG", "texture": "MenuScene/playtime_bg.png", "anchor": [0.5, 0.5], '
            '"position": [568, 320], "layout": {"percentX": 0.5, "percentY": 0.5},\n'
            '        "children": [\n              ' + ",\n              ".join(bg) + '\n        ]\n      }\n    ]\n  }\n}\n')
    json.loads(text)
    with open(os.path.join(out, "Shared", "PlayTimeLayer.json"), "w", encoding="utf-8") as f:
        f.write(text)


def write_cjk_fonts(tables, out):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    for lang, (number, name) in CJK.items():
        used = "".join(text for _, text in strings(tables, lang)) + "0123456789 "
        font = TTFont(NOTO_CJK, fontNumber=number, lazy=False, recalcTimestamp=False)
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        options.hinting = False
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=used)
        subsetter.subset(font)
        target = os.path.join(out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        font.save(target)
    write_font_license(out)


def write_font_license(out):
    """The subsets go with their licence: the SIL Open Font License text from Debian's copyright file."""
    with open(NOTO_COPYRIGHT, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = lines.index("License: SIL-1.1", lines.index("License: SIL-1.1") + 1)
    text = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        text.append("" if line.strip() == "." else line[1:])
    files = " and ".join(os.path.basename(n) for _, n in CJK.values())
    head = ("%s are subsets of Noto Sans CJK Bold (Debian's fonts-noto-cjk), cut by tools/make_texts.py to the\n"
            "characters the game's texts use.\nCopyright 2010-2012, Google Corporation.\n\n" % files)
    with open(os.path.join(out, "Fonts", "LICENSE.txt"), "w", encoding="utf-8") as f:
        f.write(head + "\n".join(text).rstrip() + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "..", "content", "res"))
    args = ap.parse_args()
    tables = load_tables()
    keys = set(tables["en"])
    for lang, table in tables.items():
        if set(table) != keys:
            raise SystemExit("%s.json: keys differ from en.json: %s" % (lang, sorted(set(table) ^ keys)))
    write_cjk_fonts(tables, args.out)
    write_menu(tables, args.out)
    write_gate(tables, args.out)
    write_play_time(tables, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
