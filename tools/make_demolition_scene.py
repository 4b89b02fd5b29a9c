#!/usr/bin/env python3
"""Writes the demolition level's scene file and its piece files into content/res.

"DemolitionScene.json": the building site and the brick houses, each house laid out row by
row from a short plan. "DemolitionScene/Digger.json": the digger, nested in the site. "DemolitionScene/<Piece>.json": one file per house piece
(brick, half brick, window, roofs), the same files the construction level drags from its
panel. Sizes come from tools/art/demolition.py, so a picture and its body never disagree.

    /usr/bin/python3 tools/make_demolition_scene.py [--out content/res]
"""

import argparse
import importlib.util
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
_spec = importlib.util.spec_from_file_location("demolition_art", os.path.join(HERE, "art", "demolition.py"))
ART = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ART)

D = ART.D
PIECE_SIZES = {name: (w, h) for name, _, w, h, _, _ in ART.PIECES}
PIECE_PICTURES = {name: picture for name, picture, _, _, _, _ in ART.PIECES}

# The playfield: three site tiles side by side; the floor is 90 points above its bottom and
# the boundary's border adds 1.5, so pieces stand on y = 91.5.
TILES = 3
FLOOR = 91.5
DIGGER_AT = (40, 90)

# House plans, bottom row first: B brick, Y yellow brick, H half brick, W window (two rows
# high: the row above leaves "_" where it is). The roof covers the top row.
HOUSES = [
    ("House1", 600, ["BBB", "HBYH", "BYB"], "Roof"),
    ("House2", 1450, ["BBBB", "HBYBH", "BWWB", "B__B", "HBYBH"], "RoofWide"),
    ("House3", 2350, ["BYB", "HBBH", "BWB", "B_B", "HBYH", "BBB", "HBBH"], "Roof"),
]
CONES = [470, 560, 1180, 1300, 2080, 2200, 2750]
LETTERS = {"B": "BrickRed", "Y": "BrickYellow", "H": "BrickHalf", "W": "Window"}

# The digger, in its own space (origin at the middle of the tracks' bottom-left, y up).
HULL = {"size": (ART.HULL_W, ART.HULL_H), "centre": (130, 95)}
BOOM_PIVOT = (200, 120)
BOOM_LENGTH, BOOM_ANGLE = 200, 50  # degrees above the horizontal
STICK_LENGTH, STICK_ANGLE = 160, -80
BUCKET_ANGLE = -120


def node(cls, name, **keys):
    out = {"class": cls, "name": name}
    out.update(keys)
    return out


def sound(name, file, loop=True):
    return node("Node", name, components=[{"type": "audio", "name": name, "file": file, "loop": loop}])


def piece_file(name):
    w, h = PIECE_SIZES[name]
    body = node("Sprite", "body", texture=D + PIECE_PICTURES[name], anchor=[0, 0], position=[0, 0],
                customProperty="shape")
    root = node("Brick", "Node", base="Node", size=[w, h], anchor=[0.5, 0.5], children=[body])
    return {"version": 1, "root": root}


def house(name, x, rows, roof):
    pieces = []
    for r, row in enumerate(rows):
        px = 0.0
        for col, letter in enumerate(row):
            if letter == "_":
                px += ART.BRICK_W
                continue
            kind = LETTERS[letter]
            w, h = PIECE_SIZES[kind]
            pieces.append(node("Instance", kind, file=D + kind + ".csb",
                               position=[px + w / 2, r * ART.BRICK_H + h / 2]))
            px += w
    width = max(sum(PIECE_SIZES[LETTERS[c]][0] if c != "_" else ART.BRICK_W for c in row) for row in rows)
    rw, rh = PIECE_SIZES[roof]
    pieces.append(node("Instance", "Roof", file=D + roof + ".csb", position=[width / 2, len(rows) * ART.BRICK_H + rh / 2]))
    # Built standing on the floor: the level lets its bricks sleep from the start.
    return node("Node", name, position=[x, FLOOR], customProperty="resting", children=pieces)


def polar(origin, length, degrees):
    a = math.radians(degrees)
    return (round(origin[0] + length * math.cos(a), 2), round(origin[1] + length * math.sin(a), 2))


def arm(name, picture, size, pivot_px, at, angle, pin_to, shape):
    w, h = size
    px, py = pivot_px
    children = [
        node("Sprite", "picture", texture=D + picture, anchor=[0, 0], position=[0, 0]),
        node("Node", "rect", position=list(shape[:2]), size=list(shape[2:]), customProperty="shape"),
        node("Node", "PhysicsJointPin", position=[px, py], customProperty=pin_to),
    ]
    return node("Node", name, size=[w, h], anchor=[round(px / w, 4), round(py / h, 4)], position=list(at),
                rotation=-angle, customProperty="body", children=children)


def digger():
    hw, hh = HULL["size"]
    hull = node("Node", "Hull", size=[hw, hh], anchor=[0.5, 0.5], position=list(HULL["centre"]),
                customProperty="body", children=[
                    node("Sprite", "picture", texture=D + "hull.png", anchor=[0, 0], position=[0, 0]),
                    node("Node", "rect", position=[0, 0], size=[hw, 120], customProperty="shape"),
                    node("Node", "cabin", position=[20, 120], size=[95, 70], customProperty="shape"),
                    node("Particle", "Smoke", file=D + "smoke.plist", position=[142, 166]),
                ])
    boom_tip = polar(BOOM_PIVOT, BOOM_LENGTH, BOOM_ANGLE)
    stick_end = polar(boom_tip, STICK_LENGTH, STICK_ANGLE)
    boom = arm("diggerarm1", "boom.png", (ART.BOOM_W, ART.BOOM_H), (15, 20), BOOM_PIVOT, BOOM_ANGLE, "Hull",
               (0, 4, ART.BOOM_W, 32))
    stick = arm("diggerarm2", "stick.png", (ART.STICK_W, ART.STICK_H), (15, 15), boom_tip, STICK_ANGLE,
                "diggerarm1", (0, 5, ART.STICK_W, 20))
    bucket = arm("diggerarm3", "bucket.png", (ART.BUCKET_W, ART.BUCKET_H), (14, 40), stick_end, BUCKET_ANGLE,
                 "diggerarm2", (6, 12, 78, 50))
    return node("Digger", "Digger", base="Node", children=[
        hull, boom, stick, bucket,
        sound("excavator", D + "excavator.wav"),
        sound("motor", D + "motor.wav"),
    ])


def scene():
    tiles = [node("Sprite", "tile%d" % (i + 1), texture=D + "site_bg.png", anchor=[0, 0],
                  position=[i * ART.TILE_W, 0]) for i in range(TILES)]
    world = [node("Node", "Background", size=[TILES * ART.TILE_W, ART.TILE_H], anchor=[0, 0], position=[0, 0],
                  children=tiles)]
    world += [node("Sprite", "Cone", texture=D + "cone.png", anchor=[0.5, 0], position=[x, FLOOR - 2]) for x in CONES]
    world += [house(*h) for h in HOUSES]
    world.append(node("Instance", "Digger", file=D + "Digger.csb", position=list(DIGGER_AT)))
    root = node("Layer", "DemolitionScene", size=[1136, 640], children=[
        node("Node", "World", position=[0, 0], children=world),
        node("Instance", "StarsPanelLayer", file="Shared/StarsPanelLayer.csb"),
        node("Instance", "GameMenuLayer", file="Shared/GameMenuLayer.csb", zOrder=10),
        node("Instance", "BalloonLayer", file="Shared/BalloonLayer.csb", zOrder=20),
        sound("Demolition", D + "Demolition.wav"),
        sound("busy", D + "busy.wav", loop=False),
    ])
    return {"version": 1, "root": root}


def dump(value, indent=0):
    """JSON with one line per leaf node, so a diff shows which brick moved."""
    pad = "  " * indent
    if isinstance(value, dict) and "children" in value:
        head = {k: v for k, v in value.items() if k != "children"}
        inner = json.dumps(head, ensure_ascii=False)[:-1]
        kids = ",\n".join(pad + "  " + dump(c, indent + 1) for c in value["children"])
        return inner + ', "children": [\n' + kids + "\n" + pad + "]}"
    if isinstance(value, dict) and "root" in value:
        return '{"version": 1, "root": ' + dump(value["root"], indent) + "}\n"
    return json.dumps(value, ensure_ascii=False)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(HERE, "..", "content", "res"))
    args = ap.parse_args()
    os.makedirs(os.path.join(args.out, D), exist_ok=True)
    with open(os.path.join(args.out, "DemolitionScene.json"), "w", encoding="utf-8") as f:
        f.write(dump(scene()))
    with open(os.path.join(args.out, D, "Digger.json"), "w", encoding="utf-8") as f:
        f.write(dump({"version": 1, "root": digger()}))
    for name in PIECE_SIZES:
        with open(os.path.join(args.out, D, name + ".json"), "w", encoding="utf-8") as f:
            f.write(dump(piece_file(name)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
