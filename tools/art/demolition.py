"""Pictures of the demolition level: the building site, the digger's parts, the house pieces
(bricks, windows, roofs; also the construction level's panel pieces) and the puffs."""

import math
import random

import make_art as art
from make_art import INK, WHITE, GREY, GREY_DARK, GREY_LIGHT, YELLOW, YELLOW_DARK, ORANGE, GLASS, rgba, shade

D = "DemolitionScene/"

BRICK_W, BRICK_H = 64, 32
GROUND_FROM_BOTTOM = 91  # the level's floor: B.minY + 90 and half the boundary's border
TILE_W, TILE_H = 1100, 640

BRICK_RED = (206, 92, 60, 255)
BRICK_SAND = (236, 184, 96, 255)
MORTAR = (120, 52, 40, 255)
ROOF_RED = (190, 52, 44, 255)
DIRT = (190, 146, 96, 255)


# ---------------------------------------------------------------- house pieces

def draw_brick(c, w, h, colour):
    c.rect(1, 1, w - 1, h - 1, fill=colour, outline=shade(colour, 0.55), width=2, radius=3)
    c.line([(6, 6), (w - 8, 6)], shade(colour, 1.3), 2)
    rnd = random.Random(w * 7 + colour[0])
    for _ in range(3):
        x, y = rnd.uniform(8, w - 8), rnd.uniform(10, h - 6)
        c.circle(x, y, 1.6, fill=shade(colour, 0.75))


def draw_window(c, s=64):
    # A block of wall with a window in it, so a house keeps its brick look around the glass.
    c.rect(1, 1, s - 1, s - 1, fill=BRICK_RED, outline=MORTAR, width=2, radius=3)
    c.rect(9, 9, s - 9, s - 9, fill=WHITE, outline=INK, width=3, radius=2)
    c.rect(13, 13, s - 13, s - 13, fill=GLASS)
    c.line([(s / 2, 13), (s / 2, s - 13)], WHITE, 4)
    c.line([(13, s / 2), (s - 13, s / 2)], WHITE, 4)
    c.poly([(16, 30), (30, 16), (34, 16), (16, 34)], fill=rgba(WHITE, 170))
    c.rect(6, s - 12, s - 6, s - 6, fill=GREY_LIGHT, outline=INK, width=2, radius=2)


def draw_roof(c, w, h=64):
    c.poly([(2, h - 4), (w / 2, 4), (w - 2, h - 4)], fill=ROOF_RED, outline=INK, width=3)
    for i in range(1, 4):
        y = 4 + (h - 8) * i / 4
        half = (w / 2 - 2) * i / 4
        c.line([(w / 2 - half + 4, y), (w / 2 + half - 4, y)], shade(ROOF_RED, 0.7), 2)
    c.rect(w * 0.62, 14, w * 0.72, h * 0.62, fill=(150, 110, 90), outline=INK, width=2)
    c.rect(w * 0.6, 10, w * 0.74, 18, fill=GREY_DARK, outline=INK, width=2)


PIECES = [
    # (piece file name, picture, width, height, drawing, what it shows)
    ("BrickRed", "brick_red.png", BRICK_W, BRICK_H, lambda c: draw_brick(c, BRICK_W, BRICK_H, BRICK_RED),
     "red brick"),
    ("BrickYellow", "brick_yellow.png", BRICK_W, BRICK_H, lambda c: draw_brick(c, BRICK_W, BRICK_H, BRICK_SAND),
     "sand-yellow brick"),
    ("BrickHalf", "brick_half.png", BRICK_W // 2, BRICK_H, lambda c: draw_brick(c, BRICK_W // 2, BRICK_H, BRICK_RED),
     "red half brick"),
    ("Window", "window.png", BRICK_W, 2 * BRICK_H, draw_window, "wall block with a white window"),
    ("Roof", "roof.png", 224, 64, lambda c: draw_roof(c, 224), "red gable roof with a chimney"),
    ("RoofWide", "roof_wide.png", 288, 64, lambda c: draw_roof(c, 288), "wide red gable roof with a chimney"),
]


# ---------------------------------------------------------------- the digger (faces right)

HULL_W, HULL_H = 260, 190
BOOM_W, BOOM_H = 230, 40
STICK_W, STICK_H = 190, 30
BUCKET_W, BUCKET_H = 90, 80


def draw_hull(c):
    w, h = HULL_W, HULL_H
    # Exhaust pipe behind the cab's roof line.
    c.rect(136, 28, 148, 72, fill=GREY_DARK, outline=INK, width=2, radius=3)
    # Upper body with the engine cover, the cab at the back.
    c.rect(8, 70, w - 8, 142, fill=YELLOW, outline=INK, width=4, radius=12)
    c.rect(120, 84, 236, 96, fill=YELLOW_DARK, radius=4)
    for i in range(4):
        c.rect(130 + i * 26, 104, 146 + i * 26, 128, fill=shade(YELLOW, 0.8), radius=3)
    c.rect(18, 4, 118, 80, fill=YELLOW, outline=INK, width=4, radius=10)
    c.rect(30, 14, 106, 58, fill=GLASS, outline=INK, width=3, radius=6)
    c.poly([(40, 20), (56, 20), (40, 44)], fill=rgba(WHITE, 160))
    # The boom's mount.
    c.circle(200, 70, 16, fill=YELLOW_DARK, outline=INK, width=3)
    c.circle(200, 70, 5, fill=GREY_DARK)
    # Tracks.
    c.rect(2, 142, w - 2, h - 2, fill=GREY_DARK, outline=INK, width=4, radius=24)
    for i in range(6):
        c.circle(28 + i * 41, 166, 14, fill=GREY, outline=INK, width=2)
        c.circle(28 + i * 41, 166, 4, fill=GREY_DARK)
    for i in range(20):
        x = 10 + i * 12.4
        c.line([(x, h - 5), (x + 6, h - 5)], GREY_LIGHT, 2)


def draw_boom(c):
    w, h = BOOM_W, BOOM_H
    c.poly([(4, 10), (90, 4), (226, 12), (226, 28), (90, 36), (4, 30)], fill=YELLOW, outline=INK, width=3)
    c.line([(40, 20), (190, 20)], YELLOW_DARK, 6)
    for x in (15, 215):
        c.circle(x, h / 2, 9, fill=YELLOW_DARK, outline=INK, width=2)
        c.circle(x, h / 2, 3, fill=GREY_DARK)


def draw_stick(c):
    w, h = STICK_W, STICK_H
    c.rect(3, 5, w - 3, h - 5, fill=YELLOW, outline=INK, width=3, radius=9)
    c.line([(30, h / 2), (160, h / 2)], GREY_LIGHT, 4)
    for x in (15, 175):
        c.circle(x, h / 2, 8, fill=YELLOW_DARK, outline=INK, width=2)
        c.circle(x, h / 2, 3, fill=GREY_DARK)


def draw_bucket(c):
    # Pivot at (14, 40) on the left; the scoop opens downwards and its teeth point right.
    c.poly([(6, 30), (14, 22), (70, 16), (84, 30), (84, 56), (70, 60), (30, 58)], fill=GREY, outline=INK, width=3)
    c.poly([(30, 58), (70, 60), (84, 56), (60, 46), (34, 48)], fill=GREY_DARK)
    for i in range(4):
        x = 46 + i * 10
        c.poly([(x, 58), (x + 8, 58), (x + 4, 70)], fill=GREY_LIGHT, outline=INK, width=2)
    c.circle(14, 40, 10, fill=YELLOW_DARK, outline=INK, width=2)
    c.circle(14, 40, 3, fill=GREY_DARK)


# ---------------------------------------------------------------- the building site

def draw_site_tile(c, w=TILE_W, h=TILE_H):
    ground = h - GROUND_FROM_BOTTOM
    art.draw_sky(c, w, h, ground - 120)
    c.rect(0, ground - 120, w, ground, fill=(176, 224, 252))
    for x, y, k in ((140, 90, 1.0), (520, 150, 0.8), (860, 70, 1.1)):
        with c.at(x, y, k):
            art.draw_cloud(c, 200, 100, int(x) % 3)
    # Far hills and a town of old houses waiting for their turn.
    # The hills at both edges are the same circle cut in two, so tiles join without a seam.
    art.blob(c, [(0, ground - 70, 130), (330, ground - 60, 140), (680, ground - 80, 150), (w, ground - 70, 130)],
             (150, 206, 120), (120, 176, 100), 3)
    rnd = random.Random(5)
    x = 20
    while x < w - 60:
        bw, bh = rnd.randint(50, 90), rnd.randint(60, 140)
        col = rnd.choice([(230, 200, 170), (210, 170, 150), (200, 210, 226), (236, 220, 180)])
        c.rect(x, ground - 40 - bh, x + bw, ground - 30, fill=col, outline=shade(col, 0.7), width=2)
        for wy in range(int(ground - 30 - bh), int(ground - 50), 26):
            c.rect(x + 10, wy, x + 22, wy + 12, fill=(170, 210, 236))
            if bw > 60:
                c.rect(x + bw - 22, wy, x + bw - 10, wy + 12, fill=(170, 210, 236))
        x += bw + rnd.randint(30, 110)
    # Site fence: orange and white boards.
    for i in range(0, w, 44):
        col = ORANGE if (i // 44) % 2 == 0 else WHITE
        c.rect(i, ground - 44, i + 44, ground - 8, fill=col, outline=shade(ORANGE, 0.7), width=2)
    # Dirt with pebbles and tyre tracks.
    c.rect(0, ground - 10, w, ground + 2, fill=(120, 176, 80))
    c.rect(0, ground, w, h, fill=DIRT)
    c.rect(0, ground, w, ground + 6, fill=shade(DIRT, 0.8))
    for i in range(0, w, 30):
        c.rect(i, ground + 30, i + 18, ground + 36, fill=shade(DIRT, 0.85))
        c.rect(i + 12, ground + 60, i + 30, ground + 66, fill=shade(DIRT, 0.85))
    for _ in range(50):
        px, py = rnd.uniform(0, w), rnd.uniform(ground + 10, h - 6)
        c.ellipse(px, py, rnd.uniform(3, 7), rnd.uniform(2, 4), fill=shade(DIRT, rnd.choice((0.7, 1.2))))


def draw_cone(c, w=40, h=52):
    c.poly([(w / 2 - 5, 2), (w / 2 + 5, 2), (w - 6, h - 8), (6, h - 8)], fill=ORANGE, outline=INK, width=2)
    c.rect(11, 20, w - 11, 28, fill=WHITE)
    c.rect(2, h - 9, w - 2, h - 2, fill=shade(ORANGE, 0.75), outline=INK, width=2, radius=2)


def draw_smoke(c, s=32):
    for i in range(8):
        f = 1 - i / 8
        c.circle(s / 2, s / 2, s / 2 * f, fill=rgba((235, 235, 240), int(28 + 12 * i)))


def draw_dust(c, s=24):
    c.poly([(3, 8), (12, 2), (21, 6), (20, 18), (9, 21), (2, 15)], fill=BRICK_RED, outline=MORTAR, width=2)
    c.circle(9, 9, 2, fill=shade(BRICK_RED, 1.3))


def pictures(add):
    for name, picture, w, h, draw, what in PIECES:
        add(D + picture, art.one(draw, w, h), what, '"body" of "DemolitionScene/%s.csb"' % name)
    add(D + "site_bg.png", art.one(draw_site_tile, TILE_W, TILE_H),
        "building site: sky, old town, fence, dirt; floor %d from the bottom" % GROUND_FROM_BOTTOM,
        'tiles of "Background"')
    add(D + "hull.png", art.one(draw_hull, HULL_W, HULL_H), "digger hull: tracks, body, cab, exhaust",
        '"Hull"/"picture"')
    add(D + "boom.png", art.one(draw_boom, BOOM_W, BOOM_H), "digger boom, pivots 200 apart", '"diggerarm1"/"picture"')
    add(D + "stick.png", art.one(draw_stick, STICK_W, STICK_H), "digger stick, pivots 160 apart",
        '"diggerarm2"/"picture"')
    add(D + "bucket.png", art.one(draw_bucket, BUCKET_W, BUCKET_H), "digger bucket with teeth",
        '"diggerarm3"/"picture"')
    add(D + "cone.png", art.one(draw_cone, 40, 52), "traffic cone", '"Cone"')
    add(D + "smoke_puff.png", art.one(draw_smoke, 32, 32), "soft grey puff, texture of smoke.plist",
        "(particle texture)")
    add(D + "brick_dust.png", art.one(draw_dust, 24, 24), "brick chunk, texture of particle_brick.plist",
        "(particle texture)")
