#!/usr/bin/env python3
"""Checks the game's texts in every language, as the scene files ship them.

- every table (tools/texts/<code>.json) has every key of the English one and no other;
- every localised text node of the menu, the gate and the play-time choice is there in every
  language and says what its table says;
- every character of every string is in the font the node is drawn with (its "fontName" in
  content/res, else DejaVu Sans Bold, the player's font): nothing renders as a missing glyph;
- every string, at the size its node sets, fits its box (make_texts.BOXES), which is laid out for
  the narrowest screen, 4:3.

Exits 1 and lists every fault. Needs Debian's python3-pil and python3-fonttools.

    /usr/bin/python3 tools/check_texts.py [--content content/res]
"""

import argparse
import json
import os
import re
import sys

from fontTools.ttLib import TTFont

import make_texts as mt

HERE = os.path.dirname(os.path.abspath(__file__))
SUFFIX = re.compile(r"^(.*?)(%s)$" % "|".join(l.upper() for l in mt.LANGUAGES))


def text_nodes(node, path=""):
    here = path + "/" + node.get("name", "")
    if node.get("class") == "Text":
        yield here, node
    for child in node.get("children", []) + [c for p in node.get("pages", []) for c in [p]]:
        yield from text_nodes(child, here)


def expected_texts(tables, lang):
    """Every string a node may hold in `lang`, with the key that gives it."""
    out = {}
    for key, text in mt.strings(tables, lang):
        out.setdefault(text, key)
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(HERE, "..", "content", "res"))
    args = ap.parse_args()
    faults = []
    tables = mt.load_tables()
    keys = set(tables["en"])
    for lang, table in tables.items():
        for key in sorted(keys - set(table)):
            faults.append("%s.json has no %s" % (lang, key))
        for key in sorted(set(table) - keys):
            faults.append("%s.json has %s, which en.json has not" % (lang, key))
        for key, text in table.items():
            if not isinstance(text, str) or not text.strip():
                faults.append("%s.json: %s is empty" % (lang, key))

    cmaps = {}

    def cmap(file):
        if file not in cmaps:
            cmaps[file] = set(TTFont(file, fontNumber=0).getBestCmap())
        return cmaps[file]

    checked = 0
    for scene in ("MenuScene.json", "Shared/CalculatorLayer.json", "Shared/PlayTimeLayer.json"):
        with open(os.path.join(args.content, scene), encoding="utf-8") as f:
            root = json.load(f)["root"]
        groups = {}
        for path, node in text_nodes(root):
            m = SUFFIX.match(path)
            if m:
                groups.setdefault(m.group(1), {})[m.group(2).lower()] = node
        if not groups:
            faults.append("%s has no localised texts" % scene)
        for base, by_lang in sorted(groups.items()):
            for lang in mt.LANGUAGES:
                node = by_lang.get(lang)
                if node is None:
                    faults.append("%s: %s has no %s" % (scene, base, lang.upper()))
                    continue
                text, size = node.get("text", ""), node.get("fontSize", 0)
                key = expected_texts(tables, lang).get(text)
                if key is None:
                    faults.append("%s: %s%s says %r, which no %s table string says" % (scene, base, lang.upper(),
                                                                                    text, lang))
                    continue
                font = os.path.join(args.content, node["fontName"]) if "fontName" in node else mt.DEJAVU
                if not os.path.isfile(font):
                    faults.append("%s: %s%s: no font %s" % (scene, base, lang.upper(), font))
                    continue
                missing = sorted({ch for ch in text if ord(ch) not in cmap(font)})
                if missing:
                    faults.append("%s: %s%s %r: %s has no glyph for %s" % (
                        scene, base, lang.upper(), text, os.path.basename(font),
                        " ".join("U+%04X" % ord(ch) for ch in missing)))
                box_w = mt.BOXES[key][0]
                width = mt.ImageFont.truetype(font, size).getlength(text)
                if width > box_w:
                    faults.append("%s: %s%s %r is %.0f points wide at %d, its box %d" % (
                        scene, base, lang.upper(), text, width, size, box_w))
                checked += 1
    for fault in faults:
        print(fault)
    print("%d texts in %d languages checked, %d faults" % (checked, len(mt.LANGUAGES), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
