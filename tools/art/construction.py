"""Pictures of the construction level: the site behind the foundation, the foundation's slab
and kerb, the panel, the purple door piece, the blue jeep's parts and the two buttons. The
other panel pieces are the demolition level's house pieces."""

import math
import random

import make_art as art
from make_art import (INK, WHITE, BLACK, GREY, GREY_DARK, GREY_LIGHT, YELLOW, YELLOW_DARK, ORANGE, RED, RED_DARK,
                      BLUE, BLUE_DARK, GLASS, PURPLE, BROWN, rgba, shade)

C = "ConstructionScene/"

SITE_W, SITE_H = 1440, 640  # wider than a 2.2:1 phone, so every screen is covered
SLAB_TOP = 90               # the foundation's top, from the bottom of the screen
PANEL_W = 180
DOOR_W, DOOR_H = 64, 96
HULL_W, HULL_H = 200, 84
WHEEL = 48
BAR_W, BAR_H = 18, 52
KERB_W, KERB_H = 46, 150
CONCRETE = (196, 196, 190, 255)
DIRT = (190, 146, 96, 255)
PURPLE_DOOR = (140, 70, 200, 255)


def draw_sky(c, w=64, h=640):
    for i in range(h):
        f = i / h
        col = (int(130 + 80 * f), int(200 + 40 * f), 252, 255)
        c.rect(0, i, w, i + 1, fill=col)


def draw_site(c, w=SITE_W, h=SITE_H):
    # Clear above the hills, so the sky and its sun and clouds show through.
    ground = h - SLAB_TOP + 20
    art.blob(c, [(80, ground - 60, 150), (420, ground - 40, 170), (800, ground - 70, 160), (1180, ground - 50, 170),
                 (1440, ground - 60, 150)], (150, 206, 120, 255), (120, 176, 100, 255), 3)
    # A tower crane far behind the site.
    cx = 980
    c.rect(cx, ground - 330, cx + 16, ground - 40, fill=YELLOW_DARK, outline=INK, width=2)
    for y in range(int(ground - 330), int(ground - 50), 24):
        c.line([(cx + 2, y), (cx + 14, y + 22)], shade(YELLOW_DARK, 0.75), 2)
    c.rect(cx - 160, ground - 344, cx + 130, ground - 330, fill=YELLOW_DARK, outline=INK, width=2)
    c.rect(cx + 90, ground - 340, cx + 126, ground - 318, fill=GREY_DARK, outline=INK, width=2)
    c.line([(cx - 120, ground - 330), (cx - 120, ground - 270)], GREY_DARK, 2)
    c.rect(cx - 132, ground - 272, cx - 108, ground - 256, fill=ORANGE, outline=INK, width=2)
    c.rect(cx + 4, ground - 330, cx + 30, ground - 308, fill=GLASS, outline=INK, width=2)
    # A house half built, far away.
    rnd = random.Random(9)
    for x0 in (220, 560, 1260):
        bw, bh = rnd.randint(90, 140), rnd.randint(70, 120)
        col = rnd.choice([(236, 210, 176, 255), (214, 182, 160, 255), (206, 214, 230, 255)])
        c.rect(x0, ground - 30 - bh, x0 + bw, ground - 20, fill=col, outline=shade(col, 0.7), width=2)
        for wx in range(x0 + 12, x0 + bw - 20, 30):
            c.rect(wx, ground - 10 - bh + 20, wx + 16, ground - 10 - bh + 36, fill=(170, 210, 236, 255))
    # Site fence of orange and white boards, then the dirt.
    for i in range(0, w, 44):
        col = ORANGE if (i // 44) % 2 == 0 else WHITE
        c.rect(i, ground - 56, i + 44, ground - 16, fill=col, outline=shade(ORANGE, 0.7), width=2)
    c.rect(0, ground - 18, w, ground - 6, fill=(120, 176, 80, 255))
    c.rect(0, ground - 8, w, h, fill=DIRT)
    for _ in range(90):
        px, py = rnd.uniform(0, w), rnd.uniform(ground, h - 4)
        c.ellipse(px, py, rnd.uniform(3, 7), rnd.uniform(2, 4), fill=shade(DIRT, rnd.choice((0.75, 1.2))))


def draw_slab(c, w=256, h=60):
    # Stretched across the site by the layout pass: bands only along its length.
    c.rect(0, 0, w, h, fill=CONCRETE)
    c.rect(0, 0, w, 8, fill=shade(CONCRETE, 1.25))
    c.rect(0, h - 10, w, h, fill=shade(CONCRETE, 0.8))
    c.rect(0, 0, w, h, outline=shade(CONCRETE, 0.55), width=3)


def draw_kerb(c, w=KERB_W, h=KERB_H):
    c.rect(1, 1, w - 1, h - 1, fill=CONCRETE, outline=INK, width=3, radius=4)
    for i in range(6):
        y = 8 + i * 24
        c.poly([(4, y + 12), (w - 4, y), (w - 4, y + 12), (4, y + 24)], fill=YELLOW if i % 2 == 0 else BLACK)
    c.rect(1, 1, w - 1, h - 1, outline=INK, width=3, radius=4)


def draw_panel(c, w=PANEL_W, h=640):
    # A wooden shelf board the pieces wait on.
    wood = (214, 170, 112, 255)
    c.rect(0, 0, w, h, fill=wood)
    for x in range(0, w, 30):
        c.line([(x + 6, 0), (x + 6, h)], shade(wood, 0.9), 2)
    c.rect(0, 0, 10, h, fill=shade(wood, 0.7))
    c.rect(0, 0, w, h, outline=shade(wood, 0.55), width=4)


def draw_door(c, w=DOOR_W, h=DOOR_H):
    c.rect(1, 1, w - 1, h - 1, fill=shade(PURPLE_DOOR, 0.7), outline=INK, width=2, radius=3)
    c.rect(6, 6, w - 6, h - 1, fill=PURPLE_DOOR, outline=INK, width=2, radius=4)
    c.rect(13, 14, w - 13, 40, fill=shade(PURPLE_DOOR, 1.25), outline=shade(PURPLE_DOOR, 0.6), width=2, radius=3)
    c.rect(13, 50, w - 13, h - 10, fill=shade(PURPLE_DOOR, 1.15), outline=shade(PURPLE_DOOR, 0.6), width=2,
           radius=3)
    c.circle(w - 16, 56, 4.5, fill=YELLOW, outline=INK, width=2)


def draw_hull(c, w=HULL_W, h=HULL_H):
    # The jeep faces right: bonnet at the front, cabin with a window, spare wheel at the back.
    c.rect(2, 36, w - 4, h - 16, fill=BLUE, outline=INK, width=4, radius=12)
    c.rect(30, 4, 128, 44, fill=BLUE, outline=INK, width=4, radius=8)
    c.rect(40, 12, 82, 38, fill=GLASS, outline=INK, width=3, radius=4)
    c.rect(90, 12, 120, 38, fill=GLASS, outline=INK, width=3, radius=4)
    c.poly([(46, 16), (60, 16), (46, 30)], fill=rgba(WHITE, 170))
    c.rect(128, 34, w - 6, 42, fill=BLUE_DARK, radius=3)
    c.line([(86, 44), (86, h - 18)], BLUE_DARK, 3)
    c.rect(92, 50, 108, 54, fill=GREY_LIGHT, radius=2)
    c.circle(w - 12, 48, 6, fill=YELLOW, outline=INK, width=2)
    c.rect(0, 40, 10, 62, fill=GREY_DARK, outline=INK, width=2, radius=3)
    c.circle(10, 46, 12, fill=BLACK, outline=INK, width=2)
    c.rect(0, h - 22, 22, h - 14, fill=GREY_DARK, radius=2)
    for x in (46, 152):
        c.circle(x, h - 14, 27, fill=BLUE_DARK)
    c.rect(2, h - 18, w - 4, h - 12, fill=GREY_DARK, radius=3)


def draw_wheel(c, s=WHEEL):
    m = s / 2
    c.circle(m, m, m - 1, fill=BLACK, outline=INK, width=2)
    c.circle(m, m, m * 0.5, fill=GREY_LIGHT, outline=GREY_DARK, width=2)
    for i in range(5):
        a = math.radians(i * 72)
        c.line([(m, m), (m + m * 0.45 * math.cos(a), m + m * 0.45 * math.sin(a))], GREY_DARK, 3)
    c.circle(m, m, 4, fill=GREY_DARK)


def draw_bar(c, w=BAR_W, h=BAR_H):
    c.rect(2, 2, w - 2, h - 2, fill=GREY, outline=INK, width=3, radius=6)
    c.rect(5, 10, w - 5, 16, fill=GREY_LIGHT, radius=2)
    c.rect(5, h - 18, w - 5, h - 12, fill=GREY_LIGHT, radius=2)


def icon_jeep(c):
    with c.at(12, 26, 0.44):
        c.rect(0, 34, 150, 74, fill=BLUE, outline=INK, width=5, radius=10)
        c.rect(30, 4, 100, 40, fill=BLUE, outline=INK, width=5, radius=6)
        c.rect(38, 12, 92, 34, fill=GLASS)
        c.rect(150, 30, 162, 76, fill=GREY, outline=INK, width=4, radius=4)
        for x in (34, 118):
            c.circle(x, 78, 20, fill=BLACK)
            c.circle(x, 78, 8, fill=GREY_LIGHT)


def icon_volcano(c):
    c.poly([(12, 74), (36, 30), (54, 30), (78, 74)], fill=BROWN, outline=INK, width=3)
    c.poly([(36, 30), (42, 40), (46, 34), (50, 42), (54, 30)], fill=RED)
    for x, y, r in ((45, 20, 7), (36, 14, 5), (55, 12, 5)):
        c.circle(x, y, r, fill=ORANGE, outline=RED_DARK, width=2)
    for x0 in (22, 64):
        c.line([(x0, 80), (x0 + 4, 84), (x0 - 2, 88)], INK, 2)


def pictures(add):
    add(C + "sky.png", art.one(draw_sky, 64, 640), "sky, light towards the horizon, stretched", '"Sky"')
    add(C + "site_bg.png", art.one(draw_site, SITE_W, SITE_H),
        "hills, a tower crane, far houses, fence and dirt; clear sky", '"ConstructionSceneBg"')
    add(C + "slab.png", art.one(draw_slab, 256, 60), "concrete slab, stretched along the site", '"basement"/"Slab"')
    add(C + "kerb.png", art.one(draw_kerb, KERB_W, KERB_H), "concrete kerb block with yellow-black stripes",
        '"basement"/"Kerb"')
    add(C + "panel.png", art.one(draw_panel, PANEL_W, 640), "wooden shelf behind the pieces", '"PanelBg"')
    add(C + "door_purple.png", art.one(draw_door, DOOR_W, DOOR_H), "purple door with a brass knob",
        '"body" of "ConstructionScene/DoorPurple.csb", "Scroll"/"DoorPurple"')
    add(C + "jeep_hull.png", art.one(draw_hull, HULL_W, HULL_H), "blue jeep facing right, spare wheel at the back",
        '"BlueJeep"/"Hull"/"picture"')
    add(C + "jeep_wheel.png", art.one(draw_wheel, WHEEL, WHEEL), "jeep wheel", '"BlueJeep"/"Hull"/"WheelBack", "WheelFront"')
    add(C + "jeep_bar.png", art.one(draw_bar, BAR_W, BAR_H), "grey push bar on the jeep's nose",
        '"BlueJeep"/"BlueJeep"')
    add(C + "btn_excavator.png", art.one(art.draw_round_button, 100, 100, 100, ORANGE, icon_jeep),
        "orange round button with a blue jeep", '"btn_excavator"')
    add(C + "btn_volcano.png", art.one(art.draw_round_button, 100, 100, 100, RED, icon_volcano),
        "red round button with an erupting volcano", '"btn_volcano"')
