#!/usr/bin/env python3
"""Draws the bundled placeholder pictures into content/res.

Flat shapes drawn at four times the size and averaged down, so edges are smooth and the
output is the same bytes on every run with the same Pillow. Needs Debian's python3-pil and
the DejaVu fonts; the build does not run this, the pictures are committed.

    python3 tools/make_art.py [--out content/res] [--preview DIR] [NAME_FILTER...]
"""

import argparse
import math
import os
import sys
from contextlib import contextmanager

from PIL import Image, ImageDraw, ImageFont

from level_modules import level_modules

SS = 4  # supersampling factor
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

INK = (52, 48, 72, 255)
WHITE = (255, 255, 255, 255)
BLACK = (30, 30, 36, 255)
YELLOW = (255, 204, 20, 255)
YELLOW_DARK = (222, 160, 0, 255)
ORANGE = (255, 140, 30, 255)
RED = (232, 60, 52, 255)
RED_DARK = (170, 30, 30, 255)
GREEN = (84, 190, 70, 255)
GREEN_DARK = (46, 130, 46, 255)
BLUE = (60, 140, 230, 255)
BLUE_DARK = (30, 80, 170, 255)
SKY = (150, 214, 250, 255)
SKY_LIGHT = (196, 234, 255, 255)
GREY = (150, 156, 168, 255)
GREY_DARK = (90, 94, 106, 255)
GREY_LIGHT = (214, 218, 226, 255)
PURPLE = (150, 90, 210, 255)
PINK = (255, 120, 180, 255)
BROWN = (150, 96, 52, 255)
GLASS = (170, 226, 250, 255)


def rgba(c, a=None):
    if len(c) == 3:
        c = (*c, 255)
    return c if a is None else (c[0], c[1], c[2], a)


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) variant of a colour, alpha kept."""
    c = rgba(c)
    if f <= 1:
        return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])
    g = f - 1
    return (int(c[0] + (255 - c[0]) * g), int(c[1] + (255 - c[1]) * g), int(c[2] + (255 - c[2]) * g), c[3])


_fonts = {}


def font(px):
    px = max(1, int(round(px)))
    if px not in _fonts:
        _fonts[px] = ImageFont.truetype(FONT_BOLD, px)
    return _fonts[px]


class Canvas:
    """An RGBA picture addressed in output pixels, top-left origin, y down."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), rgba(bg))
        self.draw = ImageDraw.Draw(self.img)
        self.ox, self.oy, self.k = 0.0, 0.0, 1.0

    @contextmanager
    def at(self, x, y, k=1.0):
        """Draws what follows translated to (x, y) and scaled by k."""
        saved = (self.ox, self.oy, self.k)
        self.ox, self.oy, self.k = self.ox + x * self.k, self.oy + y * self.k, self.k * k
        try:
            yield
        finally:
            self.ox, self.oy, self.k = saved

    def _pt(self, x, y):
        return ((self.ox + x * self.k) * SS, (self.oy + y * self.k) * SS)

    def _len(self, v):
        return max(1, int(round(v * self.k * SS))) if v else 0

    def _box(self, x0, y0, x1, y1):
        a, b = self._pt(x0, y0)
        c, d = self._pt(x1, y1)
        return [min(a, c), min(b, d), max(a, c), max(b, d)]

    def _paint(self, fn, *colours):
        """Runs a drawing call; translucent colours are composited instead of replacing pixels."""
        if all(c is None or rgba(c)[3] == 255 for c in colours):
            fn(self.draw)
            return
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer))
        self.img.alpha_composite(layer)

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=0, radius=0):
        box = self._box(x0, y0, x1, y1)
        r, w = self._len(radius), self._len(width)
        f, o = fill and rgba(fill), outline and rgba(outline)
        self._paint(lambda d: d.rounded_rectangle(box, r, fill=f, outline=o if w else None, width=w), f, o)

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=0):
        box = self._box(cx - rx, cy - ry, cx + rx, cy + ry)
        w = self._len(width)
        f, o = fill and rgba(fill), outline and rgba(outline)
        self._paint(lambda d: d.ellipse(box, fill=f, outline=o if w else None, width=w), f, o)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    def poly(self, pts, fill=None, outline=None, width=0):
        p = [self._pt(x, y) for x, y in pts]
        w = self._len(width)
        f, o = fill and rgba(fill), outline and rgba(outline)

        def go(d):
            d.polygon(p, fill=f)
            if o and w:
                d.line(p + [p[0]], fill=o, width=w, joint="curve")
                for q in p:
                    d.ellipse([q[0] - w / 2, q[1] - w / 2, q[0] + w / 2, q[1] + w / 2], fill=o)

        self._paint(go, f, o)

    def line(self, pts, fill, width, round_caps=True):
        p = [self._pt(x, y) for x, y in pts]
        w = self._len(width)
        f = rgba(fill)

        def go(d):
            d.line(p, fill=f, width=w, joint="curve")
            if round_caps:
                for q in (p[0], p[-1]):
                    d.ellipse([q[0] - w / 2, q[1] - w / 2, q[0] + w / 2, q[1] + w / 2], fill=f)

        self._paint(go, f)

    def arc(self, cx, cy, r, start, end, fill, width):
        """Arc in degrees, 0 = +x, clockwise on screen (PIL's convention)."""
        box = self._box(cx - r, cy - r, cx + r, cy + r)
        w = self._len(width)
        f = rgba(fill)
        self._paint(lambda d: d.arc(box, start, end, fill=f, width=w), f)

    def pie(self, cx, cy, r, start, end, fill):
        box = self._box(cx - r, cy - r, cx + r, cy + r)
        f = rgba(fill)
        self._paint(lambda d: d.pieslice(box, start, end, fill=f), f)

    def text(self, cx, cy, s, size, fill, stroke=0, stroke_fill=None):
        p = self._pt(cx, cy)
        f = rgba(fill)
        sf = stroke_fill and rgba(stroke_fill)
        fnt = font(size * self.k * SS)
        sw = self._len(stroke)
        self._paint(lambda d: d.text(p, s, fill=f, font=fnt, anchor="mm", stroke_width=sw, stroke_fill=sf), f, sf)

    def paste(self, pic, x, y, k=1.0):
        """Composites another canvas with its top-left corner at (x, y)."""
        src = pic.img
        if k * self.k != 1.0:
            src = src.resize((max(1, round(src.width * k * self.k)), max(1, round(src.height * k * self.k))),
                             Image.LANCZOS)
        px, py = self._pt(x, y)
        self.img.alpha_composite(src, (int(round(px)), int(round(py))))

    def result(self):
        return self.img.resize((self.w, self.h), Image.BOX)


def star_pts(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def blob(c, circles, fill, outline, width):
    """A union of circles with one outline around the whole (clouds, smoke, bushes)."""
    for x, y, r in circles:
        c.circle(x, y, r + width, fill=outline)
    for x, y, r in circles:
        c.circle(x, y, r, fill=fill)


# ---------------------------------------------------------------- shared figures


UNLIT_STAR_FILL = (22, 34, 84, 230)


def draw_star(c, cx, cy, r, fill, outline, width=3, shine=True):
    c.poly(star_pts(cx, cy, r, r * 0.48), fill=fill, outline=outline, width=width)
    if shine:
        c.poly(star_pts(cx - r * 0.18, cy - r * 0.2, r * 0.28, r * 0.13), fill=rgba(WHITE, 170))


def draw_cloud(c, w, h, variant=0):
    bumps = [
        [(0.3, 0.5, 0.26), (0.55, 0.38, 0.32), (0.76, 0.52, 0.24)],
        [(0.34, 0.48, 0.28), (0.64, 0.42, 0.3)],
        [(0.22, 0.56, 0.2), (0.42, 0.4, 0.3), (0.64, 0.36, 0.3), (0.82, 0.56, 0.2)],
    ][variant % 3]
    outline, width = (176, 200, 226, 255), 3
    base = (0.06 * w + width, 0.5 * h, 0.94 * w - width, h - width - 1)
    r = (base[3] - base[1]) / 2
    circles = [(x * w, y * h, rr * h) for x, y, rr in bumps]
    c.rect(base[0] - width, base[1] - width, base[2] + width, base[3] + width, fill=outline, radius=r + width)
    for x, y, rr in circles:
        c.circle(x, y, rr + width, fill=outline)
    c.rect(*base, fill=WHITE, radius=r)
    for x, y, rr in circles:
        c.circle(x, y, rr, fill=WHITE)
    c.ellipse(w * 0.5, h * 0.3, w * 0.08, h * 0.06, fill=(236, 246, 255, 255))


def draw_sun(c, size, face=True):
    m = size / 2
    for i in range(12):
        a = math.radians(i * 30)
        a1, a2 = a - math.radians(9), a + math.radians(9)
        r0, r1 = size * 0.34, size * (0.49 if i % 2 == 0 else 0.44)
        c.poly([(m + r0 * math.cos(a1), m + r0 * math.sin(a1)), (m + r1 * math.cos(a), m + r1 * math.sin(a)),
                (m + r0 * math.cos(a2), m + r0 * math.sin(a2))], fill=ORANGE, outline=(230, 110, 20), width=2)
    c.circle(m, m, size * 0.31, fill=YELLOW, outline=ORANGE, width=4)
    if face:
        e = size * 0.035
        c.ellipse(m - size * 0.1, m - size * 0.05, e, e * 1.3, fill=INK)
        c.ellipse(m + size * 0.1, m - size * 0.05, e, e * 1.3, fill=INK)
        c.circle(m - size * 0.18, m + size * 0.06, size * 0.045, fill=rgba((255, 120, 90), 150))
        c.circle(m + size * 0.18, m + size * 0.06, size * 0.045, fill=rgba((255, 120, 90), 150))
        c.arc(m, m + size * 0.02, size * 0.13, 25, 155, INK, size * 0.03)


def draw_balloon(c, colour, w=90, h=130):
    bw, bh = w * 0.45, h * 0.39
    cx, cy = w / 2, bh + 3
    c.line([(cx, cy + bh), (cx - 5, cy + bh + 10), (cx + 4, cy + bh + 20), (cx - 2, h - 2)], GREY_DARK, 2)
    c.poly([(cx, cy + bh - 4), (cx - 7, cy + bh + 7), (cx + 7, cy + bh + 7)], fill=shade(colour, 0.8),
           outline=shade(colour, 0.6), width=2)
    c.ellipse(cx, cy, bw, bh, fill=colour, outline=shade(colour, 0.65), width=3)
    c.ellipse(cx - bw * 0.4, cy - bh * 0.45, bw * 0.16, bh * 0.24, fill=rgba(WHITE, 190))
    c.circle(cx - bw * 0.2, cy - bh * 0.72, bw * 0.06, fill=rgba(WHITE, 190))


SUITCASE_COLOURS = [RED, BLUE, GREEN, PURPLE, ORANGE]


def draw_suitcase(c, colour, w=70, h=60):
    c.rect(w * 0.33, 2, w * 0.67, 20, outline=GREY_DARK, width=5, radius=6)
    c.rect(2, 14, w - 2, h - 2, fill=colour, outline=shade(colour, 0.55), width=3, radius=8)
    for sx in (0.26, 0.74):
        c.rect(w * sx - 4, 15, w * sx + 4, h - 3, fill=shade(colour, 0.75))
    for x, y in ((8, 20), (w - 8, 20), (8, h - 8), (w - 8, h - 8)):
        c.circle(x, y, 3, fill=GREY_LIGHT)
    c.rect(w * 0.4, h * 0.48, w * 0.6, h * 0.68, fill=WHITE, outline=shade(colour, 0.55), width=1, radius=2)


def draw_round_button(c, size, colour, icon):
    m = size / 2
    c.circle(m, m + size * 0.035, size * 0.46, fill=shade(colour, 0.6))
    c.circle(m, m, size * 0.46, fill=colour, outline=WHITE, width=size * 0.045)
    c.ellipse(m, m - size * 0.2, size * 0.28, size * 0.12, fill=rgba(WHITE, 60))
    with c.at(0, 0, size / 90.0):
        icon(c)


# ---------------------------------------------------------------- taxi

# Taxi frame: 360 x 170 pixels, car facing left (front at x = 0), ground at the bottom.
# Each part: (file, node, box in the frame as x0, y0, x1, y1 with a top-left origin, what it shows).
TAXI_W, TAXI_H = 360, 170
TAXI_PARTS = [
    ("yellowtaxi_1.png", "yellowtaxi_1", (0, 0, 360, 150), "taxi body with a checkered roof sign, windows, checker stripe"),
    ("taxi_trunk.png", "Trunk", (282, 70, 354, 94), "dark trunk opening under the lid"),
    ("taxi_trunk_rect.png", "TrunkRect", (282, 70, 354, 94), "translucent magenta box marking the trunk shape"),
    ("taxi_lid.png", "cover_2", (278, 66, 360, 98), "trunk lid"),
    ("taxi_wheel.png", "wheel_1", (50, 106, 114, 170), "wheel with five spokes (front)"),
    ("taxi_wheel.png", "wheel_2", (250, 106, 314, 170), "same wheel (rear)"),
    ("taxi_roof_glow.png", "yellowtaxilight", (140, 0, 240, 50), "yellow glow over the roof sign"),
    ("taxi_tail_glow.png", "yellowtaxilightred_53", (330, 85, 370, 129), "red glow over the tail light"),
    ("taxi_head_beam.png", "(optional headlight beam)", (-118, 74, 12, 118), "pale headlight beam"),
    ("taxi_driver.png", "Driver", (142, 46, 178, 80), "the driver in a flat cap, in the front window"),
]


def draw_taxi_body(c):
    # Cabin and roof sign first so the body's outline runs over their lower edge.
    c.poly([(96, 84), (128, 36), (252, 36), (286, 84)], fill=YELLOW, outline=INK, width=4)
    c.poly([(112, 80), (136, 46), (186, 46), (186, 80)], fill=GLASS, outline=INK, width=3)
    c.poly([(196, 80), (196, 46), (246, 46), (268, 80)], fill=GLASS, outline=INK, width=3)
    c.poly([(142, 52), (152, 52), (136, 74), (128, 74)], fill=rgba(WHITE, 150))
    c.rect(158, 12, 222, 38, fill=(255, 236, 120), outline=INK, width=3, radius=6)
    for i in range(7):
        c.rect(164 + i * 8, 19, 172 + i * 8, 25, fill=BLACK if i % 2 == 0 else WHITE)
        c.rect(164 + i * 8, 25, 172 + i * 8, 31, fill=WHITE if i % 2 == 0 else BLACK)
    c.rect(6, 80, 354, 142, fill=YELLOW, outline=INK, width=4, radius=20)
    for i in range(29):
        x = 10 + i * 12
        c.rect(x, 100, x + 12, 106, fill=BLACK if i % 2 == 0 else WHITE)
        c.rect(x, 106, x + 12, 112, fill=WHITE if i % 2 == 0 else BLACK)
    c.rect(344, 98, 356, 116, fill=RED, outline=INK, width=2, radius=3)
    c.line([(190, 84), (190, 136)], INK, 2)
    c.line([(112, 90), (112, 134)], INK, 2)
    c.line([(268, 90), (268, 134)], INK, 2)
    c.rect(150, 90, 168, 95, fill=GREY_DARK, radius=2)
    c.rect(228, 90, 246, 95, fill=GREY_DARK, radius=2)
    c.ellipse(16, 92, 9, 7, fill=(255, 250, 200), outline=INK, width=2)
    for wx in (82, 282):
        c.circle(wx, 138, 38, fill=INK)
        c.circle(wx, 138, 34, fill=(60, 56, 70))
    c.rect(0, 120, 28, 134, fill=GREY_LIGHT, outline=INK, width=3, radius=6)
    c.rect(332, 120, 360, 134, fill=GREY_LIGHT, outline=INK, width=3, radius=6)


def draw_driver(c, hat, w=36, h=34):
    """A driver's head and shoulders as seen through a side window, facing the way they drive."""
    skin = (255, 214, 180, 255)
    c.ellipse(w / 2, h - 2, w / 2 - 1, 8, fill=BLUE, outline=INK, width=2)
    c.circle(w / 2, h / 2 + 2, 11, fill=skin, outline=INK, width=2)
    c.circle(w / 2 - 4, h / 2 + 1, 1.8, fill=INK)
    c.circle(w / 2 + 4, h / 2 + 1, 1.8, fill=INK)
    c.line([(w / 2 - 4, h / 2 + 7), (w / 2, h / 2 + 9), (w / 2 + 4, h / 2 + 7)], INK, 2)
    if hat == "cap":
        c.rect(w / 2 - 12, 2, w / 2 + 12, h / 2 - 4, fill=(60, 60, 70, 255), outline=INK, width=2, radius=6)
        c.rect(w / 2 - 15, h / 2 - 7, w / 2 + 15, h / 2 - 3, fill=(60, 60, 70, 255), outline=INK, width=2, radius=2)
    elif hat == "helmet":
        c.ellipse(w / 2, h / 2 - 6, 14, 9, fill=RED, outline=INK, width=2)
        c.rect(w / 2 - 16, h / 2 - 5, w / 2 + 16, h / 2 - 1, fill=YELLOW, outline=INK, width=2, radius=2)
    else:  # the ice-cream seller's paper hat
        c.poly([(w / 2 - 13, h / 2 - 3), (w / 2 - 9, 2), (w / 2 + 9, 2), (w / 2 + 13, h / 2 - 3)], fill=WHITE,
               outline=INK, width=2)
        c.rect(w / 2 - 13, h / 2 - 8, w / 2 + 13, h / 2 - 4, fill=PINK)


def draw_taxi_wheel(c, s=64):
    m = s / 2
    c.circle(m, m, m - 1, fill=BLACK)
    c.circle(m, m, m * 0.62, fill=GREY_LIGHT, outline=GREY_DARK, width=3)
    for i in range(5):
        a = math.radians(i * 72 - 90)
        c.line([(m, m), (m + m * 0.55 * math.cos(a), m + m * 0.55 * math.sin(a))], GREY_DARK, 4)
    c.circle(m, m, m * 0.16, fill=GREY_DARK)
    c.arc(m, m, m * 0.82, 200, 250, rgba(WHITE, 110), 3)


def draw_taxi_lid(c, w=82, h=32):
    c.rect(2, 6, w - 2, h - 6, fill=YELLOW, outline=INK, width=4, radius=8)
    c.line([(10, 12), (w - 14, 12)], shade(YELLOW, 1.35), 3)
    c.rect(w * 0.42, h * 0.5, w * 0.58, h * 0.64, fill=GREY_DARK, radius=2)


def draw_taxi_trunk(c, w=72, h=24):
    c.rect(0, 0, w, h, fill=(70, 60, 60), outline=INK, width=3, radius=4)
    c.rect(5, h * 0.55, w - 5, h - 4, fill=(96, 84, 80), radius=2)


def draw_glow(c, w, h, colour, steps=8):
    for i in range(steps):
        f = 1 - i / steps
        c.ellipse(w / 2, h / 2, w / 2 * f, h / 2 * f, fill=rgba(colour, int(36 + 10 * i)))


def draw_head_beam(c, w=130, h=44):
    for i in range(6):
        f = 1 - i / 7
        c.poly([(w, h / 2 - 4), (w - w * f, h / 2 - h / 2 * f), (w - w * f, h / 2 + h / 2 * f), (w, h / 2 + 4)],
               fill=rgba((255, 245, 170), 30))


def draw_taxi(c):
    """The assembled taxi, as the scene file lays out its parts (for pictures and previews)."""
    parts = {"yellowtaxi_1": draw_taxi_body, "wheel_1": draw_taxi_wheel, "wheel_2": draw_taxi_wheel,
             "cover_2": draw_taxi_lid, "Driver": lambda c: draw_driver(c, "cap")}
    boxes = {node: box for _, node, box, _ in TAXI_PARTS}
    for node in ("yellowtaxi_1", "Driver", "cover_2", "wheel_1", "wheel_2"):
        x0, y0, _, _ = boxes[node]
        with c.at(x0, y0):
            parts[node](c)


# ---------------------------------------------------------------- plane


def draw_plane(c, w=420, h=150):
    # Facing right: tail on the left, nose on the right.
    c.poly([(24, 70), (36, 10), (74, 10), (120, 70)], fill=BLUE, outline=INK, width=4)
    c.rect(30, 20, 70, 30, fill=WHITE, radius=3)
    for x in (120, 340):
        c.line([(x, 100), (x, 130)], GREY_DARK, 5)
        c.circle(x, 134, 13, fill=BLACK)
        c.circle(x, 134, 5, fill=GREY_LIGHT)
    c.poly([(20, 66), (360, 62), (400, 70), (416, 86), (400, 104), (360, 112), (60, 112), (20, 86)],
           fill=WHITE, outline=INK, width=4)
    c.rect(24, 96, 396, 103, fill=BLUE)
    c.poly([(380, 70), (404, 76), (412, 86), (386, 86)], fill=(60, 70, 110), outline=INK, width=2)
    for i in range(9):
        c.circle(150 + i * 24, 80, 6, fill=GLASS, outline=BLUE_DARK, width=2)
    c.rect(72, 72, 100, 104, fill=None, outline=GREY_DARK, width=3, radius=4)
    c.rect(118, 72, 136, 104, fill=None, outline=GREY_DARK, width=3, radius=4)
    c.poly([(8, 62), (60, 60), (70, 70), (12, 72)], fill=BLUE, outline=INK, width=3)
    c.poly([(190, 98), (290, 98), (250, 140), (200, 140)], fill=GREY_LIGHT, outline=INK, width=3)
    c.rect(232, 112, 290, 132, fill=GREY, outline=INK, width=3, radius=10)
    c.ellipse(290, 122, 4, 10, fill=GREY_DARK)


def draw_plane_shadow(c, w=400, h=40):
    c.ellipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, fill=(20, 30, 40, 80))
    c.ellipse(w / 2, h / 2, w * 0.4, h * 0.34, fill=(20, 30, 40, 50))


# ---------------------------------------------------------------- backgrounds


def draw_sky(c, w, h, horizon):
    bands = [(SKY_LIGHT, 1.0), ((176, 224, 252), 0.75), (SKY, 0.5)]
    for col, f in bands:
        c.rect(0, 0, w, horizon * f, fill=col)
    for i, (x, y) in enumerate(((160, 90), (560, 60), (930, 110))):
        with c.at(x - 70, y - 30, 0.7):
            c.ellipse(100, 40, 90, 26, fill=rgba(WHITE, 120))


def draw_airport_bg(c, w=1136, h=640):
    horizon = 330
    draw_sky(c, w, h, horizon)
    blob(c, [(40, horizon, 60), (120, horizon - 8, 50), (1010, horizon - 4, 70), (1100, horizon, 50)],
         (120, 190, 110), (96, 160, 90), 2)
    # Terminal with a glass front and a control tower.
    c.rect(300, 200, 860, horizon + 4, fill=(236, 236, 244), outline=GREY_DARK, width=4, radius=8)
    c.rect(300, 196, 860, 214, fill=BLUE, outline=GREY_DARK, width=3, radius=6)
    for i in range(12):
        x = 320 + i * 45
        c.rect(x, 228, x + 34, 300, fill=GLASS, outline=BLUE_DARK, width=2, radius=3)
    c.rect(540, 296, 620, horizon + 4, fill=(120, 170, 200), outline=GREY_DARK, width=3)
    c.line([(580, 296), (580, horizon + 4)], GREY_DARK, 3)
    c.rect(900, 120, 940, horizon + 4, fill=(236, 236, 244), outline=GREY_DARK, width=4)
    c.poly([(872, 120), (968, 120), (956, 80), (884, 80)], fill=GLASS, outline=GREY_DARK, width=4)
    c.rect(878, 70, 962, 82, fill=BLUE, outline=GREY_DARK, width=3, radius=4)
    c.line([(920, 70), (920, 46)], GREY_DARK, 3)
    c.circle(920, 44, 5, fill=RED)
    # Wind sock.
    c.line([(220, horizon + 4), (220, 250)], GREY_DARK, 4)
    c.poly([(222, 252), (276, 258), (276, 270), (222, 276)], fill=ORANGE, outline=GREY_DARK, width=2)
    c.rect(240, 253, 252, 275, fill=WHITE)
    # Grass strip, runway, apron.
    c.rect(0, horizon, w, horizon + 40, fill=(130, 200, 96))
    c.rect(0, horizon + 40, w, horizon + 110, fill=(120, 124, 134))
    for i in range(14):
        x = 20 + i * 84
        c.rect(x, horizon + 72, x + 48, horizon + 78, fill=WHITE)
    c.rect(0, horizon + 110, w, horizon + 118, fill=(130, 200, 96))
    c.rect(0, horizon + 118, w, h, fill=(168, 172, 182))
    c.rect(0, h - 87, w, h - 80, fill=rgba(YELLOW, 230))
    for i in range(10):
        x = 60 + i * 120
        c.rect(x, h - 50, x + 60, h - 40, fill=WHITE)


def draw_menu_bg(c, w=1136, h=640):
    horizon = 430
    draw_sky(c, w, h, horizon)
    # The small hill in the middle closes the gap between the two big ones behind the play button.
    blob(c, [(100, horizon + 40, 160), (380, horizon + 70, 170), (565, horizon + 110, 110), (760, horizon + 60, 190),
             (1060, horizon + 40, 170)],
         (130, 206, 100), (100, 170, 84), 3)
    for x, y in ((80, 500), (300, 560), (640, 520), (980, 560), (1100, 480)):
        for j, col in enumerate(((255, 110, 130), YELLOW, WHITE)):
            c.circle(x + j * 18, y - (j % 2) * 10, 6, fill=col, outline=INK, width=1)
    c.rect(0, h - 70, w, h, fill=(110, 112, 124))
    for i in range(12):
        x = 20 + i * 100
        c.rect(x, h - 40, x + 56, h - 32, fill=WHITE)
    c.rect(0, h - 74, w, h - 68, fill=GREY_LIGHT)


# ---------------------------------------------------------------- level pictures for the menu pages


def card(c, w, h, sky, ground, ground_y):
    c.rect(0, 0, w, h, fill=WHITE, radius=28)
    with c.at(10, 10):
        iw, ih = w - 20, h - 20
        c.rect(0, 0, iw, ih, fill=sky, radius=20)
        c.rect(0, ground_y, iw, ih, fill=ground, radius=20)
        c.rect(0, ground_y, iw, ground_y + 20, fill=ground)


def card_frame(c, w, h):
    c.rect(2, 2, w - 2, h - 2, outline=INK, width=4, radius=28)


def draw_fire_truck(c):
    c.rect(10, 30, 250, 100, fill=RED, outline=INK, width=4, radius=10)
    c.rect(180, 0, 250, 60, fill=RED, outline=INK, width=4, radius=10)
    c.rect(196, 10, 240, 44, fill=GLASS, outline=INK, width=3, radius=5)
    c.rect(20, 14, 170, 26, fill=GREY_LIGHT, outline=INK, width=3, radius=3)
    for i in range(7):
        c.line([(30 + i * 20, 14), (30 + i * 20, 26)], INK, 2)
    c.rect(200, -10, 220, 0, fill=BLUE, outline=INK, width=2, radius=3)
    c.rect(20, 56, 170, 64, fill=WHITE)
    for x in (60, 200):
        c.circle(x, 100, 24, fill=BLACK)
        c.circle(x, 100, 10, fill=GREY_LIGHT)


def draw_flame(c, cx, base, s):
    c.poly([(cx - s, base), (cx - s * 0.9, base - s * 1.1), (cx - s * 0.4, base - s * 0.8), (cx, base - s * 2),
            (cx + s * 0.4, base - s * 0.9), (cx + s * 0.9, base - s * 1.3), (cx + s, base)],
           fill=ORANGE, outline=RED, width=3)
    c.poly([(cx - s * 0.5, base), (cx - s * 0.3, base - s * 0.7), (cx, base - s * 1.2), (cx + s * 0.3, base - s * 0.6),
            (cx + s * 0.5, base)], fill=YELLOW)


def draw_house(c, x, y, w, h, wall, roof):
    c.rect(x, y, x + w, y + h, fill=wall, outline=INK, width=3)
    c.poly([(x - 12, y), (x + w / 2, y - h * 0.55), (x + w + 12, y)], fill=roof, outline=INK, width=3)
    c.rect(x + w * 0.38, y + h * 0.5, x + w * 0.62, y + h, fill=BROWN, outline=INK, width=2)
    c.rect(x + w * 0.12, y + h * 0.2, x + w * 0.32, y + h * 0.42, fill=GLASS, outline=INK, width=2)
    c.rect(x + w * 0.68, y + h * 0.2, x + w * 0.88, y + h * 0.42, fill=GLASS, outline=INK, width=2)


def draw_bricks(c, x, y, cols, rows, bw=36, bh=18):
    for r in range(rows):
        off = (bw / 2) if r % 2 else 0
        for i in range(cols):
            bx = x + i * bw - off
            if bx < x - 1:
                continue
            c.rect(bx, y - (r + 1) * bh, bx + bw, y - r * bh, fill=(206, 96, 64), outline=(120, 50, 40), width=2)


def draw_digger(c):
    c.rect(0, 96, 200, 126, fill=GREY_DARK, outline=INK, width=4, radius=15)
    for i in range(5):
        c.circle(22 + i * 39, 111, 10, fill=GREY, outline=INK, width=2)
    c.rect(20, 50, 180, 96, fill=YELLOW, outline=INK, width=4, radius=8)
    c.rect(100, 0, 176, 60, fill=YELLOW, outline=INK, width=4, radius=8)
    c.rect(112, 10, 164, 44, fill=GLASS, outline=INK, width=3, radius=4)
    c.line([(60, 60), (20, -20)], YELLOW_DARK, 18)
    c.line([(20, -20), (-40, 30)], YELLOW_DARK, 14)
    c.poly([(-40, 20), (-70, 30), (-60, 66), (-26, 52)], fill=GREY, outline=INK, width=3)


def draw_crane(c):
    c.rect(40, 0, 60, 260, fill=YELLOW, outline=INK, width=3)
    for i in range(12):
        c.line([(40, i * 22), (60, i * 22 + 22)], INK, 2)
    c.rect(-20, 0, 240, 16, fill=YELLOW, outline=INK, width=3)
    for i in range(12):
        c.line([(-20 + i * 22, 16), (2 + i * 22, 0)], INK, 2)
    c.rect(-30, 16, 10, 44, fill=GREY_DARK, outline=INK, width=2)
    c.line([(200, 16), (200, 120)], GREY_DARK, 3)
    c.rect(180, 120, 220, 140, fill=BLUE, outline=INK, width=3, radius=3)


def draw_block_stack(c):
    c.rect(0, 80, 80, 120, fill=RED, outline=INK, width=3, radius=4)
    c.rect(80, 80, 160, 120, fill=BLUE, outline=INK, width=3, radius=4)
    c.rect(30, 40, 130, 80, fill=GREEN, outline=INK, width=3, radius=4)
    c.poly([(30, 40), (80, 0), (130, 40)], fill=ORANGE, outline=INK, width=3)


def draw_jeep(c):
    c.rect(0, 30, 150, 74, fill=BLUE, outline=INK, width=4, radius=10)
    c.rect(50, 0, 120, 34, fill=None, outline=INK, width=4, radius=4)
    c.rect(56, 6, 114, 30, fill=GLASS)
    for x in (34, 118):
        c.circle(x, 76, 20, fill=BLACK)
        c.circle(x, 76, 8, fill=GREY_LIGHT)


def draw_icecream_cone(c, scoops):
    c.poly([(0, 0), (80, 0), (40, 130)], fill=(232, 176, 96), outline=(150, 100, 50), width=3)
    for i in range(4):
        c.line([(8 + i * 18, 2), (30 + i * 14, 80)], (190, 130, 70), 2)
    for i, col in enumerate(scoops):
        y = -30 - i * 44
        blob(c, [(20, y + 6, 24), (60, y + 6, 24), (40, y - 10, 30)], col, shade(col, 0.7), 3)
    c.circle(40, -30 - (len(scoops) - 1) * 44 - 42, 10, fill=RED, outline=RED_DARK, width=2)


def draw_icecream_van(c):
    c.rect(0, 30, 260, 130, fill=(255, 214, 230), outline=INK, width=4, radius=16)
    c.rect(180, 50, 250, 96, fill=GLASS, outline=INK, width=3, radius=6)
    c.rect(24, 50, 160, 96, fill=(255, 250, 240), outline=INK, width=3, radius=4)
    for i in range(7):
        c.rect(24 + i * 19.5, 50, 34 + i * 19.5, 60, fill=PINK)
    c.rect(0, 106, 260, 116, fill=PINK)
    for x in (60, 210):
        c.circle(x, 132, 22, fill=BLACK)
        c.circle(x, 132, 9, fill=GREY_LIGHT)
    with c.at(90, -20, 0.45):
        draw_icecream_cone(c, [(255, 150, 190), (250, 240, 200)])


def draw_jar(c, jam):
    c.rect(6, 0, 94, 22, fill=RED, outline=INK, width=3, radius=5)
    for i in range(6):
        c.circle(14 + i * 14, 8, 4, fill=WHITE)
    c.rect(0, 20, 100, 140, fill=rgba(GLASS, 200), outline=INK, width=4, radius=18)
    c.rect(8, 40, 92, 132, fill=jam, radius=12)
    c.rect(16, 64, 84, 104, fill=(255, 250, 230), outline=INK, width=2, radius=6)
    draw_apple(c, 50, 86, 13)
    c.rect(12, 34, 22, 120, fill=rgba(WHITE, 100), radius=4)


def draw_apple(c, cx, cy, r, col=RED):
    c.line([(cx, cy - r * 0.8), (cx + r * 0.2, cy - r * 1.4)], BROWN, max(2, r * 0.2))
    c.ellipse(cx + r * 0.5, cy - r * 1.1, r * 0.45, r * 0.22, fill=GREEN, outline=GREEN_DARK, width=1)
    blob(c, [(cx - r * 0.38, cy, r * 0.8), (cx + r * 0.38, cy, r * 0.8)], col, shade(col, 0.65), max(1, r * 0.12))


def draw_gift(c, col, ribbon):
    c.rect(0, 30, 120, 120, fill=col, outline=INK, width=4, radius=6)
    c.rect(-8, 12, 128, 40, fill=shade(col, 1.15), outline=INK, width=4, radius=6)
    c.rect(50, 12, 70, 120, fill=ribbon)
    c.ellipse(40, 0, 22, 12, fill=ribbon, outline=INK, width=3)
    c.ellipse(80, 0, 22, 12, fill=ribbon, outline=INK, width=3)
    c.circle(60, 6, 9, fill=ribbon, outline=INK, width=3)


def draw_tree(c):
    c.rect(50, 170, 74, 200, fill=BROWN, outline=INK, width=3)
    for i, (y, s) in enumerate(((120, 62), (70, 50), (24, 38))):
        c.poly([(62 - s, y + 56), (62, y - 20), (62 + s, y + 56)], fill=GREEN_DARK, outline=INK, width=3)
    draw_star(c, 62, -22, 18, YELLOW, ORANGE, 2, shine=False)
    for x, y, col in ((40, 150, RED), (90, 140, BLUE), (60, 110, YELLOW), (44, 80, PINK), (80, 60, RED)):
        c.circle(x, y, 6, fill=col, outline=INK, width=1)


def page_taxi(c, w, h):
    card(c, w, h, SKY, (168, 172, 182), 236)
    with c.at(10, 10):
        with c.at(390, 14, 0.55):
            draw_sun(c, 160)
        with c.at(14, 40, 0.62):
            draw_plane(c)
        with c.at(200, 150, 0.78):
            draw_taxi(c)
        for i, (x, y) in enumerate(((30, 224), (90, 230), (130, 224))):
            with c.at(x, y, 0.7):
                draw_suitcase(c, SUITCASE_COLOURS[i])
    card_frame(c, w, h)


def page_fire(c, w, h):
    card(c, w, h, (255, 214, 170), (150, 200, 110), 250)
    with c.at(10, 10):
        draw_house(c, 40, 120, 150, 120, (250, 230, 190), RED_DARK)
        draw_flame(c, 80, 120, 26)
        draw_flame(c, 150, 110, 22)
        draw_house(c, 260, 150, 110, 90, (200, 220, 250), BLUE_DARK)
        draw_flame(c, 320, 96, 20)
        with c.at(200, 190, 0.8):
            draw_fire_truck(c)
        c.line([(360, 190), (330, 120), (300, 100)], rgba(BLUE, 200), 10)
        for x, y in ((300, 96), (290, 110), (310, 120)):
            c.circle(x, y, 5, fill=rgba(GLASS, 230))
    card_frame(c, w, h)


def page_demolition(c, w, h):
    card(c, w, h, SKY, (190, 150, 100), 250)
    with c.at(10, 10):
        draw_bricks(c, 40, 250, 5, 8)
        c.poly([(36, 106), (130, 50), (224, 106)], fill=RED_DARK, outline=INK, width=3)
        for x, y in ((250, 236), (270, 244), (240, 246)):
            c.rect(x, y, x + 24, y + 12, fill=(206, 96, 64), outline=(120, 50, 40), width=2)
        with c.at(300, 120, 0.85):
            draw_digger(c)
    card_frame(c, w, h)


def page_construction(c, w, h):
    card(c, w, h, SKY_LIGHT, (210, 180, 120), 250)
    with c.at(10, 10):
        with c.at(60, 20, 0.9):
            draw_crane(c)
        with c.at(190, 130):
            draw_block_stack(c)
        with c.at(340, 170, 0.9):
            draw_jeep(c)
        for i in range(6):
            c.poly([(20 + i * 80, 300), (40 + i * 80, 270), (60 + i * 80, 300)], fill=ORANGE, outline=INK, width=2)
    card_frame(c, w, h)


def page_icecream(c, w, h):
    card(c, w, h, (255, 236, 246), (160, 214, 130), 250)
    with c.at(10, 10):
        with c.at(40, 110):
            draw_icecream_van(c)
        with c.at(370, 150, 0.9):
            draw_icecream_cone(c, [(255, 150, 190), (130, 90, 60), (250, 240, 200)])
        for x, y in ((340, 40), (450, 60), (320, 110)):
            c.circle(x, y, 8, fill=rgba(PINK, 200))
    card_frame(c, w, h)


def page_jam(c, w, h):
    card(c, w, h, (255, 240, 200), (200, 150, 100), 250)
    with c.at(10, 10):
        c.rect(20, 30, 480, 60, fill=GREY_LIGHT, outline=INK, width=3, radius=8)
        for i in range(6):
            c.circle(50 + i * 80, 45, 8, fill=GREY, outline=INK, width=2)
        with c.at(60, 110):
            draw_jar(c, (200, 30, 60))
        with c.at(190, 100, 1.1):
            draw_jar(c, (230, 70, 40))
        for i, (x, y) in enumerate(((360, 230), (400, 214), (440, 232), (380, 180), (420, 250))):
            draw_apple(c, x, y, 20, RED if i % 2 == 0 else (130, 200, 60))
    card_frame(c, w, h)


def page_christmas(c, w, h):
    card(c, w, h, (40, 60, 120), (232, 242, 255), 250)
    with c.at(10, 10):
        for x, y in ((30, 30), (120, 80), (220, 20), (320, 60), (420, 30), (470, 100), (60, 150), (300, 140)):
            c.circle(x, y, 4, fill=WHITE)
        with c.at(330, 60, 0.9):
            draw_tree(c)
        with c.at(60, 140):
            draw_gift(c, RED, YELLOW)
        with c.at(200, 180, 0.7):
            draw_gift(c, GREEN, RED)
    card_frame(c, w, h)


MENU_PAGES = [("taxi", page_taxi), ("fire", page_fire), ("demolition", page_demolition),
              ("construction", page_construction), ("icecream", page_icecream), ("jam", page_jam),
              ("christmas", page_christmas)]
PAGE_W, PAGE_H = 520, 340


# ---------------------------------------------------------------- button icons (drawn in a 90 x 90 box)


def icon_home(c):
    c.poly([(22, 46), (45, 22), (68, 46)], fill=WHITE)
    c.rect(28, 44, 62, 68, fill=WHITE)
    c.rect(40, 52, 50, 68, fill=rgba(INK, 180))
    c.rect(56, 24, 62, 38, fill=WHITE)


def icon_reload(c):
    c.arc(45, 46, 20, 330, 250, WHITE, 8)
    c.poly([(40, 14), (56, 26), (38, 36)], fill=WHITE)


def icon_next(c):
    c.poly([(28, 24), (58, 45), (28, 66)], fill=WHITE)
    c.rect(58, 24, 66, 66, fill=WHITE, radius=2)


def icon_note(c):
    c.rect(32, 26, 64, 34, fill=WHITE)
    c.rect(32, 26, 37, 62, fill=WHITE)
    c.rect(59, 26, 64, 56, fill=WHITE)
    c.ellipse(28, 62, 9, 7, fill=WHITE)
    c.ellipse(55, 56, 9, 7, fill=WHITE)


def icon_slash(c):
    c.line([(22, 22), (68, 68)], RED, 9)


def icon_arrow_left(c):
    c.poly([(20, 45), (46, 20), (46, 35), (70, 35), (70, 55), (46, 55), (46, 70)], fill=WHITE)


def icon_arrow_right(c):
    c.poly([(70, 45), (44, 20), (44, 35), (20, 35), (20, 55), (44, 55), (44, 70)], fill=WHITE)


def icon_play(c):
    c.poly([(34, 22), (70, 45), (34, 68)], fill=WHITE, outline=WHITE, width=4)


def icon_gear(c):
    for i in range(8):
        a = math.radians(i * 45)
        c.line([(45 + 16 * math.cos(a), 45 + 16 * math.sin(a)), (45 + 26 * math.cos(a), 45 + 26 * math.sin(a))],
               WHITE, 11, round_caps=False)
    c.circle(45, 45, 20, fill=WHITE)
    c.circle(45, 45, 8, fill=GREY_DARK)


def icon_close(c):
    c.line([(28, 28), (62, 62)], WHITE, 10)
    c.line([(62, 28), (28, 62)], WHITE, 10)


def icon_rating(c):
    draw_star(c, 45, 47, 28, WHITE, WHITE, 1, shine=False)


def icon_speaker(c):
    c.rect(20, 36, 32, 54, fill=WHITE, radius=2)
    c.poly([(30, 36), (46, 22), (46, 68), (30, 54)], fill=WHITE)


def icon_sound_on(c):
    icon_speaker(c)
    c.arc(48, 45, 10, 300, 60, WHITE, 5)
    c.arc(48, 45, 20, 300, 60, WHITE, 5)


def icon_sound_off(c):
    icon_speaker(c)
    c.line([(54, 34), (72, 56)], WHITE, 6)
    c.line([(72, 34), (54, 56)], WHITE, 6)


def round_button(icon, colour, size=90, *extra):
    def make():
        c = Canvas(size, size)

        def both(cc):
            icon(cc)
            for e in extra:
                e(cc)

        draw_round_button(c, size, colour, both)
        return c

    return make


def text_button(label, w, h, colour, size):
    def make():
        c = Canvas(w, h)
        c.rect(2, 6, w - 2, h - 2, fill=shade(colour, 0.6), radius=h * 0.3)
        c.rect(2, 2, w - 2, h - 6, fill=colour, outline=WHITE, width=4, radius=h * 0.3)
        c.text(w / 2, h / 2 - 2, label, size, WHITE, stroke=2, stroke_fill=shade(colour, 0.5))
        return c

    return make


def tick_button(w, h, colour):
    # The gate's confirm key: a tick, the same in every language.
    def make():
        c = Canvas(w, h)
        c.rect(2, 6, w - 2, h - 2, fill=shade(colour, 0.6), radius=h * 0.3)
        c.rect(2, 2, w - 2, h - 6, fill=colour, outline=WHITE, width=4, radius=h * 0.3)
        pts = [(w / 2 - 26, h / 2 - 2), (w / 2 - 8, h / 2 + 16), (w / 2 + 26, h / 2 - 20)]
        c.line(pts, fill=shade(colour, 0.5), width=17)
        c.line(pts, fill=WHITE, width=11)
        return c

    return make


def key(label, size=80, icon=None):
    def make():
        c = Canvas(size, size)
        c.rect(2, 6, size - 2, size - 2, fill=(90, 130, 190), radius=16)
        c.rect(2, 2, size - 2, size - 6, fill=(236, 244, 255), outline=(90, 130, 190), width=3, radius=16)
        if label:
            c.text(size / 2, size / 2 - 2, label, size * 0.5, BLUE_DARK)
        if icon:
            with c.at(0, 0, size / 80.0):
                icon(c)
        return c

    return make


def key_icon_erase(c):
    # The usual "take back" key: an arrow-shaped tag pointing left with a cross in it.
    c.poly([(14, 38), (30, 20), (66, 20), (66, 56), (30, 56)], fill=BLUE_DARK)
    c.line([(38, 29), (56, 47)], (236, 244, 255), 6)
    c.line([(56, 29), (38, 47)], (236, 244, 255), 6)


# ---------------------------------------------------------------- panels and small pictures


def panel(w, h, fill, border, title_col=None):
    def make():
        c = Canvas(w, h)
        c.rect(4, 10, w - 4, h - 2, fill=rgba(INK, 90), radius=36)
        c.rect(4, 4, w - 4, h - 10, fill=fill, outline=border, width=8, radius=36)
        if title_col:
            c.rect(24, 20, w - 24, 80, fill=title_col, radius=22)
        return c

    return make


# The sum gate draws its sum and the typed digits from these, not from a font found at run time.
SUM_GLYPHS = [(str(d), str(d)) for d in range(10)] + [("plus", "+"), ("equals", "=")]


def sum_glyph(ch):
    def make():
        c = Canvas(30, 48)
        c.text(15, 24, ch, 44, INK)
        return c

    return make


def add_sum_glyphs(add, folder):
    for name, ch in SUM_GLYPHS:
        add(folder + "sum_%s.png" % name, sum_glyph(ch), "sum gate glyph " + ch, "SampleLb, AnswerLb")


def calculator_bg():
    w, h = 560, 460
    c = panel(w, h, (255, 248, 220), ORANGE)()
    # A padlock at the top left says "for grown-ups"; the gate's caption says it in words beside it.
    x = 90
    c.rect(x - 22, 30, x + 22, 76, fill=None, outline=GREY_DARK, width=7, radius=20)
    c.rect(x - 32, 50, x + 32, 96, fill=YELLOW, outline=YELLOW_DARK, width=4, radius=8)
    c.circle(x, 70, 6, fill=INK)
    c.rect(x - 3, 70, x + 3, 84, fill=INK)
    c.rect(40, 110, w - 40, 180, fill=WHITE, outline=(240, 200, 140), width=3, radius=16)
    return c


def answer_box():
    c = Canvas(150, 80)
    c.rect(2, 2, 148, 78, fill=WHITE, outline=BLUE, width=4, radius=16)
    return c


def settings_bg():
    band = (196, 224, 250)
    c = panel(640, 460, (226, 242, 255), BLUE, band)()
    # A flat, muted gear names the panel; with no disc, rim or shine it does not read as a button.
    ink = (120, 160, 212)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        c.line([(320 + 14 * math.cos(a), 50 + 14 * math.sin(a)), (320 + 23 * math.cos(a), 50 + 23 * math.sin(a))],
               ink, 9, round_caps=False)
    c.circle(320, 50, 17, fill=ink)
    c.circle(320, 50, 7, fill=band)
    return c


def menu_title():
    w, h = 480, 140
    c = Canvas(w, h)
    cols = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE, PINK]
    word = "Vroomly"
    for i, ch in enumerate(word):
        x = 50 + i * 63
        y = 70 + (8 if i % 2 else -6)
        c.text(x, y + 5, ch, 92, rgba(INK, 255), stroke=5, stroke_fill=INK)
        c.text(x, y, ch, 92, cols[i], stroke=5, stroke_fill=WHITE)
    return c


def more_games_picture(kind):
    def make():
        s = 120
        c = Canvas(s, s)
        c.circle(s / 2, s / 2, s / 2 - 3, fill=SKY_LIGHT, outline=WHITE, width=5)
        with c.at(0, 0, s / 120):
            if kind == "rocket":
                c.poly([(60, 14), (78, 44), (78, 86), (42, 86), (42, 44)], fill=WHITE, outline=INK, width=3)
                c.circle(60, 54, 10, fill=GLASS, outline=INK, width=3)
                c.poly([(42, 66), (28, 92), (42, 86)], fill=RED, outline=INK, width=3)
                c.poly([(78, 66), (92, 92), (78, 86)], fill=RED, outline=INK, width=3)
                draw_flame(c, 60, 88, -10)
            elif kind == "train":
                c.rect(18, 50, 80, 86, fill=GREEN, outline=INK, width=3, radius=4)
                c.rect(60, 30, 96, 86, fill=RED, outline=INK, width=3, radius=4)
                c.rect(68, 38, 88, 56, fill=GLASS, outline=INK, width=2)
                c.rect(28, 36, 40, 50, fill=GREY_DARK, outline=INK, width=2)
                for x in (32, 62, 88):
                    c.circle(x, 90, 9, fill=BLACK)
            else:
                c.poly([(16, 70), (104, 70), (88, 94), (30, 94)], fill=RED, outline=INK, width=3)
                c.line([(60, 70), (60, 20)], BROWN, 4)
                c.poly([(62, 22), (92, 64), (62, 64)], fill=WHITE, outline=INK, width=3)
                c.rect(10, 94, 110, 104, fill=rgba(BLUE, 200), radius=4)
        return c

    return make


def stars_panel_bg():
    # A deep blue plate with a gold rim: pale unlit stars and gold lit ones both stand out on it.
    c = Canvas(120, 96)
    c.rect(4, 10, 116, 94, fill=rgba(INK, 80), radius=38)
    c.rect(2, 2, 118, 88, fill=rgba((52, 84, 168), 235), outline=(255, 204, 80), width=5, radius=38)
    c.rect(16, 10, 104, 28, fill=rgba(WHITE, 40), radius=9)
    return c


def arrow_hint():
    w, h = 100, 120
    c = Canvas(w, h)
    pts = [(30, 4), (70, 4), (70, 62), (94, 62), (50, 116), (6, 62), (30, 62)]
    c.poly(pts, fill=ORANGE, outline=WHITE, width=6)
    c.rect(38, 10, 46, 60, fill=rgba(WHITE, 110), radius=3)
    return c


def particle_dot(size=32):
    c = Canvas(size, size)
    m = size / 2
    for i in range(10):
        f = 1 - i / 10
        c.circle(m, m, m * f, fill=rgba(WHITE, int(26 + i * 8)))
    return c


def sparkle(size=24):
    c = Canvas(size, size)
    m = size / 2
    c.poly(star_pts(m, m, m - 1, m * 0.18, n=4), fill=WHITE)
    c.circle(m, m, m * 0.3, fill=WHITE)
    return c


def one(fn, w, h, *args):
    def make():
        c = Canvas(w, h)
        fn(c, *args)
        return c

    return make


def page(fn):
    return one(fn, PAGE_W, PAGE_H, PAGE_W, PAGE_H)


def trunk_rect():
    c = Canvas(72, 24)
    c.rect(0, 0, 72, 24, fill=(255, 0, 255, 110))
    return c


BALLOON_COLOURS = [("red", RED), ("blue", BLUE), ("green", GREEN), ("yellow", YELLOW), ("purple", PURPLE),
                   ("orange", ORANGE), ("pink", PINK)]


# ---------------------------------------------------------------- the catalogue

def catalogue():
    """(path under content/res, maker, what it shows, intended node name)"""
    out = []

    def add(path, make, what, node):
        out.append((path, make, what, node))

    m = "MenuScene/"
    add(m + "menu_bg.png", one(draw_menu_bg, 1136, 640), "menu background: sky, hills, flowers, road", "background")
    add(m + "menu_title.png", menu_title, "game title letters", "Title")
    for name, fn in MENU_PAGES:
        add(m + "page_%s.png" % name, page(fn), "menu page picture of the %s level" % name, "Btn (page button)")
    add(m + "btn_left.png", round_button(icon_arrow_left, BLUE), "left arrow", "BtnLeft")
    add(m + "btn_left_disabled.png", round_button(icon_arrow_left, GREY), "left arrow, disabled", "BtnLeft")
    add(m + "btn_right.png", round_button(icon_arrow_right, BLUE), "right arrow", "BtnRight")
    add(m + "btn_right_disabled.png", round_button(icon_arrow_right, GREY), "right arrow, disabled", "BtnRight")
    add(m + "btn_play.png", round_button(icon_play, GREEN, 150), "big play button", "BtnPlay")
    add(m + "btn_settings.png", round_button(icon_gear, GREY_DARK), "settings gear", "SettingsBtn")
    # One close sign for every panel.
    add(m + "btn_close.png", round_button(icon_close, RED, 80), "close cross", "BtnClose, Exit")
    add(m + "btn_ok.png", tick_button(140, 80, GREEN), "confirm key: a white tick, no word", "BtnOK")
    add(m + "key_bg.png", key(""), "digit key, blank (for a button with a title)", "0 .. 9")
    for d in range(10):
        add(m + "key_%d.png" % d, key(str(d)), "digit key %d" % d, str(d))
    add(m + "key_erase.png", key("", icon=key_icon_erase), "erase key: an arrow back with a cross", "BtnErase")
    add(m + "btn_rating.png", round_button(icon_rating, ORANGE), "rate-us star", "RatingBtn")
    add(m + "sound_on.png", round_button(icon_sound_on, GREEN), "speaker with waves (check box background)",
        "Sound")
    add(m + "sound_off.png", round_button(icon_sound_off, GREY), "speaker crossed (check box selected mark)",
        "Sound")
    add(m + "settings_bg.png", settings_bg, "settings panel background", "settingsLayer background")
    add(m + "calculator_bg.png", calculator_bg, "parental gate panel with padlock and a sum strip", "BG")
    add(m + "answer_box.png", answer_box, "answer field", "Answer")
    add_sum_glyphs(add, m)
    for kind in ("rocket", "train", "boat"):
        add(m + "more_games_%s.png" % kind, more_games_picture(kind), "more-games picture: " + kind,
            "child of images")
    add(m + "btn_more_games_EN.png", text_button("MORE GAMES", 240, 76, PURPLE, 26), "more-games button, English",
        "btnAdsEN")
    add(m + "btn_more_games_RU.png", text_button("ЕЩЁ ИГРЫ", 240, 76, PURPLE, 28), "more-games button, Russian",
        "btnAdsRU")

    g = "GameMenuLayer/"
    add(g + "btn_home.png", round_button(icon_home, ORANGE), "home", "BtnHome")
    add(g + "btn_reload.png", round_button(icon_reload, BLUE), "replay", "BtnReload")
    add(g + "btn_next.png", round_button(icon_next, GREEN), "next level", "BtnNext")
    add(g + "btn_music_on.png", round_button(icon_note, PURPLE), "music on (check box background)", "BtnMusic")
    add(g + "btn_music_off.png", round_button(icon_note, GREY, 90, icon_slash), "music off (check box selected mark)",
        "BtnMusic")
    add(g + "star_on.png", one(lambda c: draw_star(c, 32, 34, 30, YELLOW, ORANGE, 3), 64, 64), "lit star", "Star")
    # Unlit is an outline round a dark hollow, so it reads apart from the solid gold one by its
    # shape and by its luminance, without its colour.
    add(g + "star_off.png", one(lambda c: draw_star(c, 32, 34, 29, UNLIT_STAR_FILL, (214, 224, 244), 4, False), 64, 64),
        "unlit star", "Star")
    add(g + "stars_panel.png", stars_panel_bg, "stars panel background, nine-slice insets 44", "Panel")
    add(g + "arrow.png", arrow_hint, "hint arrow pointing down", "arrow")

    b = "Baloons/"
    for name, col in BALLOON_COLOURS:
        add(b + "balloon_%s.png" % name, one(draw_balloon, 90, 130, col), name + " balloon", "child of SpritesNode")
    add(b + "blast_particle.png", particle_dot, "soft white dot, texture of Blast.plist", "(particle texture)")

    s = "SunCloudLayer/"
    add(s + "sun.png", one(draw_sun, 160, 160, 160), "smiling sun with rays", "Sun")
    for i, (w, h) in enumerate(((220, 120), (180, 100), (260, 130))):
        add(s + "cloud_%d.png" % (i + 1), one(draw_cloud, w, h, w, h, i), "cloud", "Cloud%d" % (i + 1))

    t = "TaxiScene/"
    add(t + "airport_bg.png", one(draw_airport_bg, 1136, 640), "airport: terminal, tower, runway, apron",
        "background")
    add(t + "plane.png", one(draw_plane, 420, 150), "plane facing right, cargo doors behind the wing", "Plane")
    add(t + "plane_shadow.png", one(draw_plane_shadow, 400, 40), "plane's shadow", "plane_shadow.png")
    for i, col in enumerate(SUITCASE_COLOURS):
        add(t + "suitcase_%d.png" % (i + 1), one(draw_suitcase, 70, 60, col), "suitcase", "picture in Suitcase")
    makers = {
        "yellowtaxi_1.png": lambda: one(draw_taxi_body, 360, 150),
        "taxi_trunk.png": lambda: one(draw_taxi_trunk, 72, 24),
        "taxi_trunk_rect.png": lambda: trunk_rect,
        "taxi_lid.png": lambda: one(draw_taxi_lid, 82, 32),
        "taxi_wheel.png": lambda: one(draw_taxi_wheel, 64, 64),
        "taxi_roof_glow.png": lambda: one(draw_glow, 100, 50, 100, 50, (255, 240, 120)),
        "taxi_tail_glow.png": lambda: one(draw_glow, 40, 44, 40, 44, (255, 40, 40)),
        "taxi_head_beam.png": lambda: one(draw_head_beam, 130, 44),
        "taxi_driver.png": lambda: one(draw_driver, 36, 34, "cap"),
    }
    seen = set()
    for f, node, _, what in TAXI_PARTS:
        if f not in seen:
            seen.add(f)
            add(t + f, makers[f](), what, node)
    add(t + "taxi_sparkle.png", sparkle, "four-point sparkle, texture of taxi_light.plist", "(particle texture)")
    for module in level_modules("art"):
        module.pictures(add)
    return out


def preview(out_dir):
    """Assembled pictures to eyeball the parts together; not shipped."""
    os.makedirs(out_dir, exist_ok=True)
    c = Canvas(1136, 640)
    draw_airport_bg(c)
    with c.at(120, 330):
        c.paste(one(draw_plane_shadow, 400, 40)(), 10, 150)
        draw_plane(c)
    with c.at(700, 640 - 87 - 170):
        draw_taxi(c)
    for i in range(5):
        with c.at(480 + i * 40, 640 - 87 - 60 - (i % 2) * 60):
            draw_suitcase(c, SUITCASE_COLOURS[i])
    with c.at(40, 20, 0.6):
        draw_sun(c, 160)
    with c.at(300, 40):
        draw_cloud(c, 220, 120, 0)
    c.result().save(os.path.join(out_dir, "taxi_scene.png"))
    t = Canvas(520, 220, SKY_LIGHT)
    with t.at(140, 20):
        draw_taxi(t)
        for f, node, (x0, y0, x1, y1), _ in TAXI_PARTS:
            if node in ("yellowtaxilight", "yellowtaxilightred_53"):
                pic = {"yellowtaxilight": one(draw_glow, 100, 50, 100, 50, (255, 240, 120)),
                       "yellowtaxilightred_53": one(draw_glow, 40, 44, 40, 44, (255, 40, 40))}[node]()
                t.paste(pic, x0, y0)
    t.result().save(os.path.join(out_dir, "taxi_lights.png"))


# ---------------------------------------------------------------- desktop icon

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def draw_app_icon(c):
    """The menu icon on a 256-point grid: the taxi on its road under the sun, in a rounded tile."""
    c.rect(8, 8, 248, 248, fill=SKY, radius=48)
    c.rect(8, 8, 248, 120, fill=SKY_LIGHT, radius=48)
    c.rect(8, 90, 248, 130, fill=SKY_LIGHT)
    with c.at(150, 14, 0.55):
        draw_sun(c, 160, face=False)
    c.rect(8, 176, 248, 248, fill=GREY_DARK, radius=48)
    c.rect(8, 176, 248, 200, fill=GREY_DARK)
    c.rect(8, 168, 248, 180, fill=GREEN)
    for x in (30, 110, 190):
        c.rect(x, 222, x + 40, 230, fill=WHITE, radius=3)
    with c.at(22, 84, 0.6):
        draw_taxi(c)
    c.rect(8, 8, 248, 248, outline=INK, width=8, radius=48)


def write_icons(out_dir):
    for size in ICON_SIZES:
        c = Canvas(size, size)
        with c.at(0, 0, size / 256):
            draw_app_icon(c)
        c.result().save(os.path.join(out_dir, "vroomly-%d.png" % size), optimize=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content", "res"))
    ap.add_argument("--preview", help="also write assembled previews into this folder")
    ap.add_argument("--list", action="store_true", help="print the catalogue as a Markdown table and stop")
    ap.add_argument("--icons", help="write only the desktop icons, one PNG per size, into this folder")
    ap.add_argument("only", nargs="*", help="draw only the files whose path contains one of these")
    args = ap.parse_args()
    if args.icons:
        os.makedirs(args.icons, exist_ok=True)
        write_icons(args.icons)
        return 0
    items = catalogue()
    if args.list:
        for path, make, what, node in items:
            w, h = make().w, make().h
            print("| `%s` | %dx%d | %s | %s |" % (path, w, h, what, node))
        return 0
    for path, make, _, _ in items:
        if args.only and not any(o in path for o in args.only):
            continue
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        make().result().save(target, optimize=True)
    if args.preview:
        preview(args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main())
