"""Pictures of the jam factory (JamScene/): the raccoon's factory with its tipper, pool,
platform, conveyor, autoclave, cupboard of jars, apples and the raccoon."""

import math

import make_art as art
from make_art import (BLUE, BLUE_DARK, BROWN, GLASS, GREEN, GREEN_DARK, GREY, GREY_DARK, GREY_LIGHT, INK, ORANGE,
                      RED, RED_DARK, SKY_LIGHT, WHITE, YELLOW, YELLOW_DARK, blob, draw_apple, one, rgba, shade)

WALL = (204, 234, 255, 255)
TILE = (255, 214, 120, 255)
WATER = (90, 180, 240, 255)
JAM = (200, 30, 60, 255)
FUR = (150, 150, 160, 255)
FUR_DARK = (80, 80, 92, 255)
METAL = (188, 200, 214, 255)
# Decoration beyond 853 points is drawn softer, part way to the wall, so it reads as the room
# and not as a thing to take.
SOFTEN = 0.45
TILE_ROW = [(255, 120, 120, 255), (255, 200, 70, 255), (120, 210, 140, 255), (110, 180, 250, 255)]


def soft(colour, into=WALL):
    """A colour part way to the wall's (alpha kept)."""
    return tuple(int(round(colour[i] + (into[i] - colour[i]) * SOFTEN)) for i in range(3)) + (colour[3] if len(colour) > 3 else 255,)


def factory_bg(c, w, h):
    """The wall the machines stand against, drawn 1480 points wide and not stretched: the
    machinery fills a 4:3 screen; a 16:9 one shows a window and crates of jam between 960 and
    1136, and a wider one a picture of the raccoon at work, a clock and a plant between 1136
    and 1422. What lies beyond 853 is drawn softer: it is the room, not something to take."""
    c.rect(0, 0, w, h, fill=WALL)
    for x in range(0, w, 48):
        c.rect(x, 0, x + 24, h - 260, fill=shade(WALL, 1.04))
    for x, y in ((60, 120), (990, 130)):
        c.rect(x, y, x + 120, y + 90, fill=art.SKY, outline=INK, width=4, radius=8)
        c.line([(x + 60, y), (x + 60, y + 90)], INK, 3)
        c.line([(x, y + 45), (x + 120, y + 45)], INK, 3)
        c.rect(x - 8, y + 86, x + 128, y + 98, fill=WHITE, outline=INK, width=3, radius=4)
    c.rect(0, h - 260, w, h, fill=TILE)
    for x in range(0, w, 60):
        c.line([(x, h - 260), (x, h)], shade(TILE, 0.92), 2, round_caps=False)
    # A row of bright tiles along the top of the lower wall.
    for i, x in enumerate(range(0, w, 40)):
        c.rect(x, h - 272, x + 40, h - 252, fill=TILE_ROW[i % len(TILE_ROW)])
    c.rect(0, h - 274, w, h - 270, fill=shade(TILE, 0.8))
    c.rect(0, h - 254, w, h - 250, fill=shade(TILE, 0.8))
    floor = h - 40
    jar_store(c, 972, floor)
    raccoon_picture(c, 1160, 120)
    wall_clock(c, 1360, 170)
    potted_plant(c, 1370, floor)


def jar_store(c, x, floor):
    """Crates of full jars on the floor, two then one, drawn soft: 160 points wide from x."""
    line = soft(INK)
    for row, count in enumerate((2, 1)):
        for i in range(count):
            cx = x + i * 80 + row * 40
            top = floor - 70 * (row + 1)
            c.rect(cx, top, cx + 76, top + 70, fill=soft((196, 140, 86, 255)), outline=line, width=2, radius=4)
            for j in range(3):
                with c.at(cx + 5 + j * 23, top + 8, 0.42):
                    draw_jar_small(c, soft(JAM), line)
            c.rect(cx, top + 38, cx + 76, top + 70, fill=soft((176, 122, 72, 255)), outline=line, width=2, radius=4)


def wall_clock(c, cx, cy):
    line = soft(INK)
    c.circle(cx, cy, 40, fill=soft(WHITE), outline=line, width=3)
    for i in range(12):
        a = math.radians(i * 30)
        c.circle(cx + 31 * math.cos(a), cy + 31 * math.sin(a), 3, fill=line)
    c.line([(cx, cy), (cx, cy - 25)], line, 4)
    c.line([(cx, cy), (cx + 18, cy + 6)], line, 4)
    c.circle(cx, cy, 4, fill=soft(RED))


def raccoon_picture(c, x, y):
    """A framed picture on the wall: the raccoon in a cook's hat stirring a pot of jam."""
    line = soft(INK)
    c.rect(x, y, x + 150, y + 130, fill=soft((255, 200, 90, 255)), outline=line, width=4, radius=6)
    c.rect(x + 10, y + 10, x + 140, y + 120, fill=soft((255, 248, 230, 255)), radius=4)
    # The pot, with jam.
    c.rect(x + 72, y + 80, x + 128, y + 114, fill=soft(GREY), outline=line, width=2, radius=6)
    c.ellipse(x + 100, y + 82, 28, 7, fill=soft(JAM), outline=line, width=2)
    # The raccoon, its spoon in the pot.
    c.circle(x + 52, y + 72, 26, fill=soft(FUR), outline=line, width=2)
    c.ellipse(x + 52, y + 70, 22, 9, fill=soft(FUR_DARK))
    for ex in (43, 61):
        c.circle(x + ex, y + 70, 5, fill=soft(WHITE))
        c.circle(x + ex, y + 70, 2, fill=line)
    c.arc(x + 52, y + 82, 8, 20, 160, line, 2)
    c.ellipse(x + 52, y + 112, 24, 12, fill=soft(FUR), outline=line, width=2)
    c.rect(x + 34, y + 30, x + 70, y + 50, fill=soft(WHITE), outline=line, width=2, radius=4)
    c.circle(x + 52, y + 28, 16, fill=soft(WHITE), outline=line, width=2)
    c.line([(x + 70, y + 96), (x + 98, y + 70)], soft(BROWN), 4)


def potted_plant(c, x, floor):
    line = soft(GREEN_DARK)
    for dx, dy, r in ((-22, -130, 26), (18, -140, 28), (0, -170, 26), (-6, -110, 22), (24, -110, 20)):
        c.circle(x + dx, floor + dy, r, fill=soft(GREEN), outline=line, width=2)
    c.line([(x, floor - 60), (x, floor - 150)], soft(BROWN), 6)
    c.poly([(x - 36, floor - 64), (x + 36, floor - 64), (x + 26, floor), (x - 26, floor)], fill=soft(ORANGE),
           outline=soft(INK), width=2)


def cupboard(c):
    c.rect(4, 10, 256, 196, fill=(190, 130, 80), outline=INK, width=4, radius=10)
    c.rect(14, 20, 246, 96, fill=(240, 210, 170), radius=6)
    c.rect(14, 108, 246, 186, fill=(240, 210, 170), radius=6)
    for y in (96, 186):
        c.rect(8, y - 4, 252, y + 6, fill=(150, 96, 52), outline=INK, width=2, radius=3)


def cupboard_label(c):
    """The cupboard's sign: a row of jars, empty and full, in place of a word."""
    c.rect(2, 2, 158, 34, fill=YELLOW, outline=INK, width=3, radius=10)
    for i in range(5):
        with c.at(16 + i * 27, 4, 0.47):
            draw_jar_small(c, JAM if i % 2 else (255, 255, 255, 0))


def draw_jar_small(c, jam, line=INK):
    """A jar in a 46 x 60 box."""
    c.rect(8, 2, 38, 12, fill=RED if line == INK else soft(RED), outline=line, width=2, radius=3)
    c.rect(3, 10, 43, 58, fill=rgba(GLASS, 170), outline=line, width=3, radius=9)
    if rgba(jam)[3]:
        c.rect(7, 20, 39, 54, fill=jam, radius=6)
        c.rect(11, 28, 35, 44, fill=(255, 250, 230), outline=line, width=1, radius=3)
        draw_apple(c, 23, 37, 5)
    c.rect(8, 16, 12, 50, fill=rgba(WHITE, 140), radius=2)


def pool(c):
    c.rect(0, 0, 240, 180, fill=GREY_LIGHT, outline=INK, width=4, radius=8)
    c.rect(8, 40, 232, 176, fill=WATER, radius=6)
    for x in range(20, 230, 40):
        c.ellipse(x, 44, 16, 5, fill=rgba(WHITE, 160))


def pool_mask(c):
    c.rect(0, 0, 240, 134, fill=BLUE, outline=INK, width=4, radius=8)
    c.rect(0, 0, 240, 20, fill=shade(BLUE, 1.3), outline=INK, width=3, radius=6)
    for x in range(30, 230, 60):
        c.circle(x, 80, 10, fill=shade(BLUE, 1.2), outline=BLUE_DARK, width=2)
    for x, y in ((20, 40), (120, 50), (200, 36)):
        c.circle(x, y, 4, fill=rgba(WHITE, 200))


def tipper_body(c):
    # Facing left: cab at the left, the bed's frame at the right.
    c.rect(4, 60, 276, 100, fill=GREY_DARK, outline=INK, width=3, radius=6)
    c.rect(6, 8, 96, 96, fill=ORANGE, outline=INK, width=4, radius=14)
    c.rect(16, 18, 66, 52, fill=SKY_LIGHT, outline=INK, width=3, radius=6)
    c.rect(0, 80, 14, 96, fill=YELLOW, outline=INK, width=2, radius=3)
    c.rect(100, 70, 276, 90, fill=shade(ORANGE, 0.8), outline=INK, width=3)


def tipper_ladle(c):
    c.poly([(4, 6), (146, 6), (138, 96), (12, 96)], fill=YELLOW, outline=INK, width=4)
    for x in (40, 75, 110):
        c.line([(x, 14), (x, 88)], YELLOW_DARK, 4)
    for x, y in ((30, 8), (66, 2), (100, 8), (128, 4)):
        draw_apple(c, x, y + 6, 10, RED if x % 2 else GREEN)


def tipper_wheel(c):
    c.circle(28, 28, 26, fill=BLACK_SOFT, outline=INK, width=3)
    c.circle(28, 28, 12, fill=GREY_LIGHT, outline=INK, width=2)
    for dx, dy in ((0, -8), (8, 0), (0, 8), (-8, 0)):
        c.circle(28 + dx, 28 + dy, 2, fill=GREY_DARK)


BLACK_SOFT = (50, 50, 58, 255)


def platform(c):
    c.rect(0, 0, 220, 16, fill=GREY, outline=INK, width=3, radius=4)
    for x in range(10, 220, 20):
        c.circle(x, 8, 3, fill=GREY_LIGHT)
    c.rect(90, 16, 130, 200, fill=METAL, outline=INK, width=3)
    c.rect(98, 16, 106, 200, fill=rgba(WHITE, 120))


def floor_front(c, w, h):
    c.rect(0, 0, w, h, fill=(150, 110, 80))
    c.rect(0, 0, w, 8, fill=(120, 86, 60))
    for x in range(0, w, 48):
        c.line([(x, 8), (x + 20, h)], (135, 98, 70), 3, round_caps=False)


def belt(c, w):
    c.rect(0, 0, w, 44, fill=GREY_DARK, outline=INK, width=3, radius=10)
    c.rect(4, 2, w - 4, 14, fill=BLACK_SOFT, radius=5)
    for x in range(14, w - 6, 26):
        c.circle(x, 28, 8, fill=GREY, outline=INK, width=2)
    c.rect(8, 38, 14, 44, fill=INK)
    c.rect(w - 14, 38, w - 8, 44, fill=INK)


def belt_rollers(c, w):
    for x in range(10, w, 26):
        c.circle(x, 7, 6, fill=METAL, outline=INK, width=2)


def cord(c):
    c.line([(4, 40), (30, 30), (50, 70), (76, 104)], BLACK_SOFT, 6)
    c.rect(66, 96, 80, 110, fill=YELLOW, outline=INK, width=2)


def autoclave(c):
    # 230 x 340 with the housing in the bottom 300; funnels and chimney on top.
    top = 40
    c.rect(88, 0, 142, 60, fill=GREY, outline=INK, width=4, radius=4)
    for x in (45, 185):
        c.poly([(x - 40, 8), (x + 40, 8), (x + 18, top + 10), (x - 18, top + 10)], fill=METAL, outline=INK, width=4)
    c.rect(2, top, 228, 340, fill=(104, 206, 128), outline=INK, width=4, radius=18)
    c.rect(14, top + 14, 216, top + 78, fill=shade(GREEN, 0.8), outline=INK, width=3, radius=10)
    # Its face: the two lamps of the panel are its eyes, a smile under them, rosy cheeks
    # beside the round window.
    c.arc(115, top + 40, 22, 30, 150, INK, 5)
    for x in (28, 202):
        c.circle(x, 340 - 150, 15, fill=(255, 150, 160, 200))
    c.circle(115, 340 - 165, 62, fill=GREY_LIGHT, outline=INK, width=4)
    c.rect(30, 340 - 112 + 10, 200, 340 - 10, fill=shade(GREEN, 0.7), radius=10)


def autoclave_drum(c):
    c.circle(55, 55, 52, fill=rgba(GLASS, 230), outline=INK, width=4)
    blob(c, [(40, 60, 16), (64, 50, 18), (56, 74, 14)], JAM, RED_DARK, 2)
    c.ellipse(38, 34, 16, 8, fill=rgba(WHITE, 170))


def panel_icon(lit, what):
    def make():
        c = art.Canvas(56, 56)
        c.rect(2, 2, 54, 54, fill=YELLOW if lit else GREY, outline=INK, width=3, radius=12)
        if what == "apple":
            draw_apple(c, 28, 32, 14, RED if lit else GREY_DARK)
        else:
            with c.at(14, 10, 0.62):
                draw_jar_small(c, (0, 0, 0, 0) if not lit else JAM)
        return c

    return make


def flasher(lit):
    def make():
        c = art.Canvas(40, 40)
        if lit:
            c.circle(20, 18, 19, fill=rgba(YELLOW, 120))
        c.ellipse(20, 20, 13, 16, fill=RED if lit else (150, 90, 90), outline=INK, width=3)
        c.rect(4, 32, 36, 40, fill=GREY_DARK, outline=INK, width=2)
        return c

    return make


def start_button(colour, pressed=False):
    def make():
        c = art.Canvas(100, 100)
        c.circle(50, 53, 46, fill=shade(colour, 0.6))
        c.circle(50, 50 + (3 if pressed else 0), 44, fill=colour, outline=WHITE, width=5)
        c.poly([(40, 30), (70, 50), (40, 70)], fill=WHITE, outline=WHITE, width=3)
        return c

    return make


def help_sign(what):
    def make():
        c = art.Canvas(70, 100)
        if what == "apple":
            draw_apple(c, 35, 26, 18)
        else:
            with c.at(12, 0, 1.0):
                draw_jar_small(c, (0, 0, 0, 0))
        c.poly([(20, 62), (50, 62), (50, 78), (62, 78), (35, 98), (8, 78), (20, 78)], fill=YELLOW, outline=INK,
               width=3)
        return c

    return make


def smoke(c):
    blob(c, [(20, 32, 15), (38, 24, 18), (54, 32, 14)], rgba(WHITE, 230), rgba(GREY, 200), 2)


def raccoon(c):
    # Facing left; its paws are separate pictures.
    c.ellipse(100, 190, 66, 86, fill=FUR, outline=INK, width=4)
    c.ellipse(100, 206, 40, 56, fill=GREY_LIGHT)
    c.circle(100, 86, 58, fill=FUR, outline=INK, width=4)
    for x in (58, 142):
        c.poly([(x - 22, 52), (x, 14), (x + 22, 52)], fill=FUR, outline=INK, width=4)
    c.ellipse(100, 88, 50, 20, fill=FUR_DARK)
    for x in (78, 122):
        c.circle(x, 86, 12, fill=WHITE, outline=INK, width=2)
        c.circle(x - 2, 86, 6, fill=INK)
    c.ellipse(100, 118, 30, 20, fill=WHITE)
    c.circle(100, 108, 8, fill=INK)
    c.arc(100, 118, 12, 20, 160, INK, 3)
    for x in (70, 130):
        c.ellipse(x, 272, 24, 10, fill=FUR_DARK, outline=INK, width=3)


def raccoon_hand(c):
    c.rect(10, 4, 30, 70, fill=FUR, outline=INK, width=3, radius=10)
    c.circle(20, 70, 10, fill=FUR_DARK, outline=INK, width=3)


def raccoon_tail(c):
    c.ellipse(55, 25, 52, 20, fill=FUR, outline=INK, width=3)
    for x in (30, 60, 90):
        c.rect(x - 6, 7, x + 6, 43, fill=FUR_DARK)


def apple(c):
    draw_apple(c, 22, 24, 18)


def dirt(c):
    blob(c, [(10, 10, 7), (18, 12, 8), (25, 9, 5)], (120, 80, 40, 230), (90, 60, 30, 230), 1)


def bubble(c):
    c.circle(12, 12, 10, fill=rgba(WHITE, 90), outline=rgba(WHITE, 230), width=2)
    c.circle(8, 8, 3, fill=WHITE)


def pictures(add):
    j = "JamScene/"
    add(j + "bg.png", one(factory_bg, 1480, 640, 1480, 640),
        "sky-blue factory wall, bright tiles; beyond 853, drawn soft: crates of jam, the raccoon's picture, a clock, a plant", "BG")
    add(j + "cupboard.png", one(cupboard, 260, 200), "wooden cupboard with two shelves", "Cupboard")
    add(j + "cupboard_label.png", one(cupboard_label, 160, 36), "yellow sign with three jars", "Cupboard/Label")
    add(j + "jar_empty.png", one(draw_jar_small, 46, 60, (0, 0, 0, 0)), "empty glass jar with a red lid",
        "Cupboard/EmptyJar")
    add(j + "jar_jam.png", one(draw_jar_small, 46, 60, JAM), "jar of red jam with an apple label", "JarWithJam")
    add(j + "pool.png", one(pool, 240, 180), "inside of the washing pool, water", "Pool")
    add(j + "pool_mask.png", one(pool_mask, 240, 134), "front wall of the washing pool", "PoolMask")
    add(j + "tipper_body.png", one(tipper_body, 280, 130), "orange tipper truck facing left, no bed", "Tipper")
    add(j + "tipper_ladle.png", one(tipper_ladle, 150, 100), "yellow tipper bed full of apples", "TipperLadle")
    add(j + "tipper_wheel.png", one(tipper_wheel, 56, 56), "truck wheel", "Wheel_1, Wheel_2")
    add(j + "platform.png", one(platform, 220, 200), "lifting platform on a piston", "Platform")
    add(j + "floor.png", one(floor_front, 1136, 44, 1136, 44), "brown floor front", "FloorMask")
    add(j + "belt_left.png", one(belt, 300, 44, 300), "long conveyor belt", "Conveyor/BeltLeft")
    add(j + "belt_right.png", one(belt, 70, 44, 70), "short conveyor belt", "Conveyor/BeltRight")
    add(j + "belt_rollers.png", one(belt_rollers, 300, 14, 300), "conveyor rollers", "ConveyorTop")
    add(j + "cord.png", one(cord, 80, 110), "power cord and plug", "Cord")
    add(j + "autoclave.png", one(autoclave, 230, 340), "green jam machine with two funnels and a chimney, a smiling face round its lamps",
        "Autoclave/Machine")
    add(j + "autoclave_drum.png", one(autoclave_drum, 110, 110), "round window with jam inside", "Autoclave/Drum")
    add(j + "panel_apple.png", panel_icon(False, "apple"), "grey apple lamp", "AppleBtn")
    add(j + "panel_apple_on.png", panel_icon(True, "apple"), "lit apple lamp", "AppleBtn_active")
    add(j + "panel_jar.png", panel_icon(False, "jar"), "grey jar lamp", "JarBtn")
    add(j + "panel_jar_on.png", panel_icon(True, "jar"), "lit jar lamp", "JarBtn_active")
    add(j + "flasher.png", flasher(False), "red warning light, off", "Flasher")
    add(j + "flasher_on.png", flasher(True), "red warning light, on", "FlasherLighted")
    add(j + "start_btn.png", start_button(GREEN), "green start button", "StartBtn normal")
    add(j + "start_btn_down.png", start_button(GREEN_DARK, True), "green start button, pressed", "StartBtn pressed")
    add(j + "start_btn_off.png", start_button(GREY), "grey start button", "StartBtn disabled")
    add(j + "help_apple.png", help_sign("apple"), "apple over a down arrow", "AppleHelp")
    add(j + "help_jar.png", help_sign("jar"), "jar over a down arrow", "EmptyJarHelp")
    add(j + "smoke.png", one(smoke, 70, 50), "white puff of steam", "Smoke_1 .. Smoke_3")
    add(j + "raccoon.png", one(raccoon, 200, 290), "grey raccoon with a mask", "Raccoon/Figure")
    add(j + "raccoon_hand.png", one(raccoon_hand, 40, 82), "raccoon paw", "Hand_R, Hand_L")
    add(j + "raccoon_tail.png", one(raccoon_tail, 110, 50), "striped raccoon tail", "Tail")
    add(j + "apple.png", one(apple, 44, 44), "red apple", "Apple")
    add(j + "dirt.png", one(dirt, 34, 22), "brown smear of dirt", "Dirt")
    add(j + "bubble.png", one(bubble, 24, 24), "soap bubble, texture of Bubbles.plist", "(particle texture)")
