"""Pictures of the ice-cream level: the van on its street, and the counter where the
child fills, decorates and eats three scoops."""

import math

import make_art as art
from make_art import Canvas, blob, one, rgba, shade, INK, WHITE, YELLOW, ORANGE, RED, RED_DARK, GREEN, GREEN_DARK
from make_art import BLUE, SKY, GLASS, GREY, GREY_DARK, GREY_LIGHT, PINK, BROWN, BLACK

VAN_PINK = (255, 206, 226)
STRAWBERRY = (255, 140, 180)
VANILLA = (255, 240, 196)
CHOCOLATE = (150, 92, 56)
WAFER = (232, 176, 96)
WAFER_DARK = (170, 112, 54)

# Scoop pictures: 120 x 100, the ice's own box (anchor and position (0, 0) in the scene file).
SCOOP_W, SCOOP_H = 120, 100
FLAVOURS = [("strawberry", STRAWBERRY), ("vanilla", VANILLA), ("chocolate", CHOCOLATE)]


def scoop_shape(c, col, outline_width=3):
    edge = shade(col, 0.72)
    blob(c, [(30, 62, 28), (60, 46, 40), (90, 62, 28), (60, 72, 26)], col, edge, outline_width)
    # A wavy rim where the scoop meets the cone.
    for i in range(6):
        c.circle(12 + i * 19.2, 84, 11, fill=edge)
    for i in range(6):
        c.circle(12 + i * 19.2, 82, 9, fill=col)
    c.ellipse(42, 30, 16, 8, fill=rgba(WHITE, 110))


def draw_scoop(c, col):
    scoop_shape(c, col)


def draw_flakes(c):
    # Sprinkles over the whole scoop: laid on at the ice's origin, under the other toppings.
    colours = [RED, YELLOW, BLUE, GREEN, ORANGE, WHITE, (180, 90, 220)]
    k = 0
    for row in range(5):
        for col in range(7):
            x = 12 + col * 16 + (row % 2) * 8
            y = 18 + row * 14
            if (x - 60) ** 2 / 56.0 ** 2 + (y - 56) ** 2 / 44.0 ** 2 > 1:
                continue
            a = math.radians((k * 47) % 180)
            dx, dy = 5 * math.cos(a), 5 * math.sin(a)
            c.line([(x - dx, y - dy), (x + dx, y + dy)], colours[k % len(colours)], 4)
            k += 1


def draw_cone(c, w=90, h=140):
    c.poly([(2, 0), (w - 2, 0), (w / 2, h - 2)], fill=WAFER, outline=WAFER_DARK, width=3)
    for i in range(5):
        c.line([(6 + i * 20, 2), (w / 2 + (i - 2) * 4, h - 20)], WAFER_DARK, 2)
    for i in range(4):
        y = 20 + i * 26
        half = (w / 2 - 2) * (1 - y / h)
        c.line([(w / 2 - half + 3, y), (w / 2 + half - 3, y)], WAFER_DARK, 2)
    c.rect(0, 0, w, 12, fill=shade(WAFER, 1.08), outline=WAFER_DARK, width=2, radius=5)


def draw_cream_button(c, col, enabled=True, w=110, h=100):
    body = (250, 250, 255) if enabled else GREY_LIGHT
    tint = col if enabled else shade(GREY, 1.1)
    c.rect(6, 4, w - 6, 62, fill=body, outline=INK, width=4, radius=18)
    c.circle(w / 2, 33, 20, fill=tint, outline=INK, width=3)
    c.ellipse(w / 2 - 6, 26, 7, 4, fill=rgba(WHITE, 150))
    # The nozzle the cream comes out of.
    c.poly([(w / 2 - 18, 60), (w / 2 + 18, 60), (w / 2 + 10, 88), (w / 2 - 10, 88)], fill=GREY_LIGHT if enabled else
           GREY, outline=INK, width=3)
    for i in range(3):
        c.line([(w / 2 - 8 + i * 8, 64), (w / 2 - 5 + i * 5, 86)], GREY_DARK, 2)
    if enabled:
        c.circle(w / 2, 96, 4, fill=tint)


def draw_cherry(c):
    c.line([(30, 30), (40, 4)], GREEN_DARK, 4)
    c.ellipse(46, 8, 10, 5, fill=GREEN, outline=GREEN_DARK, width=2)
    c.circle(30, 42, 18, fill=RED, outline=RED_DARK, width=3)
    c.circle(24, 36, 5, fill=rgba(WHITE, 170))


def draw_strawberry(c):
    c.poly([(6, 20), (54, 20), (48, 44), (30, 68), (12, 44)], fill=RED, outline=RED_DARK, width=3)
    for x, y in ((18, 30), (30, 28), (42, 30), (24, 42), (36, 42), (30, 54)):
        c.ellipse(x, y, 2, 3, fill=YELLOW)
    for i in range(5):
        a = math.radians(200 + i * 35)
        c.poly([(30, 18), (30 + 16 * math.cos(a), 18 + 10 * math.sin(a) - 4), (30 + 6 * math.cos(a + 0.4), 14)],
               fill=GREEN, outline=GREEN_DARK, width=2)


def draw_choco_stick(c):
    c.rect(10, 6, 30, 114, fill=WAFER, outline=WAFER_DARK, width=3, radius=8)
    c.rect(10, 6, 30, 70, fill=CHOCOLATE, outline=shade(CHOCOLATE, 0.6), width=3, radius=8)
    for y in (20, 36, 52):
        c.line([(13, y), (27, y + 8)], shade(CHOCOLATE, 1.3), 2)


def draw_mint(c):
    for ang, dx in ((-30, -12), (30, 12)):
        with c.at(30 + dx, 34):
            pts = []
            for i in range(13):
                t = i / 12.0
                pts.append((math.sin(math.radians(ang)) * 24 * t + 9 * math.sin(t * math.pi) * (1 if dx > 0 else -1),
                            -24 * t + 12))
            pts += [(p[0] + (-5 if dx > 0 else 5) * math.sin(i / 12.0 * math.pi), p[1]) for i, p in
                    enumerate(reversed(pts))]
            c.poly(pts, fill=GREEN, outline=GREEN_DARK, width=2)
    c.circle(30, 46, 8, fill=RED, outline=RED_DARK, width=2)


def draw_candy(c):
    c.poly([(2, 14), (16, 24), (2, 34)], fill=PINK, outline=INK, width=2)
    c.poly([(66, 14), (52, 24), (66, 34)], fill=PINK, outline=INK, width=2)
    c.ellipse(34, 24, 20, 16, fill=YELLOW, outline=INK, width=3)
    c.line([(24, 12), (30, 36)], ORANGE, 4)
    c.line([(36, 10), (42, 36)], ORANGE, 4)


def draw_wafer_roll(c):
    c.rect(4, 16, 96, 40, fill=WAFER, outline=WAFER_DARK, width=3, radius=12)
    for x in range(18, 90, 14):
        c.line([(x, 18), (x - 8, 38)], WAFER_DARK, 2)
    c.ellipse(94, 28, 6, 12, fill=shade(WAFER, 0.8), outline=WAFER_DARK, width=2)


def draw_bite_mask(c, s=64):
    # A bite: a disc with a scalloped rim, solid so every pixel clears the ice.
    m = s / 2
    c.circle(m, m, m * 0.78, fill=BLACK)
    for i in range(10):
        a = math.radians(i * 36)
        c.circle(m + m * 0.7 * math.cos(a), m + m * 0.7 * math.sin(a), m * 0.28, fill=BLACK)


def draw_spoon(c, w=64, h=230):
    m = w / 2
    c.ellipse(m, 40, 28, 38, fill=GREY_LIGHT, outline=GREY_DARK, width=4)
    c.ellipse(m, 42, 18, 26, fill=(236, 240, 248))
    c.rect(m - 8, 74, m + 8, h - 6, fill=PINK, outline=INK, width=3, radius=8)
    c.ellipse(m - 8, 26, 6, 10, fill=rgba(WHITE, 200))


def draw_in_spoon(c):
    blob(c, [(14, 18, 12), (26, 14, 14), (36, 19, 11)], STRAWBERRY, shade(STRAWBERRY, 0.72), 2)


def draw_napkin(c, w=180, h=600):
    c.rect(4, 4, w - 4, h - 4, fill=WHITE, outline=(220, 110, 130), width=4, radius=14)
    for i in range(0, h, 40):
        c.rect(10, i + 8, w - 10, i + 28, fill=rgba((255, 150, 170), 110))
    for j in range(10, w - 10, 40):
        c.rect(j, 10, j + 20, h - 10, fill=rgba((255, 150, 170), 90))


def draw_panel_bg(c, w=170, h=600):
    c.rect(2, 2, w - 2, h - 2, fill=rgba((255, 250, 236), 235), outline=(230, 170, 110), width=5, radius=24)


def draw_eat_button(c, s=120):
    art.draw_round_button(c, s, GREEN, lambda cc: None)
    with c.at(s / 2 - 14, s * 0.16, 0.46):
        draw_spoon(c, 64, 150)
    c.arc(s / 2 + 20, s * 0.52, 16, 20, 160, WHITE, 5)


def draw_counter_bg(c, w=1136, h=640):
    c.rect(0, 0, w, h, fill=(255, 232, 240))
    for x in range(0, w, 80):
        c.rect(x, 0, x + 40, h - 170, fill=(255, 220, 232))
    # Awning scallops along the top.
    c.rect(0, 0, w, 30, fill=PINK)
    for i in range(0, w + 40, 56):
        c.circle(i + 28, 30, 28, fill=PINK if (i // 56) % 2 else WHITE)
    # The counter the cones stand in.
    c.rect(0, h - 170, w, h - 150, fill=(200, 140, 90), outline=INK, width=3)
    c.rect(0, h - 150, w, h, fill=(236, 186, 130))
    for x in range(30, w, 120):
        c.rect(x, h - 130, x + 80, h - 30, fill=rgba(WHITE, 60), radius=12)


def draw_street_bg(c, w=1136, h=640):
    horizon = 420
    art.draw_sky(c, w, h, horizon)
    blob(c, [(60, horizon, 70), (200, horizon - 10, 60), (980, horizon - 6, 80), (1100, horizon, 60)],
         (120, 190, 110), (96, 160, 90), 2)
    for i, (x, col) in enumerate(((90, (255, 200, 150)), (330, (180, 210, 255)), (600, (255, 236, 150)),
                                  (860, (200, 240, 190)))):
        top = 230 + (i % 2) * 30
        c.rect(x, top, x + 190, horizon + 10, fill=col, outline=GREY_DARK, width=4, radius=6)
        c.poly([(x - 14, top + 4), (x + 95, top - 70), (x + 204, top + 4)], fill=RED, outline=RED_DARK, width=4)
        for j in range(2):
            c.rect(x + 26 + j * 90, top + 40, x + 74 + j * 90, top + 90, fill=GLASS, outline=GREY_DARK, width=3)
    c.rect(0, horizon, w, horizon + 50, fill=GREY_LIGHT)
    for i in range(0, w, 60):
        c.line([(i, horizon), (i, horizon + 50)], GREY, 2)
    c.rect(0, horizon + 50, w, horizon + 58, fill=GREY)
    c.rect(0, horizon + 58, w, h, fill=(110, 112, 124))
    for i in range(12):
        x = 20 + i * 100
        c.rect(x, h - 70, x + 56, h - 62, fill=WHITE)


# The van frame: 460 x 260 pixels, facing left, ground at the bottom; the scene file's
# "IcecreamCar" children sit on the parts drawn here.
VAN_W, VAN_H = 460, 260


def draw_van_body(c):
    with c.at(0, 30):
        draw_van_parts(c)


def draw_van_parts(c):
    c.rect(10, 50, 450, 200, fill=VAN_PINK, outline=INK, width=5, radius=24)
    # Cab with its windscreen at the front (left).
    c.rect(10, 70, 110, 130, fill=GLASS, outline=INK, width=4, radius=12)
    c.rect(10, 170, 450, 186, fill=PINK)
    # The serving window: a counter with three tubs, closed by the shutter at first.
    c.rect(150, 66, 400, 160, fill=(255, 250, 240), outline=INK, width=4, radius=6)
    for i, col in enumerate((STRAWBERRY, VANILLA, CHOCOLATE)):
        x = 180 + i * 75
        c.rect(x, 120, x + 56, 150, fill=GREY_LIGHT, outline=INK, width=3, radius=4)
        blob(c, [(x + 16, 120, 14), (x + 40, 120, 14), (x + 28, 112, 16)], col, shade(col, 0.72), 2)
    c.rect(146, 154, 404, 166, fill=(200, 140, 90), outline=INK, width=3, radius=4)
    # A big cone on the roof.
    with c.at(241, 4, 0.34):
        art.draw_icecream_cone(c, [STRAWBERRY])
    c.rect(200, 36, 310, 52, fill=WHITE, outline=INK, width=3, radius=6)
    # Headlight and tail light housings.
    c.rect(12, 150, 30, 166, fill=GREY_LIGHT, outline=INK, width=2, radius=4)
    c.rect(436, 140, 450, 160, fill=RED_DARK, outline=INK, width=2, radius=4)
    # Wheel arches.
    for x in (100, 360):
        c.circle(x, 200, 40, fill=GREY_DARK)


def draw_van_wheel(c, s=72):
    m = s / 2
    c.circle(m, m, m - 2, fill=BLACK)
    c.circle(m, m, m * 0.5, fill=GREY_LIGHT, outline=GREY_DARK, width=3)
    for i in range(5):
        a = math.radians(i * 72)
        c.line([(m, m), (m + m * 0.45 * math.cos(a), m + m * 0.45 * math.sin(a))], GREY_DARK, 4)
    c.circle(m, m, 6, fill=PINK)


def draw_shutter(c, w=250, h=94):
    c.rect(0, 0, w, h, fill=(250, 210, 110), outline=INK, width=4, radius=4)
    for y in range(10, h, 14):
        c.line([(6, y), (w - 6, y)], (200, 150, 60), 3)
    c.rect(w / 2 - 20, h - 16, w / 2 + 20, h - 6, fill=GREY_DARK, radius=3)


def pictures(add):
    s = "IcecreamScene/"
    add(s + "street_bg.png", one(draw_street_bg, 1136, 640), "street with houses and a pavement", "Background")
    add(s + "van_body.png", one(draw_van_body, VAN_W, VAN_H), "pink ice-cream van, serving window, cone on the roof",
        "IcecreamCar (body)")
    add(s + "van_driver.png", one(art.draw_driver, 36, 34, "paper"), "the ice-cream seller in a paper hat",
        "IcecreamCar/IcecreamCar/Driver")
    add(s + "van_wheel.png", one(draw_van_wheel, 72, 72), "van wheel", "IcecreamCarWheel1, IcecreamCarWheel2")
    add(s + "van_shutter.png", one(draw_shutter, 250, 94), "roller shutter of the serving window", "Rollet")
    add(s + "van_sign_glow.png", one(art.draw_glow, 150, 150, 150, 150, (255, 240, 140)), "glow round the roof cone",
        "icecreamcarlight")
    add(s + "van_head_glow.png", one(art.draw_glow, 50, 40, 50, 40, (255, 250, 170)), "headlight glow",
        "icecreamcarlightsmall")
    add(s + "van_tail_glow.png", one(art.draw_glow, 40, 40, 40, 40, (255, 60, 60)), "tail light glow",
        "icecreamcarlightsmall2")

    e = "IcecreamCarScene/"
    add(e + "counter_bg.png", one(draw_counter_bg, 1136, 640), "inside the van: striped wall, awning, counter",
        "Background")
    for name, col in FLAVOURS:
        add(e + "cream_%s.png" % name, one(draw_cream_button, 110, 100, col), name + " cream tap", "btncream")
        add(e + "cream_%s_off.png" % name, one(draw_cream_button, 110, 100, col, False), name + " cream tap, used",
            "btncream (disabled)")
        add(e + "ice_%s.png" % name, one(draw_scoop, SCOOP_W, SCOOP_H, col), name + " scoop", "Ice")
    add(e + "cone.png", one(draw_cone, 90, 140), "wafer cone", "wafercone")
    add(e + "flakes.png", one(draw_flakes, SCOOP_W, SCOOP_H), "sprinkles the shape of a scoop", "topping flakes")
    add(e + "cherry.png", one(draw_cherry, 60, 64), "cherry", "topping")
    add(e + "strawberry.png", one(draw_strawberry, 60, 70), "strawberry", "topping")
    add(e + "choco_stick.png", one(draw_choco_stick, 40, 120), "chocolate wafer stick", "topping")
    add(e + "mint.png", one(draw_mint, 60, 60), "mint leaves and a berry", "topping")
    add(e + "candy.png", one(draw_candy, 68, 48), "wrapped sweet", "topping")
    add(e + "wafer_roll.png", one(draw_wafer_roll, 104, 56), "wafer roll", "topping")
    add(e + "panel_bg.png", one(draw_panel_bg, 170, 600), "topping panel background", "PanelBg")
    add(e + "napkin.png", one(draw_napkin, 180, 600), "checked napkin", "nep")
    add(e + "spoon.png", one(draw_spoon, 64, 230), "spoon, bowl at the top", "spoon")
    add(e + "in_spoon.png", one(draw_in_spoon, 50, 34), "a bite of ice cream", "IcecreamInspoon")
    add(e + "bite_mask.png", one(draw_bite_mask, 64, 64), "bite shape (stencil)", "mask")
    add(e + "btn_eat.png", one(draw_eat_button, 120, 120), "eat: green button with a spoon", "ButtonEatv")
