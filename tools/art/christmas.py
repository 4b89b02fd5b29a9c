"""Pictures of the Christmas factory (ChristmasScene/): a snowy night outside, the tipper
with boxes of toys, Santa, the tree and its garland, the power cells, the gift wrapping and the
toy machine: its housing, its drum and its two lamps. The conveyor, the start button and the
raccoon are the jam factory's pictures."""

import math

import make_art as art
from make_art import (BLUE, BLUE_DARK, BROWN, GREEN, GREEN_DARK, GREY_DARK, GREY_LIGHT, INK, ORANGE, PINK, PURPLE,
                      RED, RED_DARK, WHITE, YELLOW, blob, draw_star, one, rgba, shade)

NIGHT = (40, 60, 120, 255)
WALL = (226, 236, 250, 255)
SNOW = (250, 252, 255, 255)
SKIN = (255, 214, 180, 255)


def winter_bg(c, w, h):
    """The wall, drawn 1480 points wide and not stretched: the machinery fills a 4:3 screen, a
    16:9 one shows a window and a small pile of presents between 960 and 1136 (drawn softer, so
    they are not taken for the gift the child makes), and a wider one a fireplace with
    stockings between 1136 and 1422; nothing straddles 960 or 1136."""
    c.rect(0, 0, w, h, fill=WALL)
    for y in range(0, h, 40):
        c.line([(0, y), (w, y)], shade(WALL, 0.95), 2, round_caps=False)
    for x, y in ((40, 130), (985, 140)):
        c.rect(x, y, x + 130, y + 100, fill=NIGHT, outline=INK, width=4, radius=8)
        for i, (sx, sy) in enumerate(((20, 20), (60, 40), (100, 16), (36, 70), (90, 76), (116, 54))):
            c.circle(x + sx, y + sy, 3 + i % 2, fill=SNOW)
        c.rect(x, y + 84, x + 130, y + 100, fill=SNOW, radius=6)
    c.rect(0, h - 260, w, h, fill=(200, 214, 236, 255))
    c.rect(0, h - 262, w, h - 254, fill=(170, 186, 214, 255))
    floor = h - 40
    fireplace(c, 1180, floor)
    presents(c, 976, floor)


def fireplace(c, x, floor):
    """Bricks, a fire and three stockings on the mantel."""
    w, hh = 220, 200
    c.rect(x, floor - hh, x + w, floor, fill=(196, 92, 70, 255), outline=INK, width=4)
    for r in range(9):
        for i in range(6):
            bx = x + 6 + i * 38 + (19 if r % 2 else 0)
            if bx + 30 < x + w:
                c.rect(bx, floor - hh + 30 + r * 18, bx + 30, floor - hh + 42 + r * 18, fill=(214, 110, 86, 255))
    c.rect(x - 16, floor - hh - 10, x + w + 16, floor - hh + 16, fill=(150, 96, 52, 255), outline=INK, width=3)
    c.rect(x + 50, floor - 110, x + w - 50, floor, fill=(50, 36, 40, 255), outline=INK, width=3, radius=30)
    for fx, s in ((x + 90, 30), (x + 112, 40), (x + 132, 28)):
        c.poly([(fx - s * 0.5, floor - 8), (fx, floor - 8 - s * 1.6), (fx + s * 0.5, floor - 8)], fill=ORANGE)
        c.poly([(fx - s * 0.25, floor - 8), (fx, floor - 8 - s * 0.9), (fx + s * 0.25, floor - 8)], fill=YELLOW)
    for i, col in enumerate((RED, GREEN, BLUE)):
        sx = x + 30 + i * 66
        top = floor - hh + 16
        c.rect(sx, top, sx + 28, top + 50, fill=col, outline=INK, width=3)
        c.rect(sx, top + 36, sx + 46, top + 62, fill=col, outline=INK, width=3, radius=12)
        c.rect(sx - 2, top, sx + 30, top + 12, fill=SNOW, outline=INK, width=2)


def soft(colour):
    """A colour 45 % of the way to the wall's: decoration, not a thing to take."""
    return tuple(int(round(colour[i] + (WALL[i] - colour[i]) * 0.45)) for i in range(3)) + (255,)


def presents(c, x, floor):
    """A small pile of presents, 150 points wide from x, drawn soft."""
    line = soft(INK)
    for gx, gy, gw, gh, col, ribbon in ((0, 0, 80, 64, RED, YELLOW), (84, 0, 64, 52, GREEN, RED),
                                        (18, 64, 56, 46, BLUE, PINK)):
        left, bottom = x + gx, floor - gy
        c.rect(left, bottom - gh, left + gw, bottom, fill=soft(col), outline=line, width=2, radius=4)
        c.rect(left + gw / 2 - 6, bottom - gh, left + gw / 2 + 6, bottom, fill=soft(ribbon))
        c.rect(left, bottom - gh * 0.55 - 5, left + gw, bottom - gh * 0.55 + 5, fill=soft(ribbon))


def garland(c):
    c.line([(0, 8), (90, 26), (190, 32), (290, 26), (380, 8)], GREEN_DARK, 6)
    for i in range(9):
        c.circle(10 + i * 44, 20 - 14 * math.sin(math.pi * i / 8) + 12, 7, fill=GREY_LIGHT, outline=INK, width=2)


def garland_on(c):
    for i in range(9):
        x = 10 + i * 44
        col = (RED, YELLOW, BLUE, GREEN, PINK)[i % 5]
        y = 20 - 14 * math.sin(math.pi * i / 8) + 12
        c.circle(x, y, 12, fill=rgba(col, 90))
        c.circle(x, y, 7, fill=col, outline=INK, width=2)


def tipper(c):
    # Facing left, a red truck with a flat bed for the boxes.
    c.rect(4, 50, 296, 86, fill=GREY_DARK, outline=INK, width=3, radius=6)
    c.rect(6, 0, 96, 80, fill=RED, outline=INK, width=4, radius=14)
    c.rect(16, 10, 66, 42, fill=(196, 234, 255, 255), outline=INK, width=3, radius=6)
    c.rect(0, 64, 14, 80, fill=YELLOW, outline=INK, width=2, radius=3)
    c.rect(100, 30, 296, 54, fill=shade(RED, 0.8), outline=INK, width=3)
    c.rect(6, 0, 96, 12, fill=SNOW, radius=6)


def box(colour, ribbon):
    def draw(c):
        c.rect(4, 16, 136, 118, fill=colour, outline=INK, width=4, radius=6)
        c.rect(60, 16, 80, 118, fill=ribbon)
        c.rect(0, 8, 140, 30, fill=shade(colour, 1.15), outline=INK, width=4, radius=6)
        c.rect(60, 8, 80, 30, fill=ribbon)
        for x, y in ((20, 60), (112, 90), (30, 100), (106, 50)):
            draw_star(c, x, y, 8, rgba(WHITE, 200), rgba(WHITE, 200), 1, shine=False)

    return draw


def toy_car(c):
    c.rect(4, 16, 56, 34, fill=BLUE, outline=INK, width=3, radius=6)
    c.rect(16, 4, 44, 20, fill=BLUE, outline=INK, width=3, radius=5)
    c.rect(22, 8, 38, 16, fill=(196, 234, 255, 255))
    for x in (16, 44):
        c.circle(x, 36, 7, fill=INK)
        c.circle(x, 36, 3, fill=GREY_LIGHT)


def toy_bear(c):
    for x in (14, 46):
        c.circle(x, 10, 8, fill=BROWN, outline=INK, width=2)
    c.circle(30, 22, 16, fill=BROWN, outline=INK, width=3)
    c.ellipse(30, 48, 16, 12, fill=BROWN, outline=INK, width=3)
    c.circle(24, 20, 2.5, fill=INK)
    c.circle(36, 20, 2.5, fill=INK)
    c.ellipse(30, 28, 6, 4, fill=(220, 180, 140, 255))
    c.rect(22, 36, 38, 40, fill=RED, radius=2)


def toy_ball(c):
    c.circle(30, 30, 26, fill=RED, outline=INK, width=3)
    c.pie(30, 30, 24, 200, 250, YELLOW)
    c.pie(30, 30, 24, 20, 70, YELLOW)
    c.ellipse(22, 20, 8, 5, fill=rgba(WHITE, 180))


def toy_duck(c):
    c.ellipse(30, 40, 24, 14, fill=YELLOW, outline=INK, width=3)
    c.circle(40, 18, 12, fill=YELLOW, outline=INK, width=3)
    c.poly([(50, 16), (60, 20), (50, 24)], fill=ORANGE, outline=INK, width=2)
    c.circle(42, 15, 2.5, fill=INK)


def toy_robot(c):
    c.rect(14, 4, 46, 26, fill=GREY_LIGHT, outline=INK, width=3, radius=4)
    c.circle(23, 14, 4, fill=BLUE)
    c.circle(37, 14, 4, fill=BLUE)
    c.rect(10, 28, 50, 54, fill=PURPLE, outline=INK, width=3, radius=4)
    c.circle(30, 40, 5, fill=YELLOW, outline=INK, width=2)
    c.line([(30, 4), (30, 0)], INK, 3)


def toy_top(c):
    c.poly([(6, 24), (54, 24), (30, 56)], fill=GREEN, outline=INK, width=3)
    c.ellipse(30, 24, 24, 8, fill=shade(GREEN, 1.2), outline=INK, width=3)
    c.rect(27, 4, 33, 18, fill=RED, outline=INK, width=2)


def rays(c):
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 12)
        c.poly([(55, 55), (55 + 54 * math.cos(a), 55 + 54 * math.sin(a)), (55 + 54 * math.cos(b), 55 + 54 * math.sin(b))],
               fill=rgba(YELLOW, 150))
    c.circle(55, 55, 30, fill=rgba(WHITE, 140))


def santa(c):
    c.ellipse(75, 140, 62, 58, fill=RED, outline=INK, width=4)
    c.rect(14, 128, 136, 146, fill=INK)
    c.rect(64, 124, 86, 150, fill=YELLOW, outline=INK, width=2, radius=3)
    c.circle(75, 64, 36, fill=SKIN, outline=INK, width=3)
    blob(c, [(50, 84, 18), (75, 96, 22), (100, 84, 18)], SNOW, GREY_LIGHT, 2)
    c.poly([(38, 48), (75, 0), (112, 48)], fill=RED, outline=INK, width=3)
    c.rect(34, 42, 116, 56, fill=SNOW, outline=GREY_LIGHT, width=2, radius=7)
    c.circle(80, 4, 9, fill=SNOW, outline=GREY_LIGHT, width=2)
    c.circle(62, 64, 4, fill=INK)
    c.circle(88, 64, 4, fill=INK)
    c.circle(75, 74, 6, fill=(240, 140, 130, 255))
    for x in (40, 110):
        c.ellipse(x, 194, 22, 8, fill=INK)


def tree(c):
    c.rect(54, 190, 76, 220, fill=BROWN, outline=INK, width=3)
    for y, s in ((132, 62), (84, 50), (40, 38)):
        c.poly([(65 - s, y + 60), (65, y - 20), (65 + s, y + 60)], fill=GREEN_DARK, outline=INK, width=3)
    draw_star(c, 65, 18, 16, YELLOW, ORANGE, 2, shine=False)


TREE_BULBS = ((40, 170, RED), (92, 162, BLUE), (62, 130, YELLOW), (44, 100, PINK), (86, 96, RED), (65, 64, BLUE),
              (30, 186, YELLOW), (104, 186, PINK))


def tree_light(c):
    for x, y, col in TREE_BULBS:
        c.circle(x, y, 11, fill=rgba(col, 90))
        c.circle(x, y, 6, fill=col, outline=INK, width=1)
    draw_star(c, 65, 18, 20, rgba(YELLOW, 120), rgba(YELLOW, 120), 1, shine=False)


def power_cell(c):
    c.rect(2, 2, 20, 34, fill=GREEN, outline=INK, width=2, radius=4)
    c.rect(6, 6, 10, 30, fill=rgba(WHITE, 140), radius=2)


def bag(c):
    blob(c, [(55, 70, 44), (40, 56, 30), (72, 54, 30)], BROWN, INK, 3)
    c.rect(40, 14, 70, 26, fill=RED, outline=INK, width=2, radius=5)
    c.poly([(42, 14), (55, 0), (68, 14)], fill=shade(BROWN, 0.85), outline=INK, width=2)


def wrap(c):
    c.rect(2, 2, 148, 126, fill=(220, 40, 60, 255), outline=INK, width=4, radius=8)
    for x in range(14, 148, 28):
        for y in range(14, 126, 28):
            draw_star(c, x, y, 7, YELLOW, YELLOW, 1, shine=False)
    c.rect(66, 2, 84, 126, fill=GREEN)
    c.rect(2, 56, 148, 72, fill=GREEN)


def bow(c):
    c.ellipse(22, 24, 20, 14, fill=GREEN, outline=INK, width=3)
    c.ellipse(58, 24, 20, 14, fill=GREEN, outline=INK, width=3)
    c.circle(40, 26, 10, fill=shade(GREEN, 0.8), outline=INK, width=3)


def machine(c):
    """The toy machine, 230 x 340 like the jam factory's, in Christmas red with snow on top."""
    top = 40
    c.rect(88, 0, 142, 60, fill=GREY_LIGHT, outline=INK, width=4, radius=4)
    c.rect(84, 0, 146, 12, fill=SNOW, radius=6)
    for x in (45, 185):
        c.poly([(x - 40, 8), (x + 40, 8), (x + 18, top + 10), (x - 18, top + 10)], fill=GREY_LIGHT, outline=INK,
               width=4)
    c.rect(2, top, 228, 340, fill=(206, 70, 64, 255), outline=INK, width=4, radius=18)
    for x in range(14, 222, 28):
        c.poly([(x, 340 - 6), (x + 14, 340 - 6), (x + 28, 340 - 40), (x + 14, 340 - 40)], fill=rgba(WHITE, 60))
    c.rect(0, top - 6, 230, top + 10, fill=SNOW, outline=GREY_LIGHT, width=2, radius=8)
    for x, r in ((24, 7), (58, 5), (172, 6), (206, 8)):
        c.circle(x, top + 10, r, fill=SNOW)
    c.rect(14, top + 14, 216, top + 78, fill=(176, 52, 50, 255), outline=INK, width=3, radius=10)
    c.circle(115, 340 - 165, 62, fill=GREY_LIGHT, outline=INK, width=4)
    c.rect(30, 340 - 112 + 10, 200, 340 - 10, fill=GREEN_DARK, radius=10)


def machine_drum(c):
    """The drum's round window: snow swirling round a gold star."""
    c.circle(55, 55, 52, fill=(150, 196, 240, 230), outline=INK, width=4)
    for i in range(10):
        a = math.radians(i * 36)
        c.circle(55 + 34 * math.cos(a), 55 + 34 * math.sin(a), 4 if i % 2 else 3, fill=SNOW)
    draw_star(c, 55, 57, 24, YELLOW, ORANGE, 2)
    c.ellipse(38, 30, 16, 8, fill=rgba(WHITE, 170))


def panel_lamp(lit, what):
    """The machine's lamps: a toy ball for the toys, a gift box for the box."""
    def make():
        c = art.Canvas(56, 56)
        c.rect(2, 2, 54, 54, fill=YELLOW if lit else GREY_LIGHT, outline=INK, width=3, radius=12)
        if what == "toy":
            with c.at(10, 10, 0.6):
                if lit:
                    toy_ball(c)
                else:
                    c.circle(30, 30, 26, fill=GREY_DARK, outline=INK, width=3)
        else:
            body, ribbon = (BLUE, PINK) if lit else (GREY_DARK, GREY_LIGHT)
            c.rect(14, 24, 42, 46, fill=body, outline=INK, width=2, radius=3)
            c.rect(11, 17, 45, 26, fill=body, outline=INK, width=2, radius=3)
            c.rect(25, 17, 31, 46, fill=ribbon)
        return c

    return make


def pictures(add):
    x = "ChristmasScene/"
    add(x + "bg.png", one(winter_bg, 1480, 640, 1480, 640),
        "winter factory wall, snowy night windows; beyond 853 soft presents and a fireplace", "BG")
    add(x + "garland.png", one(garland, 400, 60), "garland with unlit bulbs", "Garland")
    add(x + "garland_on.png", one(garland_on, 400, 60), "garland bulbs lit", "garland_on")
    add(x + "tipper.png", one(tipper, 300, 90), "red truck facing left with a flat bed", "Tipper/TipperBody")
    add(x + "box_red.png", one(box(RED, YELLOW), 140, 120), "red toy box with a yellow ribbon", "partsNode child")
    add(x + "box_blue.png", one(box(BLUE, PINK), 140, 120), "blue toy box with a pink ribbon", "partsNode child")
    for name, fn, what in (("car", toy_car, "blue toy car"), ("bear", toy_bear, "teddy bear"),
                           ("ball", toy_ball, "red and yellow ball"), ("duck", toy_duck, "yellow rubber duck"),
                           ("robot", toy_robot, "purple toy robot"), ("top", toy_top, "green spinning top")):
        add(x + "toy_%s.png" % name, one(fn, 60, 60), what, "toy in a box")
    add(x + "rays.png", one(rays, 110, 110), "yellow glow rays behind a carried toy", "rays")
    add(x + "santa.png", one(santa, 150, 204), "Santa Claus", "Santa/Figure")
    add(x + "tree.png", one(tree, 130, 222), "Christmas tree with a star", "Tree")
    add(x + "tree_light.png", one(tree_light, 130, 222), "tree lights lit", "tree_light")
    add(x + "power_cell.png", one(power_cell, 22, 36), "green power cell", "Autoclave/power child")
    add(x + "bag.png", one(bag, 110, 116), "Santa's brown sack", "Bag")
    add(x + "wrap.png", one(wrap, 150, 128), "red wrapping paper with stars and a green ribbon", "PrizeBox/Wrap")
    add(x + "bow.png", one(bow, 80, 50), "green bow", "PrizeBox/Bow")
    add(x + "machine.png", one(machine, 230, 340), "red toy machine with snow on top", "Autoclave/Machine")
    add(x + "machine_drum.png", one(machine_drum, 110, 110), "round window with snow and a star", "Autoclave/Drum")
    add(x + "panel_toy.png", panel_lamp(False, "toy"), "grey toy lamp", "AppleBtn")
    add(x + "panel_toy_on.png", panel_lamp(True, "toy"), "lit toy lamp", "AppleBtn_active")
    add(x + "panel_box.png", panel_lamp(False, "box"), "grey box lamp", "JarBtn")
    add(x + "panel_box_on.png", panel_lamp(True, "box"), "lit box lamp", "JarBtn_active")
