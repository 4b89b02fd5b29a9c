"""Pictures of a day's play time: the clock faces of the grown-up's choice (a face filled as far
as its minutes go round an hour), the settings button, the evening's moon and stars, and the
goodnight scene's dusk sky and the menu's land and road drawn without their sky."""

import math

import make_art as art
from make_art import INK, WHITE, YELLOW, YELLOW_DARK, ORANGE, BLUE, BLUE_DARK, GREY, GREY_DARK, PURPLE, rgba, shade

G = "Goodnight/"
M = "MenuScene/"
CHOICES = (0, 10, 15, 20, 30, 45, 60)


def draw_clock(c, cx, cy, r, minutes, fill=ORANGE):
    c.circle(cx, cy, r, fill=WHITE, outline=INK, width=max(2, r * 0.09))
    if minutes >= 60:
        c.circle(cx, cy, r * 0.86, fill=fill)
    elif minutes > 0:
        c.pie(cx, cy, r * 0.86, -90, -90 + 360 * minutes / 60, fill)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        c.line([(cx + r * 0.72 * math.cos(a), cy + r * 0.72 * math.sin(a)),
                (cx + r * 0.84 * math.cos(a), cy + r * 0.84 * math.sin(a))], INK, max(1.5, r * 0.05))
    a = math.radians(-90 + 360 * minutes / 60)
    c.line([(cx, cy), (cx + r * 0.66 * math.cos(a), cy + r * 0.66 * math.sin(a))], INK, max(2, r * 0.08))
    c.line([(cx, cy), (cx, cy - r * 0.45)], INK, max(2, r * 0.1))
    c.circle(cx, cy, r * 0.09, fill=INK)


def clock_choice(minutes):
    def make():
        s = 120
        c = art.Canvas(s, s)
        c.rect(4, 8, s - 4, s - 2, fill=shade(BLUE, 0.6), radius=26)
        c.rect(4, 4, s - 4, s - 8, fill=(236, 244, 255), outline=BLUE, width=4, radius=26)
        if minutes == 0:
            # Off: an empty face, crossed.
            draw_clock(c, s / 2, s / 2 - 2, 40, 0)
            c.line([(28, 28), (92, 88)], (232, 60, 52), 9)
        else:
            draw_clock(c, s / 2, s / 2 - 2, 40, minutes)
        return c

    return make


def selected_ring():
    s = 140
    c = art.Canvas(s, s)
    c.rect(3, 3, s - 3, s - 3, outline=YELLOW, width=9, radius=34)
    return c


def icon_clock(c):
    draw_clock(c, 45, 45, 26, 20, YELLOW)


def icon_moon(c):
    c.circle(45, 45, 26, fill=(255, 236, 150))
    c.circle(58, 36, 22, fill=PURPLE)
    for x, y, r in ((26, 24, 4), (66, 66, 3)):
        c.poly(art.star_pts(x, y, r * 2, r * 0.8), fill=WHITE)


def moon():
    s = 140
    c = art.Canvas(s, s)
    # The crescent: a full face with a second disc carved out of it; its glow is the crescent blurred.
    face = art.Canvas(s, s)
    face.circle(s / 2, s / 2, 44, fill=(255, 240, 170), outline=(236, 210, 120), width=3)
    face.circle(s / 2 - 16, s / 2 + 12, 4, fill=(236, 210, 120))
    from PIL import Image, ImageDraw, ImageFilter
    k = art.SS
    ImageDraw.Draw(face.img).ellipse([(s / 2 + 20 - 38) * k, (s / 2 - 14 - 38) * k, (s / 2 + 20 + 38) * k,
                                      (s / 2 - 14 + 38) * k], fill=(0, 0, 0, 0))
    alpha = face.img.getchannel("A").filter(ImageFilter.GaussianBlur(10 * k)).point(lambda a: a * 0.55)
    glow = Image.new("RGBA", face.img.size, (255, 244, 200, 0))
    glow.putalpha(alpha)
    c.img.alpha_composite(glow)
    c.img.alpha_composite(face.img)
    return c


def star(size=40):
    def make():
        c = art.Canvas(size, size)
        m = size / 2
        c.circle(m, m, m * 0.9, fill=rgba((255, 250, 210), 50))
        c.poly(art.star_pts(m, m, m * 0.8, m * 0.34), fill=(255, 244, 170), outline=(255, 255, 240), width=1.5)
        return c

    return make


def dusk_sky():
    w, h = 64, 640
    c = art.Canvas(w, h)
    top, mid, low = (40, 40, 110), (150, 90, 160), (255, 160, 110)
    for i in range(h):
        f = i / h
        if f < 0.55:
            g = f / 0.55
            col = tuple(int(top[j] + (mid[j] - top[j]) * g) for j in range(3))
        else:
            g = (f - 0.55) / 0.45
            col = tuple(int(mid[j] + (low[j] - mid[j]) * g) for j in range(3))
        c.rect(0, i, w, i + 1, fill=(*col, 255))
    return c


def land():
    """The menu's hills, flowers and road, the sky left clear, a little darker for the evening."""
    c = art.Canvas(1136, 640)
    art.draw_menu_bg(c)
    img = c.img
    # Clear the sky bands (everything above the hill tops) and deepen the rest.
    px = img.load()
    W, H = img.size
    sky = [rgba(art.SKY_LIGHT), rgba((176, 224, 252)), rgba(art.SKY), rgba(WHITE, 120)]
    for y in range(H):
        for x in range(W):
            p = px[x, y]
            if p[3] == 0:
                continue
            if y < 430 * art.SS and (p[2] > 200 and p[2] > p[0] + 20):
                px[x, y] = (0, 0, 0, 0)
            else:
                px[x, y] = (int(p[0] * 0.62), int(p[1] * 0.58), int(p[2] * 0.72), p[3])
    return c


def pictures(add):
    for minutes in CHOICES:
        add(M + "playtime_%d.png" % minutes, clock_choice(minutes),
            "play-time choice: a clock face filled %d minutes round the hour" % minutes if minutes else
            "play-time choice off: an empty clock face crossed", "Off / Minutes%d" % minutes)
    add(M + "playtime_selected.png", selected_ring, "yellow frame round the chosen clock", "Selected")
    add(M + "btn_playtime.png", art.round_button(icon_clock, BLUE_DARK), "play-time button: a clock", "PlayTimeBtn")
    add(M + "playtime_bg.png", art.panel(700, 420, (226, 242, 255), BLUE, (196, 224, 250)),
        "play-time choice panel", "BG")
    add(M + "btn_quit.png", art.round_button(icon_moon, PURPLE, 110), "stop for today: a moon", "BtnQuit")
    add(G + "moon.png", moon, "crescent moon with a glow", "Moon")
    add(G + "star.png", star(40), "small glowing star", "child of Stars; a touch's star")
    add(G + "dusk_sky.png", dusk_sky, "evening sky from night blue to sunset orange", "Sky")
    add(G + "land.png", land, "the menu's hills and road at dusk, sky clear", "Land")
