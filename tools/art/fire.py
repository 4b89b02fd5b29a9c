"""Pictures of the fire level: the town, its three burning places, the fire truck and the
particle textures. Sizes are in points (1 pixel per point); FireScene.json places them and
docs/fire-level.md says where."""

import math

import make_art as art
from make_art import (BLACK, BLUE, BLUE_DARK, BROWN, GLASS, GREEN, GREEN_DARK, GREY, GREY_DARK, GREY_LIGHT, INK,
                      ORANGE, RED, RED_DARK, WHITE, YELLOW, rgba, shade)

TOWN_W, TOWN_H = 3200, 640
ROAD_TOP = 550  # the road's top edge, 90 points above the bottom, where the truck's wheels stand
KERB = 530

TRUCK_W, TRUCK_H = 300, 150
RED_TRUCK = (222, 40, 36, 255)


def draw_sky(c, w=1136, h=640):
    bands = [(120, 196, 246), (140, 206, 248), (160, 216, 250), (182, 226, 252), (204, 236, 253), (222, 243, 254)]
    step = h / len(bands)
    for i, col in enumerate(bands):
        c.rect(0, i * step, w, h if i == len(bands) - 1 else (i + 1) * step + 1, fill=col)


def draw_small_house(c, x, w, h, wall, roof):
    y = KERB - h
    c.rect(x, y, x + w, KERB, fill=wall, outline=INK, width=3)
    c.poly([(x - 10, y), (x + w / 2, y - h * 0.5), (x + w + 10, y)], fill=roof, outline=INK, width=3)
    for wx in (0.18, 0.62):
        c.rect(x + w * wx, y + h * 0.22, x + w * (wx + 0.2), y + h * 0.48, fill=GLASS, outline=INK, width=2)
    c.rect(x + w * 0.4, y + h * 0.6, x + w * 0.6, KERB, fill=BROWN, outline=INK, width=2)


def draw_round_tree(c, x, h, r):
    c.rect(x - 7, KERB - h, x + 7, KERB, fill=BROWN, outline=INK, width=2)
    art.blob(c, [(x - r * 0.5, KERB - h, r * 0.7), (x + r * 0.5, KERB - h, r * 0.7), (x, KERB - h - r * 0.5, r * 0.8)],
             GREEN, GREEN_DARK, 3)


def draw_lamp(c, x):
    c.line([(x, KERB), (x, KERB - 150)], GREY_DARK, 6, round_caps=False)
    c.line([(x, KERB - 150), (x + 22, KERB - 162)], GREY_DARK, 5)
    c.ellipse(x + 26, KERB - 158, 12, 6, fill=(255, 244, 170), outline=INK, width=2)


def draw_sign_flame(c, cx, cy):
    """The station's sign: a flame in place of a word, so every child reads it."""
    outer = [(cx, cy - 17), (cx + 9, cy - 4), (cx + 13, cy + 7), (cx + 7, cy + 16), (cx - 7, cy + 16),
             (cx - 13, cy + 7), (cx - 10, cy - 5), (cx - 4, cy + 1)]
    c.poly(outer, fill=(255, 120, 30), outline=RED_DARK, width=2)
    c.poly([(cx + 1, cy - 3), (cx + 6, cy + 7), (cx + 3, cy + 14), (cx - 4, cy + 14), (cx - 6, cy + 7)],
           fill=(255, 214, 60))


def draw_fire_station(c, x):
    """The truck's garage at the left end of the town: red bricks, a big door, a siren."""
    w, h = 250, 230
    y = KERB - h
    c.rect(x, y, x + w, KERB, fill=(200, 84, 60), outline=INK, width=4)
    for r in range(11):
        for i in range(7):
            bx = x + 4 + i * 36 + (18 if r % 2 else 0)
            if bx + 30 < x + w:
                c.rect(bx, y + 8 + r * 20, bx + 30, y + 22 + r * 20, fill=(214, 100, 74))
    c.rect(x - 8, y - 18, x + w + 8, y + 4, fill=RED_DARK, outline=INK, width=3)
    c.rect(x + 40, y + 20, x + w - 40, y + 62, fill=WHITE, outline=INK, width=3, radius=6)
    draw_sign_flame(c, x + w / 2, y + 41)
    c.rect(x + 30, y + 80, x + w - 30, KERB, fill=GREY_LIGHT, outline=INK, width=4)
    for i in range(6):
        c.line([(x + 34, y + 100 + i * 24), (x + w - 34, y + 100 + i * 24)], GREY, 3, round_caps=False)
    c.circle(x + w - 20, y - 30, 12, fill=BLUE, outline=INK, width=2)


def draw_town(c):
    """The scrolling town: transparent sky, hills, houses, the fire station, pavement and road."""
    w, h = TOWN_W, TOWN_H
    hills = [(x, 470 + 30 * math.sin(x / 260.0), 150 + 30 * math.cos(x / 170.0)) for x in range(0, w + 200, 180)]
    art.blob(c, hills, (150, 212, 120), (120, 184, 98), 3)
    c.rect(0, 470, w, KERB, fill=(150, 212, 120))
    houses = [(380, 110, 120, (250, 230, 190), RED_DARK), (900, 130, 140, (200, 220, 250), BLUE_DARK),
              (1130, 100, 110, (255, 214, 160), (150, 70, 40)), (1380, 120, 100, (220, 240, 200), GREEN_DARK),
              (2050, 140, 130, (250, 230, 190), (120, 60, 130)), (2300, 110, 100, (200, 220, 250), RED_DARK),
              (2520, 90, 90, (255, 214, 160), BLUE_DARK)]
    for x, hw, hh, wall, roof in houses:
        draw_small_house(c, x, hw, hh, wall, roof)
    for x, th, r in ((300, 90, 40), (860, 80, 36), (1290, 100, 44), (1640, 86, 40), (2000, 96, 42),
                     (2460, 84, 38), (3120, 90, 40)):
        draw_round_tree(c, x, th, r)
    draw_fire_station(c, 20)
    for x in range(150, w, 400):
        draw_lamp(c, x)
    c.rect(0, KERB, w, ROAD_TOP, fill=(206, 206, 214))
    for x in range(0, w, 60):
        c.line([(x, KERB), (x, ROAD_TOP)], (176, 176, 186), 2, round_caps=False)
    c.rect(0, ROAD_TOP - 4, w, ROAD_TOP + 4, fill=GREY_DARK)
    c.rect(0, ROAD_TOP + 4, w, h, fill=(104, 106, 118))
    for x in range(20, w, 120):
        c.rect(x, 596, x + 64, 604, fill=WHITE)


def draw_skyscraper(c, w=220, h=430):
    c.rect(10, 20, w - 10, h, fill=(150, 176, 206), outline=INK, width=4)
    c.rect(4, 10, w - 4, 30, fill=(110, 134, 170), outline=INK, width=4, radius=4)
    c.line([(w / 2, 10), (w / 2, 0)], GREY_DARK, 4)
    for row in range(9):
        for col in range(4):
            x = 26 + col * 46
            y = 46 + row * 40
            c.rect(x, y, x + 30, y + 26, fill=GLASS, outline=BLUE_DARK, width=2, radius=2)
    c.rect(w / 2 - 26, h - 56, w / 2 + 26, h, fill=(90, 110, 140), outline=INK, width=3)
    c.line([(w / 2, h - 56), (w / 2, h)], INK, 2)
    # Soot above the two windows that burn.
    for x, y in ((80, 310), (150, 220)):
        c.ellipse(x, y - 30, 26, 34, fill=rgba((60, 56, 60), 60))


def draw_crashed_car(c, w=240, h=120):
    """A blue car that has hit a lamp post: crumpled bonnet, one wheel off."""
    c.line([(196, 118), (230, 10)], GREY_DARK, 8)
    c.ellipse(232, 10, 12, 7, fill=(255, 244, 170), outline=INK, width=2)
    with c.at(0, 0):
        c.poly([(14, 88), (20, 60), (60, 54), (84, 24), (150, 22), (176, 50), (200, 56), (214, 72), (206, 96),
                (14, 98)], fill=BLUE, outline=INK, width=4)
        c.poly([(92, 32), (146, 30), (166, 54), (86, 56)], fill=GLASS, outline=INK, width=3)
        c.line([(124, 31), (124, 55)], INK, 3)
        c.poly([(176, 52), (190, 40), (204, 58), (196, 62)], fill=shade(BLUE, 0.8), outline=INK, width=3)
        c.line([(160, 66), (176, 76), (168, 88)], BLUE_DARK, 3)
        for x, y in ((54, 98), (170, 100)):
            c.circle(x, y, 19, fill=BLACK)
            c.circle(x, y, 8, fill=GREY_LIGHT)
        c.circle(20, 70, 6, fill=(255, 240, 190), outline=INK, width=2)
    c.poly([(0, 118), (14, 92), (28, 118)], fill=ORANGE, outline=INK, width=3)
    c.poly([(9, 112), (14, 102), (19, 112)], fill=WHITE)


def draw_park(c, w=360, h=280):
    c.rect(0, h - 26, w, h, fill=(120, 190, 90))
    for x in range(6, w, 22):
        c.rect(x, h - 60, x + 8, h - 20, fill=WHITE, outline=GREY_DARK, width=2, radius=3)
    c.rect(0, h - 50, w, h - 44, fill=WHITE)
    for x, top, r in ((110, 100, 70), (220, 70, 74)):
        c.rect(x - 12, top + r, x + 12, h - 18, fill=BROWN, outline=INK, width=3)
        art.blob(c, [(x - r * 0.55, top + r * 0.5, r * 0.6), (x + r * 0.55, top + r * 0.5, r * 0.6),
                     (x, top, r * 0.7), (x, top + r * 0.65, r * 0.6)], GREEN_DARK, (30, 90, 36), 3)
    c.rect(280, h - 56, 350, h - 44, fill=BROWN, outline=INK, width=2, radius=3)
    c.rect(280, h - 72, 350, h - 62, fill=BROWN, outline=INK, width=2, radius=3)
    for x in (288, 342):
        c.line([(x, h - 44), (x, h - 24)], GREY_DARK, 4)
    for x, col in ((30, RED), (52, YELLOW), (320, (255, 120, 180))):
        c.circle(x, h - 30, 7, fill=col, outline=INK, width=1)


def draw_truck_body(c, w=TRUCK_W, h=TRUCK_H):
    """The fire truck facing right, without its wheels; the wheel arches are at x 60 and 235."""
    c.rect(6, 44, 208, 128, fill=RED_TRUCK, outline=INK, width=4, radius=10)
    c.rect(196, 16, 294, 128, fill=RED_TRUCK, outline=INK, width=4, radius=14)
    c.rect(214, 28, 282, 70, fill=GLASS, outline=INK, width=3, radius=6)
    c.poly([(222, 34), (234, 34), (222, 58)], fill=rgba(WHITE, 160))
    c.rect(6, 92, 294, 104, fill=WHITE)
    c.rect(24, 56, 96, 86, fill=shade(RED_TRUCK, 0.8), outline=INK, width=3, radius=4)
    c.rect(110, 56, 182, 86, fill=shade(RED_TRUCK, 0.8), outline=INK, width=3, radius=4)
    c.circle(60, 71, 11, fill=YELLOW, outline=INK, width=2)
    c.circle(146, 71, 9, fill=GREY_LIGHT, outline=INK, width=2)
    c.circle(146, 71, 4, fill=GREY_DARK)
    # The ladder along the roof.
    c.rect(14, 30, 186, 40, fill=GREY_LIGHT, outline=INK, width=3, radius=3)
    for i in range(9):
        c.line([(24 + i * 20, 30), (24 + i * 20, 40)], INK, 2, round_caps=False)
    # The water cannon, pointing up towards the right.
    c.rect(126, 22, 150, 32, fill=GREY, outline=INK, width=2, radius=3)
    c.line([(138, 26), (150, 6)], GREY_DARK, 9)
    c.line([(138, 26), (150, 6)], GREY_LIGHT, 4)
    # Bases of the two roof lights.
    for x in (225, 265):
        c.rect(x - 12, 8, x + 12, 16, fill=GREY_DARK, outline=INK, width=2, radius=2)
    c.ellipse(290, 96, 6, 8, fill=(255, 250, 200), outline=INK, width=2)
    c.rect(2, 116, 40, 128, fill=GREY_LIGHT, outline=INK, width=3, radius=5)
    c.rect(262, 116, 298, 128, fill=GREY_LIGHT, outline=INK, width=3, radius=5)
    for x in (60, 235):
        c.circle(x, 128, 36, fill=INK)
        c.circle(x, 128, 32, fill=(60, 56, 70))


def draw_beacon(c, colour, w=34, h=26):
    for i in range(5):
        f = 1 - i / 6
        c.ellipse(w / 2, h / 2, w / 2 * f, h / 2 * f, fill=rgba(colour, 40 + 20 * i))
    c.ellipse(w / 2, h * 0.62, w * 0.3, h * 0.34, fill=colour, outline=INK, width=2)
    c.ellipse(w * 0.42, h * 0.5, w * 0.08, h * 0.1, fill=rgba(WHITE, 220))


def tongue(size=48):
    """A flame tongue: a soft white teardrop pointing up, tinted by the flame's colours."""
    c = art.Canvas(size, size)
    m = size / 2
    for i in range(8):
        f = 1 - i / 10
        r = m * 0.62 * f
        tip = m - m * 0.95 * f
        c.poly([(m - r, m + r * 0.2), (m, tip), (m + r, m + r * 0.2)], fill=rgba(WHITE, 18 + i * 12))
        c.circle(m, m + r * 0.35, r, fill=rgba(WHITE, 18 + i * 12))
    return c


def puff(size=64):
    c = art.Canvas(size, size)
    m = size / 2
    for dx, dy, r in ((-0.22, 0.06, 0.26), (0.2, 0.08, 0.24), (0, -0.14, 0.3), (0, 0.12, 0.28)):
        for i in range(6):
            f = 1 - i / 6
            c.circle(m + dx * size, m + dy * size, r * size * f, fill=rgba(WHITE, 22 + i * 6))
    return c


def drop(size=20):
    c = art.Canvas(size, size)
    m = size / 2
    c.circle(m, m, m * 0.9, fill=rgba(WHITE, 120))
    c.circle(m, m, m * 0.6, fill=rgba(WHITE, 230))
    return c


def pictures(add):
    f = "FireScene/"
    one = art.one
    add(f + "sky.png", one(draw_sky, 1136, 640), "sky gradient, stretched over the screen", "Sky")
    add(f + "town_bg.png", one(draw_town, TOWN_W, TOWN_H),
        "the town: hills, houses, fire station, pavement, road (sky transparent)", "World/FireSceneBg")
    add(f + "skyscraper.png", one(draw_skyscraper, 220, 430), "tall office building with soot over two windows",
        "Skyscraper/Building")
    add(f + "crashed_car.png", one(draw_crashed_car, 240, 120), "blue car crashed into a lamp post, warning triangle",
        "CrushCar/Car")
    add(f + "park.png", one(draw_park, 360, 280), "park: two trees, fence, bench, flowers", "Park/Trees")
    add(f + "fire_truck.png", one(draw_truck_body, TRUCK_W, TRUCK_H),
        "fire truck facing right: ladder, water cannon, cab", "FireTruck/Body")
    add(f + "truck_driver.png", one(art.draw_driver, 36, 34, "helmet"), "firefighter in a red helmet",
        "FireTruck/Body/Driver")
    add(f + "truck_wheel.png", one(art.draw_taxi_wheel, 64, 64), "wheel with five spokes", "wheel_1, wheel_2")
    add(f + "beacon_blue.png", one(draw_beacon, 34, 26, BLUE), "lit blue roof light", "taxi_light")
    add(f + "beacon_red.png", one(draw_beacon, 34, 26, RED), "lit red roof light", "taxi_light_0")
    add(f + "flame_particle.png", tongue, "soft white flame tongue, texture of flame.plist", "(particle texture)")
    add(f + "smoke_particle.png", puff, "soft white puff, texture of smoke.plist", "(particle texture)")
    add(f + "water_drop.png", drop, "white drop, texture of water.plist", "(particle texture)")
