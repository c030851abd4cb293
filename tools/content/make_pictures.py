#!/usr/bin/env python3
"""Draws every picture the game names (res/images.json) at its listed size, in the one look of
tools/content/picture_style.json, into a resource root.

    python3 tools/content/make_pictures.py --out BUILD/res [--sheets DIR]   # pictures (and contact sheets)
    python3 tools/content/make_pictures.py --check                          # every name has a drawer

Drawn with cairo (python3-cairo): vector shapes with antialiasing, the same library the game's renderer uses,
so a picture looks here as it will on screen. Each picture's family (the first folder of its name, or a rule on
its name) picks a drawer; the file name seeds the small variations, so a build always writes the same bytes.
Sprites keep transparent surroundings; backgrounds and floor pages are opaque. Bitmap-font images are drawn
glyph by glyph where their .fnt (or char map) puts each glyph.
"""
import colorsys
import hashlib
import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
STYLE = json.load(open(os.path.join(HERE, "picture_style.json"), encoding="utf-8"))
TABLE = os.path.join(ROOT, "res", "images.json")

try:
    import cairo
except ImportError:  # the check needs no drawing
    cairo = None


# ------------------------------------------------------------------------------------------------ colours
def rgb(name_or_hex):
    h = STYLE["palette"].get(name_or_hex, name_or_hex).lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def shade(c, amount):
    """Lighter for amount > 0, darker for amount < 0, in lightness."""
    hue, light, sat = colorsys.rgb_to_hls(*c)
    light = min(1.0, max(0.0, light + amount))
    return colorsys.hls_to_rgb(hue, light, sat)


def mixc(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


INK, PAPER = rgb("ink"), rgb("paper")
# Panels behind the layouts' paper-white texts: night blue for the large ones, a dark wood for cells.
PANEL_DARK = mixc(rgb("night"), rgb("ink"), 0.15)
PANEL = shade(rgb("wood"), -0.08)
LIGHT = STYLE["light"]


def seeded(name):
    return random.Random(int.from_bytes(hashlib.sha256(name.encode("utf-8")).digest()[:8], "little"))


# ------------------------------------------------------------------------------------------------ painter
class Pen:
    """A cairo context on one picture, with the style's shapes."""

    def __init__(self, w, h, name):
        self.w, self.h, self.name = w, h, name
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.cr = cairo.Context(self.surface)
        self.rng = seeded(name)
        scale = min(w, h)
        o = STYLE["outline"]
        self.line = max(1.0, o["width"] if scale >= 128 else o["smallIconWidth"] * max(0.5, scale / o["smallIconSize"]))

    # paths
    def rounded(self, x, y, w, h, r):
        cr = self.cr
        r = max(0.0, min(r, w / 2, h / 2))
        cr.new_sub_path()
        cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        cr.close_path()

    def fill(self, c, alpha=1.0):
        self.cr.set_source_rgba(*c, alpha)
        self.cr.fill_preserve()

    def stroke(self, c=INK, width=None, alpha=1.0):
        self.cr.set_source_rgba(*c, alpha)
        self.cr.set_line_width(width or self.line)
        self.cr.set_line_join(cairo.LINE_JOIN_ROUND)
        self.cr.set_line_cap(cairo.LINE_CAP_ROUND)
        self.cr.stroke()

    def rect(self, x, y, w, h, c, alpha=1.0):
        self.cr.rectangle(x, y, w, h)
        self.cr.set_source_rgba(*c, alpha)
        self.cr.fill()

    def plate(self, x, y, w, h, c, radius=None, outline=True, band=True):
        """The style's shape: flat colour, a lighter band on top from the upper-left light, a dark outline."""
        if radius is None:
            radius = STYLE["radius"]["panel" if min(w, h) >= 96 else "small"] * min(1.0, min(w, h) / 60)
        inset = self.line / 2
        x, y, w, h = x + inset, y + inset, w - 2 * inset, h - 2 * inset
        self.rounded(x, y, w, h, radius)
        self.fill(c)
        self.cr.new_path()
        if band:
            self.cr.save()
            self.rounded(x, y, w, h, radius)
            self.cr.clip()
            self.rect(x, y, w, h * LIGHT["bandShare"], shade(c, LIGHT["bandLighten"]))
            self.rect(x, y + h * 0.86, w, h * 0.14, shade(c, -LIGHT["shadowDarken"]))
            self.cr.restore()
        if outline:
            self.rounded(x, y, w, h, radius)
            self.stroke()

    def disc(self, cx, cy, r, c, outline=True, band=True):
        self.cr.arc(cx, cy, r, 0, 2 * math.pi)
        self.fill(c)
        self.cr.new_path()
        if band:
            self.cr.save()
            self.cr.arc(cx, cy, r, 0, 2 * math.pi)
            self.cr.clip()
            self.rect(cx - r, cy - r, 2 * r, 2 * r * LIGHT["bandShare"] * 1.3, shade(c, LIGHT["bandLighten"]))
            self.cr.restore()
        if outline:
            self.cr.arc(cx, cy, r, 0, 2 * math.pi)
            self.stroke()

    def glow(self, cx, cy, r, c, alpha=0.9, ring=False):
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
        if ring:
            g.add_color_stop_rgba(0.0, *c, 0.0)
            g.add_color_stop_rgba(0.62, *c, 0.0)
            g.add_color_stop_rgba(0.8, *c, alpha)
            g.add_color_stop_rgba(1.0, *c, 0.0)
        else:
            g.add_color_stop_rgba(0.0, *shade(c, 0.3), alpha)
            g.add_color_stop_rgba(0.45, *c, alpha * 0.6)
            g.add_color_stop_rgba(1.0, *c, 0.0)
        self.cr.set_source(g)
        self.cr.arc(cx, cy, r, 0, 2 * math.pi)
        self.cr.fill()

    def poly(self, points, c=None, outline=True, width=None):
        self.cr.move_to(*points[0])
        for p in points[1:]:
            self.cr.line_to(*p)
        self.cr.close_path()
        if c is not None:
            self.fill(c)
        if outline:
            self.stroke(width=width)
        self.cr.new_path()

    def lines(self, points, c=INK, width=None, alpha=1.0):
        self.cr.move_to(*points[0])
        for p in points[1:]:
            self.cr.line_to(*p)
        self.stroke(c, width, alpha)

    def text(self, s, cx, cy, size, c=PAPER, outline=True, face=None):
        cr = self.cr
        cr.select_font_face(face or STYLE["type"]["face"], cairo.FONT_SLANT_NORMAL,
                            cairo.FONT_WEIGHT_BOLD if STYLE["type"]["bold"] else cairo.FONT_WEIGHT_NORMAL)
        cr.set_font_size(size)
        ext = cr.text_extents(s)
        x = cx - ext.width / 2 - ext.x_bearing
        y = cy - ext.height / 2 - ext.y_bearing
        cr.move_to(x, y)
        cr.text_path(s)
        if outline:
            cr.set_source_rgba(*INK, 1.0)
            cr.set_line_width(max(1.5, size * 0.12))
            cr.set_line_join(cairo.LINE_JOIN_ROUND)
            cr.stroke_preserve()
        cr.set_source_rgba(*c, 1.0)
        cr.fill()

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if path.lower().endswith((".jpg", ".jpeg")):
            from PIL import Image  # JPEG only: cairo writes PNG alone
            data = bytes(self.surface.get_data())
            img = Image.frombuffer("RGBA", (self.w, self.h), data, "raw", "BGRA", 0, 1).convert("RGB")
            img.save(path, "JPEG", quality=88)
        else:
            self.surface.write_to_png(path)


# ------------------------------------------------------------------------------------------------ signs
# What a button does, said by a sign drawn in a box (x, y, size) on it.
def sign(p, kind, cx, cy, s, c=PAPER):
    cr = p.cr
    lw = max(2.0, s * 0.1)
    if kind == "pause":
        for dx in (-0.2, 0.2):
            p.plate(cx + dx * s - s * 0.1, cy - s * 0.32, s * 0.2, s * 0.64, c, radius=s * 0.05, band=False)
    elif kind == "close":
        for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
            p.lines([(cx + a[0] * s * 0.3, cy + a[1] * s * 0.3), (cx + b[0] * s * 0.3, cy + b[1] * s * 0.3)], INK, lw * 1.8)
            p.lines([(cx + a[0] * s * 0.3, cy + a[1] * s * 0.3), (cx + b[0] * s * 0.3, cy + b[1] * s * 0.3)], c, lw)
    elif kind == "back":
        pts = [(cx - s * 0.35, cy), (cx, cy - s * 0.3), (cx, cy - s * 0.12), (cx + s * 0.35, cy - s * 0.12),
               (cx + s * 0.35, cy + s * 0.12), (cx, cy + s * 0.12), (cx, cy + s * 0.3)]
        p.poly(pts, c)
    elif kind == "next" or kind == "play":
        p.poly([(cx - s * 0.22, cy - s * 0.32), (cx + s * 0.32, cy), (cx - s * 0.22, cy + s * 0.32)], c)
    elif kind == "gear":
        for k in range(8):
            a = k * math.pi / 4
            cr.save()
            cr.translate(cx, cy)
            cr.rotate(a)
            p.plate(-s * 0.08, -s * 0.42, s * 0.16, s * 0.2, c, radius=s * 0.03, band=False)
            cr.restore()
        p.disc(cx, cy, s * 0.3, c, band=False)
        p.disc(cx, cy, s * 0.11, INK, outline=False, band=False)
    elif kind == "coin":
        p.disc(cx, cy, s * 0.36, rgb("gold"))
        p.cr.rectangle(cx - s * 0.09, cy - s * 0.09, s * 0.18, s * 0.18)
        p.stroke()
    elif kind == "ingot":
        g = rgb("gold")
        p.poly([(cx - s * 0.42, cy - s * 0.05), (cx - s * 0.28, cy + s * 0.25), (cx + s * 0.28, cy + s * 0.25),
                (cx + s * 0.42, cy - s * 0.05), (cx + s * 0.2, cy + s * 0.02), (cx, cy - s * 0.28),
                (cx - s * 0.2, cy + s * 0.02)], g)
        p.poly([(cx - s * 0.16, cy + s * 0.02), (cx, cy - s * 0.2), (cx + s * 0.16, cy + s * 0.02)], shade(g, 0.2))
    elif kind == "wheel":
        p.disc(cx, cy, s * 0.4, rgb("paper"))
        for k in range(6):
            a = k * math.pi / 3
            cr.move_to(cx, cy)
            cr.arc(cx, cy, s * 0.4, a, a + math.pi / 3)
            cr.close_path()
            p.fill(rgb("vermilion") if k % 2 else rgb("gold"))
            p.stroke(width=lw * 0.5)
        p.disc(cx, cy, s * 0.1, INK, outline=False)
    elif kind == "fist":
        p.plate(cx - s * 0.3, cy - s * 0.22, s * 0.6, s * 0.44, c, radius=s * 0.14)
        for k in range(3):
            p.lines([(cx - s * 0.12 + k * s * 0.14, cy - s * 0.2), (cx - s * 0.12 + k * s * 0.14, cy + s * 0.02)],
                    INK, lw * 0.6)
        p.plate(cx - s * 0.34, cy - s * 0.02, s * 0.22, s * 0.22, c, radius=s * 0.08)
    elif kind == "bag":
        cr.move_to(cx - s * 0.12, cy - s * 0.2)
        cr.curve_to(cx - s * 0.5, cy, cx - s * 0.45, cy + s * 0.38, cx, cy + s * 0.38)
        cr.curve_to(cx + s * 0.45, cy + s * 0.38, cx + s * 0.5, cy, cx + s * 0.12, cy - s * 0.2)
        cr.close_path()
        p.fill(rgb("gold"))
        p.stroke()
        p.poly([(cx - s * 0.2, cy - s * 0.38), (cx + s * 0.2, cy - s * 0.38), (cx + s * 0.1, cy - s * 0.2),
                (cx - s * 0.1, cy - s * 0.2)], rgb("gold"))
        p.lines([(cx - s * 0.14, cy - s * 0.2), (cx + s * 0.14, cy - s * 0.2)], rgb("vermilion"), lw)
    elif kind == "person":
        p.disc(cx, cy - s * 0.18, s * 0.16, c)
        cr.arc(cx, cy + s * 0.36, s * 0.32, math.pi, 2 * math.pi)
        cr.close_path()
        p.fill(c)
        p.stroke()
    elif kind == "help":
        p.text("?", cx, cy, s * 0.75, c)
    elif kind == "plus":
        p.plate(cx - s * 0.08, cy - s * 0.32, s * 0.16, s * 0.64, c, radius=s * 0.04, band=False)
        p.plate(cx - s * 0.32, cy - s * 0.08, s * 0.64, s * 0.16, c, radius=s * 0.04, band=False)
    elif kind == "heart":
        cr.move_to(cx, cy + s * 0.3)
        cr.curve_to(cx - s * 0.5, cy - s * 0.05, cx - s * 0.2, cy - s * 0.45, cx, cy - s * 0.15)
        cr.curve_to(cx + s * 0.2, cy - s * 0.45, cx + s * 0.5, cy - s * 0.05, cx, cy + s * 0.3)
        p.fill(rgb("vermilion"))
        p.stroke()
    elif kind == "lock":
        cr.arc(cx, cy - s * 0.08, s * 0.18, math.pi, 2 * math.pi)
        p.stroke(width=lw * 1.2)
        p.plate(cx - s * 0.28, cy - s * 0.08, s * 0.56, s * 0.42, rgb("gold"), radius=s * 0.06)
    elif kind == "music":
        p.disc(cx - s * 0.15, cy + s * 0.22, s * 0.12, c)
        p.lines([(cx - s * 0.04, cy + s * 0.22), (cx - s * 0.04, cy - s * 0.3), (cx + s * 0.25, cy - s * 0.2)], INK,
                lw * 1.6)
        p.lines([(cx - s * 0.04, cy + s * 0.22), (cx - s * 0.04, cy - s * 0.3), (cx + s * 0.25, cy - s * 0.2)], c, lw)
    elif kind == "sound":
        p.poly([(cx - s * 0.3, cy - s * 0.1), (cx - s * 0.15, cy - s * 0.1), (cx + s * 0.05, cy - s * 0.3),
                (cx + s * 0.05, cy + s * 0.3), (cx - s * 0.15, cy + s * 0.1), (cx - s * 0.3, cy + s * 0.1)], c)
        for r in (0.18, 0.3):
            cr.arc(cx + s * 0.05, cy, s * r, -math.pi / 4, math.pi / 4)
            p.stroke(width=lw)
    elif kind == "tick":
        p.lines([(cx - s * 0.28, cy), (cx - s * 0.05, cy + s * 0.25), (cx + s * 0.3, cy - s * 0.25)], INK, lw * 2)
        p.lines([(cx - s * 0.28, cy), (cx - s * 0.05, cy + s * 0.25), (cx + s * 0.3, cy - s * 0.25)], c, lw)
    elif kind == "video":
        p.plate(cx - s * 0.34, cy - s * 0.22, s * 0.68, s * 0.44, c, radius=s * 0.08)
        p.poly([(cx - s * 0.08, cy - s * 0.12), (cx + s * 0.14, cy), (cx - s * 0.08, cy + s * 0.12)], INK, False)
    elif kind == "chest":
        chest_shape(p, cx - s * 0.4, cy - s * 0.3, s * 0.8, s * 0.6, rgb("wood"), False)
    elif kind == "star":
        pts = []
        for k in range(10):
            r = s * (0.4 if k % 2 == 0 else 0.17)
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        p.poly(pts, rgb("gold"))
    elif kind == "book":
        p.plate(cx - s * 0.3, cy - s * 0.36, s * 0.6, s * 0.72, rgb("vermilion"), radius=s * 0.05)
        p.rect(cx - s * 0.22, cy - s * 0.26, s * 0.44, s * 0.14, PAPER)
    elif kind == "flag":
        p.lines([(cx - s * 0.3, cy + s * 0.4), (cx - s * 0.3, cy - s * 0.4)], INK, lw * 1.4)
        p.poly([(cx - s * 0.3, cy - s * 0.38), (cx + s * 0.35, cy - s * 0.22), (cx - s * 0.3, cy - s * 0.04)],
               rgb("vermilion"))
    elif kind == "throw":
        weapon_shape(p, "broadsword", cx, cy, s * 0.9, -35)
        p.lines([(cx - s * 0.42, cy + s * 0.3), (cx - s * 0.15, cy + s * 0.3)], c, lw)
    else:  # a dot: something to press
        p.disc(cx, cy, s * 0.2, c)


def chest_shape(p, x, y, w, h, c, open_):
    metal = rgb("gold")
    if open_:
        p.glow(x + w / 2, y + h * 0.35, w * 0.6, rgb("gold"), 0.8)
        p.poly([(x + w * 0.05, y + h * 0.4), (x + w * 0.15, y), (x + w * 0.85, y), (x + w * 0.95, y + h * 0.4)],
               shade(c, -0.15))
    else:
        p.plate(x, y, w, h * 0.42, shade(c, 0.05), radius=w * 0.12)
    p.plate(x, y + h * 0.38, w, h * 0.62, c, radius=w * 0.05)
    p.rect(x + w * 0.08, y + h * 0.38, w * 0.08, h * 0.6, metal)
    p.rect(x + w * 0.84, y + h * 0.38, w * 0.08, h * 0.6, metal)
    p.plate(x + w * 0.42, y + h * 0.34, w * 0.16, h * 0.2, metal, radius=w * 0.03)


def weapon_shape(p, kind, cx, cy, s, angle):
    cr = p.cr
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(math.radians(angle))
    steel, wood = rgb("stone"), rgb("wood")
    if kind in ("sword", "broadsword"):
        width = s * (0.09 if kind == "sword" else 0.16)
        tip = [(-s * 0.18, -width / 2), (s * 0.42, -width / 2), (s * 0.48, 0), (s * 0.42 if kind == "sword" else s * 0.36, width / 2),
               (-s * 0.18, width / 2)]
        p.poly(tip, shade(steel, 0.25))
        p.plate(-s * 0.22, -s * 0.1, s * 0.05, s * 0.2, rgb("gold"), radius=s * 0.02, band=False)
        p.plate(-s * 0.45, -s * 0.035, s * 0.24, s * 0.07, wood, radius=s * 0.03, band=False)
    elif kind in ("staff", "spear"):
        p.plate(-s * 0.48, -s * 0.035, s * (0.86 if kind == "spear" else 0.96), s * 0.07, wood, radius=s * 0.03,
                band=False)
        if kind == "spear":
            p.poly([(s * 0.36, -s * 0.08), (s * 0.5, 0), (s * 0.36, s * 0.08), (s * 0.3, 0)], shade(steel, 0.25))
            p.poly([(s * 0.3, 0), (s * 0.24, -s * 0.08), (s * 0.24, s * 0.08)], rgb("vermilion"))
    elif kind == "fist" or kind == "gloves":
        cr.restore()
        sign(p, "fist", cx, cy, s * 0.9, rgb("vermilion") if kind == "gloves" else PAPER)
        return
    elif kind == "palm":
        cr.restore()
        p.plate(cx - s * 0.22, cy - s * 0.1, s * 0.44, s * 0.4, PAPER, radius=s * 0.12)
        for k in range(4):
            p.plate(cx - s * 0.22 + k * s * 0.115, cy - s * 0.4, s * 0.1, s * 0.34, PAPER, radius=s * 0.05, band=False)
        return
    elif kind in ("dart", "knife"):
        p.poly([(-s * 0.3, -s * 0.06), (s * 0.4, 0), (-s * 0.3, s * 0.06)], shade(steel, 0.25))
        p.plate(-s * 0.45, -s * 0.04, s * 0.16, s * 0.08, rgb("vermilion"), radius=s * 0.03, band=False)
    elif kind == "arrow":
        p.lines([(-s * 0.45, 0), (s * 0.35, 0)], wood, s * 0.05)
        p.poly([(s * 0.32, -s * 0.08), (s * 0.48, 0), (s * 0.32, s * 0.08)], steel)
        p.poly([(-s * 0.45, 0), (-s * 0.36, -s * 0.08), (-s * 0.3, 0), (-s * 0.36, s * 0.08)], rgb("vermilion"))
    cr.restore()


# ------------------------------------------------------------------------------------------------ families
def floor_page(p, theme, name):
    """One storey's half page of a tower floor: the far wall, the theme's shapes, the floor band the fighters
    stand on. Opaque; the pages of one floor join at their left and right edges (all shapes repeat within)."""
    fam = STYLE["families"].get(theme, STYLE["families"]["warehouse"])
    w, h = p.w, p.h
    wall, floor, accent, far = (rgb(fam[k]) for k in ("wall", "floor", "accent", "far"))
    wall = mixc(wall, rgb(fam["far"]), 0.45)
    base = os.path.basename(name)
    top = base.startswith("t_")
    if "_s" in base:
        front_overlay(p, fam)
        return
    floor_top = h * 0.8
    p.rect(0, 0, w, h, shade(wall, -0.05))
    p.rect(0, 0, w, h * 0.12, shade(wall, -0.14))  # the storey's ceiling beam
    p.rect(0, h * 0.12, w, h * 0.015, shade(wall, -0.25))
    rng = p.rng
    period = w / 4
    for k in range(4):
        x0 = k * period
        if theme == "warehouse":
            p.rect(x0 + period * 0.45, h * 0.12, period * 0.1, floor_top - h * 0.12, shade(rgb("wood"), -0.12))
            for j in range(2):
                cw = period * 0.3
                p.plate(x0 + period * 0.08 + j * cw * 0.9, floor_top - cw * (1 + j * 0.0) - j * cw * 0.6, cw, cw,
                        mixc(rgb("wood"), wall, 0.45), radius=4, band=True)
            p.glow(x0 + period * 0.5, h * 0.2, period * 0.3, rgb("gold"), 0.35)
        elif theme == "desert":
            p.rect(x0 + period * 0.2, h * 0.3, period * 0.6, floor_top - h * 0.3, mixc(rgb("paper"), wall, 0.4))
            p.rect(x0 + period * 0.35, h * 0.45, period * 0.3, floor_top - h * 0.45, shade(wall, -0.2))
        elif theme == "teahouse":
            p.disc(x0 + period * 0.5, h * 0.26, period * 0.08, rgb("vermilion"))
            p.glow(x0 + period * 0.5, h * 0.26, period * 0.3, rgb("gold"), 0.3)
            p.plate(x0 + period * 0.18, floor_top - period * 0.25, period * 0.64, period * 0.08,
                    mixc(rgb("wood"), wall, 0.3), radius=4)
            p.rect(x0 + period * 0.25, floor_top - period * 0.17, period * 0.05, period * 0.17, shade(rgb("wood"), -0.2))
            p.rect(x0 + period * 0.7, floor_top - period * 0.17, period * 0.05, period * 0.17, shade(rgb("wood"), -0.2))
        elif theme == "kungfuplaza":
            p.rect(x0 + period * 0.44, h * 0.18, period * 0.04, floor_top - h * 0.18, shade(rgb("wood"), -0.1))
            p.poly([(x0 + period * 0.48, h * 0.2), (x0 + period * 0.78, h * 0.26), (x0 + period * 0.48, h * 0.32)],
                   mixc(rgb("vermilion"), wall, 0.3), True, p.line * 0.6)
        else:  # greentower
            p.poly([(x0, h * 0.3), (x0 + period * 0.5, h * 0.2), (x0 + period, h * 0.3)], shade(rgb("jade"), -0.15))
            p.rect(x0 + period * 0.3, h * 0.35, period * 0.4, floor_top - h * 0.4, mixc(rgb("night"), wall, 0.5))
    if top:
        p.rect(0, 0, w, h * 0.35, mixc(rgb(fam["far"]), PAPER, 0.3))
    # The floor band, its front edge, its boards or tiles.
    p.rect(0, floor_top, w, h - floor_top, shade(floor, -0.12))
    p.rect(0, floor_top, w, h * 0.02, shade(floor, 0.1))
    for k in range(8):
        x = (k + 0.5) * w / 8
        p.lines([(x, floor_top + h * 0.02), (x - w * 0.02, h)], shade(floor, -0.25), p.line * 0.5)
    p.rect(0, h - h * 0.03, w, h * 0.03, shade(floor, -0.3))


def front_overlay(p, fam):
    """What stands between the camera and the fighters ("_s" pages, drawn half see-through in front of
    them): a low beam along the bottom and a post at each quarter; the rest is clear."""
    w, h = p.w, p.h
    wood = shade(rgb(fam["wall"]), -0.2)
    p.rect(0, h * 0.86, w, h * 0.14, wood)
    p.rect(0, h * 0.86, w, h * 0.025, shade(wood, LIGHT["bandLighten"]))
    for k in range(4):
        x = (k + 0.5) * w / 4
        p.rect(x - w * 0.012, h * 0.45, w * 0.024, h * 0.41, wood)


def sky_page(p, name):
    """The desert's far sky and dunes, behind its floor pages."""
    w, h = p.w, p.h
    p.rect(0, 0, w, h, mixc(rgb("sky"), PAPER, 0.35))
    p.disc(w * 0.7, h * 0.25, min(w, h) * 0.08, rgb("gold"), band=False)
    for k, t in enumerate((0.55, 0.7, 0.85)):
        c = mixc(rgb("gold"), rgb("wood"), k * 0.3)
        p.cr.move_to(0, h)
        for i in range(9):
            x = i * w / 8
            p.cr.line_to(x, h * t + math.sin(i * 1.3 + k) * h * 0.04)
        p.cr.line_to(w, h)
        p.cr.close_path()
        p.fill(c)
        p.cr.new_path()


def scenery(p, name, tint="night"):
    """A wide opaque backdrop: ink mountains over paper, tinted by the scene."""
    w, h = p.w, p.h
    c = rgb(tint)
    p.rect(0, 0, w, h, mixc(PAPER, c, 0.25))
    for k in range(3):
        col = mixc(mixc(PAPER, c, 0.45), INK, k * 0.25)
        p.cr.move_to(0, h)
        x = 0.0
        while x <= w + 1:
            p.cr.line_to(x, h * (0.45 + k * 0.15) - abs(math.sin(x / w * 6 + k * 2 + p.rng.random())) * h * 0.18)
            x += w / 24
        p.cr.line_to(w, h)
        p.cr.close_path()
        p.fill(col)
        p.cr.new_path()
    p.disc(w * 0.8, h * 0.2, min(w, h) * 0.06, rgb("vermilion"), outline=False, band=False)


def ray(p):
    """Soft light: a glow stretched over the picture, strongest in its middle."""
    p.cr.save()
    p.cr.translate(p.w / 2, p.h / 2)
    p.cr.scale(p.w / 2, p.h / 2)
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    g.add_color_stop_rgba(0, *shade(rgb("gold"), 0.3), 0.55)
    g.add_color_stop_rgba(1, *rgb("gold"), 0.0)
    p.cr.set_source(g)
    p.cr.arc(0, 0, 1, 0, 2 * math.pi)
    p.cr.fill()
    p.cr.restore()


def dotted(p, trail):
    """The map's paths between cards: ink dots along the picture's long side."""
    long_, short = max(p.w, p.h), min(p.w, p.h)
    step = short * 2.5
    k = step / 2
    while k < long_:
        x, y = (k, p.h / 2) if p.w >= p.h else (p.w / 2, k)
        p.disc(x, y, short * 0.45, rgb("gold") if trail else INK, outline=False, band=False)
        k += step


def overlay(p, alpha=0.7):
    p.rect(0, 0, p.w, p.h, rgb("night"), alpha)


def band(p):
    """A pop-up's band across the screen, night blue edged in vermilion."""
    p.rect(0, 0, p.w, p.h, PANEL_DARK)
    p.rect(0, 0, p.w, p.h * 0.04, rgb("vermilion"))
    p.rect(0, p.h * 0.96, p.w, p.h * 0.04, rgb("vermilion"))
    p.rect(0, p.h * 0.04, p.w, p.h * 0.006, INK)
    p.rect(0, p.h * 0.954, p.w, p.h * 0.006, INK)


def panel(p, c=PAPER):
    p.plate(0, 0, p.w, p.h, c)
    inset = min(p.w, p.h) * 0.05
    p.rounded(inset, inset, p.w - 2 * inset, p.h - 2 * inset, STYLE["radius"]["small"])
    p.stroke(shade(c, -0.25), p.line * 0.6)


def bar(p, c, trough=False):
    if trough:
        p.plate(0, 0, p.w, p.h, INK, radius=p.h / 2)
        p.plate(p.h * 0.18, p.h * 0.18, p.w - p.h * 0.36, p.h * 0.64, shade(PAPER, -0.25), radius=p.h * 0.32,
                outline=False, band=False)
    else:
        p.plate(0, 0, p.w, p.h, c, radius=p.h / 2)


def button(p, c, kind=None, pressed=False, disabled=False):
    if disabled:
        c = rgb("grey")
    if pressed:
        c = shade(c, -LIGHT["pressedDarken"])
    drop = LIGHT["pressedDrop"] if pressed else 0
    p.plate(0, drop, p.w, p.h - drop, c)
    if kind:
        s = min(p.w, p.h) * 0.7
        cx = p.w / 2 if p.w < p.h * 1.6 else p.h * 0.55
        sign(p, kind, cx, p.h / 2 + drop / 2, s, PAPER if c != PAPER else INK)


def round_button(p, c, kind, ring=False):
    r = min(p.w, p.h) / 2 - p.line
    if ring:
        p.glow(p.w / 2, p.h / 2, r, rgb("gold"), 0.9, ring=True)
        return
    p.disc(p.w / 2, p.h / 2, r, c)
    if kind:
        sign(p, kind, p.w / 2, p.h / 2, r * 1.4)


def seal(p, book):
    """A book's round seal: its colour, its weapon or hand in ink and paper."""
    c = rgb(STYLE["books"].get(book, "vermilion"))
    r = min(p.w, p.h) / 2 - p.line
    p.disc(p.w / 2, p.h / 2, r, c)
    p.cr.arc(p.w / 2, p.h / 2, r * 0.82, 0, 2 * math.pi)
    p.stroke(PAPER, p.line * 0.6)
    weapon_shape(p, STYLE["bookWeapons"].get(book, "fist"), p.w / 2, p.h / 2, r * 1.3, -40)


def fragment(p, book, number):
    """A torn scroll piece in the book's colour, numbered by its background."""
    c = rgb(STYLE["books"].get(book, "stone"))
    w, h, rng = p.w, p.h, p.rng
    pts = []
    for k in range(14):
        a = k / 14 * 2 * math.pi
        r = min(w, h) * (0.4 + rng.uniform(-0.05, 0.05))
        pts.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a) * 0.9))
    p.poly(pts, mixc(PAPER, c, 0.2 if book != "bg" else 0.5))
    if book == "bg":  # the numbered background tile
        p.text(str(number), w / 2, h / 2, h * 0.35, PAPER)
        return
    weapon_shape(p, STYLE["bookWeapons"].get(book, "fist"), w / 2, h / 2, min(w, h) * 0.55, -30 + number * 7)
    p.disc(w * 0.78, h * 0.22, min(w, h) * 0.1, c)


SKILL_KINDS = ("fist", "palm", "kick", "broadsword", "staff", "spear", "grab", "sword")


def skill_icon(p, name):
    n = int(re.sub(r"\D", "", os.path.basename(name)) or 0)
    c = rgb(("vermilion", "jade", "gold", "sky", "wood", "night", "stone")[n // 20 % 7])
    p.plate(0, 0, p.w, p.h, c)
    kind = SKILL_KINDS[n % len(SKILL_KINDS)]
    if kind == "kick":
        p.lines([(p.w * 0.25, p.h * 0.25), (p.w * 0.45, p.h * 0.6), (p.w * 0.8, p.h * 0.45)], INK, p.line * 3)
        p.lines([(p.w * 0.25, p.h * 0.25), (p.w * 0.45, p.h * 0.6), (p.w * 0.8, p.h * 0.45)], PAPER, p.line * 1.6)
    elif kind == "grab":
        sign(p, "fist", p.w / 2, p.h / 2, p.w * 0.7)
        p.cr.arc(p.w / 2, p.h / 2, p.w * 0.36, 0.3, 2.8)
        p.stroke(PAPER, p.line)
    else:
        weapon_shape(p, kind, p.w / 2, p.h / 2, p.w * 0.85, -40)


ITEM_RULES = [
    (r"jar|vat|bottle|winejar|teapot", "jar"), (r"table|stool|chair|bench|chessboard", "table"),
    (r"box|barrel|holder", "box"), (r"bamboo|pole|bole|plank|branch|firewood|bar\b|arnbar|mow", "log"),
    (r"stone|brick|tile|block|skull", "stone"), (r"grass|shoot|radish", "grass"), (r"peach|longan|baozi|fruit", "fruit"),
    (r"flag", "flag"), (r"sword|dao", "broadsword"), (r"spear", "spear"), (r"arrow", "arrow"), (r"dart|knife", "dart"),
    (r"staff|weapon", "staff"), (r"glove", "gloves"), (r"lantern|shade", "lantern"), (r"gong", "gong"),
    (r"helmet", "helmet"), (r"dummy|sandbag|rope", "sandbag"), (r"bowl|steamer", "bowl"), (r"coin|gold|ingot", "ingot"),
    (r"book", "book"), (r"line", "line"),
]


def item_kind(stem):
    for pat, kind in ITEM_RULES:
        if re.search(pat, stem):
            return kind
    return "box"


def item_shape(p, kind, x, y, w, h):
    cx, cy, s = x + w / 2, y + h / 2, min(w, h)
    wood, stone = rgb("wood"), rgb("stone")
    if kind == "jar":
        p.cr.move_to(cx - s * 0.15, y + h * 0.1)
        p.cr.curve_to(cx - s * 0.55, y + h * 0.35, cx - s * 0.45, y + h * 0.95, cx, y + h * 0.92)
        p.cr.curve_to(cx + s * 0.45, y + h * 0.95, cx + s * 0.55, y + h * 0.35, cx + s * 0.15, y + h * 0.1)
        p.cr.close_path()
        p.fill(mixc(rgb("vermilion"), wood, 0.5))
        p.stroke()
        p.rect(cx - s * 0.3, cy, s * 0.6, s * 0.06, rgb("gold"))
    elif kind == "table":
        p.plate(x + w * 0.05, y + h * 0.3, w * 0.9, h * 0.14, wood, radius=3)
        for fx in (0.15, 0.78):
            p.plate(x + w * fx, y + h * 0.42, w * 0.07, h * 0.5, shade(wood, -0.1), radius=2, band=False)
    elif kind == "box":
        p.plate(x + w * 0.1, y + h * 0.15, w * 0.8, h * 0.75, wood, radius=3)
        p.lines([(x + w * 0.12, y + h * 0.17), (x + w * 0.88, y + h * 0.88)], shade(wood, -0.25), p.line * 0.7)
        p.lines([(x + w * 0.88, y + h * 0.17), (x + w * 0.12, y + h * 0.88)], shade(wood, -0.25), p.line * 0.7)
    elif kind == "log":
        p.plate(x + w * 0.05, y + h * 0.4, w * 0.9, h * 0.2, shade(wood, 0.05), radius=h * 0.08)
    elif kind == "stone":
        p.poly([(x + w * 0.15, y + h * 0.85), (x + w * 0.1, y + h * 0.5), (x + w * 0.35, y + h * 0.2),
                (x + w * 0.7, y + h * 0.25), (x + w * 0.9, y + h * 0.6), (x + w * 0.8, y + h * 0.85)], stone)
    elif kind == "grass":
        for k in range(5):
            bx = x + w * (0.2 + k * 0.15)
            p.lines([(bx, y + h * 0.9), (bx + w * 0.05 * (k - 2), y + h * (0.3 + 0.1 * (k % 2)))], rgb("jade"), p.line * 1.4)
    elif kind == "fruit":
        p.disc(cx, cy + s * 0.05, s * 0.32, mixc(rgb("vermilion"), rgb("gold"), 0.4))
        p.lines([(cx, cy - s * 0.25), (cx + s * 0.12, cy - s * 0.4)], rgb("jade"), p.line * 1.2)
    elif kind == "flag":
        sign(p, "flag", cx, cy, s)
    elif kind in ("broadsword", "spear", "arrow", "dart", "staff", "gloves", "sword"):
        weapon_shape(p, kind, cx, cy, s * 0.95, -35)
    elif kind == "lantern":
        p.glow(cx, cy, s * 0.48, rgb("gold"), 0.5)
        p.plate(cx - s * 0.25, cy - s * 0.3, s * 0.5, s * 0.6, rgb("vermilion"), radius=s * 0.2)
    elif kind == "gong":
        p.disc(cx, cy, s * 0.38, rgb("gold"))
        p.disc(cx, cy, s * 0.12, shade(rgb("gold"), -0.15))
    elif kind == "helmet":
        p.cr.arc(cx, cy + s * 0.1, s * 0.35, math.pi, 2 * math.pi)
        p.cr.close_path()
        p.fill(stone)
        p.stroke()
    elif kind == "sandbag":
        p.plate(cx - s * 0.22, y + h * 0.15, s * 0.44, h * 0.75, mixc(PAPER, wood, 0.4), radius=s * 0.18)
    elif kind == "bowl":
        p.cr.arc(cx, cy - s * 0.05, s * 0.38, 0, math.pi)
        p.cr.close_path()
        p.fill(mixc(PAPER, rgb("sky"), 0.3))
        p.stroke()
    elif kind == "ingot":
        sign(p, "ingot", cx, cy, s)
    elif kind == "book":
        sign(p, "book", cx, cy, s)
    elif kind == "line":
        p.rect(x + w * 0.3, y, w * 0.4, h, rgb("wood"))


def broken_piece(p, kind, index):
    """A broken piece of a prop: a shard in the prop's colour."""
    colours = {"jar": mixc(rgb("vermilion"), rgb("wood"), 0.5), "stone": rgb("stone"), "bowl": mixc(PAPER, rgb("sky"), 0.3),
               "grass": rgb("jade"), "fruit": rgb("vermilion"), "lantern": rgb("vermilion"), "helmet": rgb("stone")}
    c = colours.get(kind, rgb("wood"))
    rng, w, h = p.rng, p.w, p.h
    pts = [(w * rng.uniform(0.05, 0.4), h * rng.uniform(0.05, 0.4)), (w * rng.uniform(0.6, 0.95), h * rng.uniform(0.1, 0.4)),
           (w * rng.uniform(0.6, 0.95), h * rng.uniform(0.6, 0.95)), (w * rng.uniform(0.05, 0.4), h * rng.uniform(0.6, 0.9))]
    p.poly(pts[: 3 + index % 2], c)


def digits_font(p, name):
    """A bitmap font's page: each glyph where its .fnt puts it, paper on ink so the label's colour tints it."""
    fnt = FONT_PAGES.get(name)
    if fnt:
        for ch, (x, y, w, h) in fnt.items():
            if w <= 0 or h <= 0:
                continue
            p.cr.save()
            p.cr.rectangle(x, y, w, h)
            p.cr.clip()
            p.text(ch, x + w / 2, y + h / 2, h * 0.9, (1.0, 1.0, 1.0))
            p.cr.restore()
        return
    # A char map: fixed cells from '+' onwards (the combo counter).
    cell = 97
    for k in range(p.w // cell):
        p.text(chr(43 + k), k * cell + cell / 2, p.h / 2, p.h * 0.8, (1.0, 1.0, 1.0))


def load_font_pages():
    pages = {}
    for base, _, files in os.walk(os.path.join(ROOT, "res")):
        for file in files:
            if not file.endswith(".fnt"):
                continue
            text = open(os.path.join(base, file), encoding="utf-8").read()
            page = re.search(r'page id=0 file="([^"]+)"', text)
            if not page:
                continue
            rel = os.path.relpath(os.path.join(base, page.group(1)), os.path.join(ROOT, "res")).replace(os.sep, "/")
            # Fonts may share a page (the HP numbers draw from the digits' page): the page holds every
            # font's glyphs, so none is lost to the font read after it.
            glyphs = pages.setdefault(rel, {})
            for m in re.finditer(r"char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+)", text):
                glyphs[chr(int(m.group(1)))] = tuple(int(m.group(i)) for i in range(2, 6))
            # The game asks for some pages through the "res" search path ("res/font/digitFont.png").
            pages["res/" + rel] = glyphs
    return pages


def shared_cells(pages):
    """Cells of a font page that two different characters claim: one of them would be drawn as the other."""
    clashes = []
    for page, glyphs in sorted(pages.items()):
        if page.startswith("res/"):
            continue
        owner = {}
        for ch, rect in sorted(glyphs.items()):
            if rect[2] > 0 and rect[3] > 0 and rect in owner:
                clashes.append(f"{page}: '{owner[rect]}' and '{ch}' share the cell at {rect[0]},{rect[1]}")
            owner.setdefault(rect, ch)
    return clashes


FONT_PAGES = {}


# ------------------------------------------------------------------------------------------------ rules
def family_colour(name):
    if re.search(r"gold|ingot|price|coin", name):
        return rgb("gold")
    if re.search(r"_off|gray|grey|disable", name):
        return rgb("grey")
    if re.search(r"ad\b|_ad|video|adimg|adIcon", name):
        return rgb("jade")
    if re.search(r"start|stratbtn|buy|btn_gold|recover|rate|yes|select|next", name):
        return rgb("vermilion")
    # The layouts write their texts in paper white: what they lie on is a mid to dark tone.
    return rgb("wood")


SIGNS = [
    (r"pause", "pause"), (r"close|fork|\bno\b|/no\.", "close"), (r"back", "back"), (r"setting", "gear"),
    (r"lottery|wheel", "wheel"), (r"kungfu|fist", "fist"), (r"shop|bag|props", "bag"),
    (r"personal|person|avatar|role|skin", "person"), (r"help|hint", "help"), (r"gold|coin|ingo", "ingot"),
    (r"music", "music"), (r"sound", "sound"), (r"yes|tick|have|collect", "tick"), (r"video|_ad|adIcon|btn_ad", "video"),
    (r"recover|hp|heal|add", "heart"), (r"suo|lock|lack", "lock"), (r"start|stratbtn|startbtn|next|play", "play"),
    (r"throw", "throw"), (r"box|chest", "chest"), (r"flag", "flag"), (r"book|badge", "book"), (r"new|star|prize", "star"),
]


def sign_for(name):
    base = name.lower()
    for pat, kind in SIGNS:
        if re.search(pat, base):
            return kind
    return None


def draw(name, w, h):
    p = Pen(w, h, name)
    parts = name.split("/")
    base = parts[-1]
    stem = os.path.splitext(base)[0]
    folder = parts[0] if len(parts) > 1 else ""
    low = name.lower()
    if name in FONT_PAGES or name == "res/comboNumberFont.png":
        digits_font(p, name)
    elif folder in STYLE["families"] and re.match(r"[bmt]_\d", base):
        floor_page(p, folder, name)
    elif folder == "desert" and base.startswith("bg_"):
        sky_page(p, name)
    elif name.startswith("res/GameSceneRes/") and re.match(r"\d+\.png", base):
        scenery(p, name, ("night", "wood", "vermilion", "stone", "jade", "sky")[int(stem) % 6])
    elif "MainSceneRes/bgRes/" in name or "MainSroll/bg" in name:
        scenery(p, name, ("wood", "gold", "vermilion", "stone", "jade")[(int(re.sub(r"\D", "", stem) or 1) - 1) % 5])
    elif name.startswith("LoadingScene/") and w >= 2000:
        scenery(p, name, "night")
        if base.startswith("over"):
            overlay(p, 0.5)
    elif base in ("bigBg.png", "bg.png", "bg_1.png", "bg1.png", "bg2.png", "bgint1.png", "bgint2.png") and w >= 1000:
        panel(p) if w < 2000 else scenery(p, name, "stone")
    elif re.search(r"sunline|main_light|sunLight|bottomLight", base):
        ray(p)
    elif re.search(r"^(line|trail)[HV]\.png$", base):
        dotted(p, "trail" in base)
    elif base == "layer.png" or base in ("black.png", "tutorialMask.png"):
        overlay(p, 0.6)
    elif base in ("band.png", "cover.png") or (w >= 2000 and h < 1000):
        band(p)
    elif folder == "fragment":
        fragment(p, parts[1], int(stem) if stem.isdigit() else 0)
    elif folder == "kungfuIcon" or (name.startswith("res/clickPage/kungfu/selectKungfu/") and stem in STYLE["books"]):
        if w > h * 2:  # a family's title plate on the selection
            p.plate(0, 0, w, h, rgb(STYLE["books"].get(stem, "vermilion")))
            weapon_shape(p, STYLE["bookWeapons"].get(stem, "fist"), h * 0.7, h / 2, h * 1.1, -30)
        else:
            seal(p, stem)
    elif folder == "iconSkill":
        skill_icon(p, name)
    elif folder == "items" and len(parts) == 3 and parts[1] not in ("weapon", "bg"):
        broken_piece(p, item_kind(parts[1]), int(stem) if stem.isdigit() else 1)
    elif folder == "items" or low.startswith("weapon"):
        kind = item_kind(stem.lower())
        if stem.startswith("weaponGloves"):
            kind = "gloves"
        elif stem.startswith("weaponSpear"):
            kind = "spear"
        elif stem.startswith("weaponDao"):
            kind = "broadsword"
        elif stem.startswith("weaponStaff"):
            kind = "staff"
        elif stem.startswith("weaponSword"):
            kind = "sword"
        item_shape(p, kind, 0, 0, w, h)
    elif "quality" in base:
        p.plate(0, 0, w, h, rgb(("stone", "jade", "sky", "gold", "vermilion")[int(re.sub(r"\D", "", stem) or 0) % 5]))
    elif folder == "treasurechest" or base in ("box.png", "box_body.png", "box_head.png"):
        level = int(stem[0]) if stem[:1].isdigit() else 1
        c = (rgb("wood"), shade(rgb("gold"), -0.2), rgb("gold"))[min(level, 3) - 1]
        chest_shape(p, w * 0.08, h * 0.12, w * 0.84, h * 0.8, c, stem.endswith("-2"))
    elif re.search(r"light|guang|shining|glow|kuoshan|liang|wai|bottomLight|main_light|sunLight|highLighe|fraglight|lotteryLight|treasure_light|box_light|clickEffect|itemBgLight", base):
        p.glow(w / 2, h / 2, min(w, h) / 2, rgb("gold"), 0.85, ring=("ring" in base or "wai" in base))
    elif re.search(r"ring|expcircle|border|backRing|coolDown", name):
        r = min(w, h) / 2 - p.line * 2
        p.cr.arc(w / 2, h / 2, r, 0, 2 * math.pi)
        p.stroke(INK, max(p.line * 2, r * 0.14))
        p.cr.arc(w / 2, h / 2, r, 0, 2 * math.pi)
        p.stroke(rgb("sky") if "exp" in name else rgb("gold"), max(p.line, r * 0.08))
    elif re.search(r"effect/|particle|bolt|summon|Levelup|resurgence|lianzhao|throwknife|dian|dot|novice", name):
        effect(p, name, stem)
    elif re.search(r"hpbar|hpbarColor|power|expbar|loadingbar|bar\d|heng|line[HV]|trail|sunline|fengexian|barbg", name):
        trough = bool(re.search(r"bg|Bg|back|heng", base))
        c = rgb("vermilion")
        if "Color" in base:  # the trail a blow leaves behind the HP bar as it falls
            c = PAPER
        elif "power" in base:
            c = rgb("gold")
        elif "exp" in base or "line" in base or "trail" in base:
            c = rgb("sky")
        elif "loading" in base:
            c = rgb("jade")
        bar(p, c, trough=trough)
    elif folder == "handleRocker" or name.startswith("res/curOp") or base.startswith("skillBtn") or "HintArrow" in base:
        rocker(p, base, stem)
    elif folder == "public" and re.search(r"logo|loser|pause|timeover|lian|collect|have|lack", base):
        title_plate(p, stem)
    elif re.search(r"skin/\d+_person", name):
        figure(p, int(re.sub(r"\D", "", stem.split("_")[0]) or 1))
    elif re.search(r"skin/|skinIcon/", name):
        p.plate(0, 0, w, h, rgb("grey") if "gray" in base else rgb(("sky", "jade", "gold", "vermilion", "wood")[int(re.sub(r"\D", "", stem.split("_")[0]) or 0) % 5]))
        figure_head(p)
    elif "flag/flag" in name:
        flag_picture(p, int(re.sub(r"\D", "", stem) or 0))
    elif re.match(r"\d+\.png$", name) and w <= 64:
        p.disc(w / 2, h / 2, min(w, h) / 2 - p.line, rgb("gold"))
        p.text(stem, w / 2, h / 2, h * 0.5, PAPER)
    elif base == "select.png":
        # The chosen item's mark: a gold frame around it, open in the middle so the item and its name read.
        inset = p.line * 2
        p.rounded(inset, inset, w - 2 * inset, h - 2 * inset, STYLE["radius"]["panel"])
        p.stroke(INK, p.line * 4)
        p.rounded(inset, inset, w - 2 * inset, h - 2 * inset, STYLE["radius"]["panel"])
        p.stroke(rgb("gold"), p.line * 2.2)
    elif name == "GameUI/goldBtn.png":
        counter_plate(p, with_ingot=True)
    elif name == "MainSceneRes/goldBack.png":  # its layout sets the gold icon on it
        counter_plate(p, with_ingot=False)
    elif name == "common_tex.png":
        for y in range(0, h, 64):
            for x in range(0, w, 64):
                p.plate(x + 2, y + 2, 28, 12, INK, radius=3, outline=False, band=False)
    elif name == "playerShadow.png":
        p.cr.save()
        p.cr.translate(w / 2, h / 2)
        p.cr.scale(w / 2, h / 2)
        g = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
        g.add_color_stop_rgba(0, *INK, 0.55)
        g.add_color_stop_rgba(1, *INK, 0.0)
        p.cr.set_source(g)
        p.cr.arc(0, 0, 1, 0, 2 * math.pi)
        p.cr.fill()
        p.cr.restore()
    elif re.search(r"indicator_(enemy|fellow|self)", base):
        c = {"enemy": rgb("vermilion"), "fellow": rgb("jade"), "self": rgb("gold")}[re.search(r"enemy|fellow|self", base).group(0)]
        p.poly([(w * 0.1, h * 0.2), (w * 0.9, h * 0.2), (w * 0.5, h * 0.85)], c)
    else:
        plate_with_sign(p, name, base, w, h)
    return p


def counter_plate(p, with_ingot):
    """A counter's plate (the HUD's and the hub's gold): dark, so the counter's white digits read on it."""
    p.plate(0, 0, p.w, p.h, PANEL_DARK)
    if with_ingot:
        sign(p, "ingot", p.h * 0.6, p.h / 2, p.h * 0.9)


def plate_with_sign(p, name, base, w, h):
    c = family_colour(base)
    kind = sign_for(base)
    pressed = bool(re.search(r"_ed\b|_ed\.|pressed|Select\.png|select\.png|_1\.png", base))
    if min(w, h) >= 90 and max(w, h) / min(w, h) < 1.4 and kind in ("close", "pause", "gear", "help", "play", "wheel"):
        round_button(p, rgb("vermilion") if kind in ("close", "pause") else c, kind)
        return
    if name in STYLE["inkPanels"]["paper"]:
        panel(p, shade(PAPER, -0.04))
        return
    if name in STYLE["inkPanels"]["gold"]:
        p.plate(0, 0, w, h, rgb("gold"))
        return
    if max(w, h) >= 500 or re.search(r"bg|Bg|back|Back|panel|statistics|title|cell|slot|label|numb|remind|prompt|weaponBg|under|listView|coust|languageBg|propsBg|restartBg|lead_back|kongfuBag|rolePlan|hintTextBg|gameTurnBg|skillGrid|skillPanel|barbg|baritembg", base):
        if "Select" in base or "Highlighted" in base or "HighLighted" in base:
            p.plate(0, 0, w, h, rgb("gold"))
        else:
            panel(p, PANEL_DARK if max(w, h) >= 500 or "Bg" in base or "bg" in base else PANEL)
        return
    # A wide button carries the layout's words; only a squarer one says what it does by a sign.
    button(p, c, kind if p.w < p.h * 1.6 else None, pressed=pressed, disabled="_off" in base)


def effect(p, name, stem):
    w, h, rng = p.w, p.h, p.rng
    c = rgb("vermilion") if re.search(r"blood|xue|addHurt", name) else rgb("gold")
    if re.search(r"dot|dian", name):
        p.disc(w / 2, h / 2, min(w, h) * 0.35, PAPER)
        return
    if "hand" in stem:
        p.plate(w * 0.3, h * 0.35, w * 0.45, h * 0.5, PAPER, radius=w * 0.15)
        p.plate(w * 0.38, h * 0.05, w * 0.16, h * 0.45, PAPER, radius=w * 0.08)
        return
    if re.search(r"bolt|line|lianzhao|throwknife|throwthreeknife", name):
        for k in range(3):
            x = w * rng.uniform(0.3, 0.7)
            p.lines([(x, h * 0.05), (w * rng.uniform(0.2, 0.8), h * 0.5), (x, h * 0.95)], c, max(2, min(w, h) * 0.08), 0.9)
        return
    p.glow(w / 2, h / 2, min(w, h) / 2, c, 0.85)
    for k in range(6):
        a = rng.uniform(0, 2 * math.pi)
        r0, r1 = min(w, h) * 0.15, min(w, h) * 0.45
        p.lines([(w / 2 + r0 * math.cos(a), h / 2 + r0 * math.sin(a)), (w / 2 + r1 * math.cos(a), h / 2 + r1 * math.sin(a))],
                shade(c, 0.2), max(1.5, min(w, h) * 0.03), 0.9)


def rocker(p, base, stem):
    w, h = p.w, p.h
    if "Bg" in base:
        p.disc(w / 2, h / 2, min(w, h) / 2 - p.line, INK, band=False)
        p.cr.arc(w / 2, h / 2, min(w, h) * 0.38, 0, 2 * math.pi)
        p.stroke(PAPER, p.line, 0.5)
        return
    if "Arrow" in base:
        p.poly([(w * 0.1, h * 0.85), (w * 0.5, h * 0.15), (w * 0.9, h * 0.85)], rgb("gold") if "2" in base else PAPER)
        return
    if "Dot" in base:
        p.disc(w / 2, h / 2, min(w, h) * 0.4, rgb("gold") if "Shining" in base else PAPER)
        return
    if "Light" in base:
        p.glow(w / 2, h / 2, min(w, h) / 2, rgb("gold"), 0.9, ring=True)
        return
    c = rgb("vermilion") if "skill" in base.lower() or "multi" in base else PAPER
    p.disc(w / 2, h / 2, min(w, h) / 2 - p.line, c)
    if "multi" in base:
        sign(p, "fist", w / 2, h / 2, min(w, h) * 0.6)


def title_plate(p, stem):
    """A title the game shows as a picture: "-en"/"_en" names in English, the others in Chinese."""
    english = {"logo": "Quorlind", "loser": "Defeat", "pause": "Pause", "timeover": "Time up", "lian": "Combo",
               "collect": "Got", "have": "Own", "lack": "Need"}
    chinese = {"logo": "Quorlind", "loser": "失败", "pause": "暂停", "timeover": "时间到", "lian": "连击"}
    key = stem.split("-")[0].split("_")[0]
    is_english = stem.endswith(("-en", "_en"))
    word = (english if is_english else chinese).get(key, english.get(key, key))
    face = None if is_english or word.isascii() else STYLE["type"]["cjkFace"]
    if key in ("have", "lack", "collect"):
        sign(p, "tick" if key != "lack" else "close", p.w / 2, p.h / 2, min(p.w, p.h) * 0.9,
             rgb("jade") if key != "lack" else rgb("vermilion"))
        return
    p.plate(0, p.h * 0.1, p.w, p.h * 0.8, rgb("vermilion"))
    p.text(word, p.w / 2, p.h / 2, p.h * 0.42, PAPER, face=face)


def figure_head(p):
    w, h = p.w, p.h
    p.disc(w / 2, h * 0.4, min(w, h) * 0.2, PAPER)
    p.lines([(w / 2, h * 0.6), (w / 2, h * 0.9)], INK, p.line * 2)


def figure(p, n):
    """A skin's stick figure standing, in its colour band."""
    w, h = p.w, p.h
    c = rgb(("sky", "jade", "gold", "vermilion", "wood", "night", "stone")[n % 7])
    p.glow(w / 2, h * 0.55, min(w, h) * 0.5, c, 0.6)
    lw = max(6, w * 0.04)
    p.cr.arc(w / 2, h * 0.18, w * 0.1, 0, 2 * math.pi)
    p.stroke(INK, lw)
    p.lines([(w / 2, h * 0.26), (w / 2, h * 0.58)], INK, lw)
    p.lines([(w * 0.3, h * 0.45), (w / 2, h * 0.33), (w * 0.7, h * 0.45)], INK, lw)
    p.lines([(w * 0.35, h * 0.92), (w / 2, h * 0.58), (w * 0.65, h * 0.92)], INK, lw)
    p.plate(w * 0.38, h * 0.4, w * 0.24, h * 0.05, c, radius=4)  # the skin's sash


def flag_picture(p, n):
    stripes = [("vermilion", "gold"), ("sky", "paper"), ("jade", "paper"), ("night", "vermilion"), ("gold", "ink"),
               ("paper", "vermilion"), ("stone", "sky"), ("wood", "gold"), ("vermilion", "paper"), ("jade", "gold")]
    a, b = stripes[n % len(stripes)]
    p.rect(0, 0, p.w, p.h, rgb(a))
    p.rect(0, p.h / 3, p.w, p.h / 3, rgb(b))
    p.cr.rectangle(0, 0, p.w, p.h)
    p.stroke()


# ------------------------------------------------------------------------------------------------ sheets
def contact_sheets(drawn, folder):
    """One sheet per family: the pictures in a grid, their names under them, for a person to look at."""
    families = {}
    for name, pen in drawn:
        families.setdefault(name.split("/")[0] if "/" in name else "top", []).append((name, pen))
    os.makedirs(folder, exist_ok=True)
    cell, label = 180, 26
    for family, items in families.items():
        cols = min(10, len(items))
        rows = (len(items) + cols - 1) // cols
        sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, cols * cell, rows * (cell + label))
        cr = cairo.Context(sheet)
        cr.set_source_rgb(*shade(PAPER, -0.1))
        cr.paint()
        for k, (name, pen) in enumerate(items):
            x, y = (k % cols) * cell, (k // cols) * (cell + label)
            s = min((cell - 10) / pen.w, (cell - 10) / pen.h, 1.0)
            cr.save()
            cr.translate(x + (cell - pen.w * s) / 2, y + (cell - pen.h * s) / 2)
            cr.scale(s, s)
            cr.set_source_surface(pen.surface, 0, 0)
            cr.paint()
            cr.restore()
            cr.set_source_rgb(*INK)
            cr.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
            cr.set_font_size(11)
            cr.move_to(x + 4, y + cell + 16)
            cr.show_text(name[-30:])
        sheet.write_to_png(os.path.join(folder, f"{family}.png"))


def main(argv):
    table = json.load(open(TABLE, encoding="utf-8"))
    if "--check" in argv:
        bad = [n for n, v in table.items() if not (isinstance(v, list) and len(v) == 2 and v[0] > 0 and v[1] > 0)]
        for n in bad:
            print(f"{n}: no usable size", file=sys.stderr)
        clashes = shared_cells(load_font_pages())
        for c in clashes:
            print(c, file=sys.stderr)
        return 1 if bad or clashes else 0
    if cairo is None:
        print("make_pictures.py needs python3-cairo (scripts/install-deps.sh installs it)", file=sys.stderr)
        return 2
    if "--out" not in argv:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[argv.index("--out") + 1]
    sheets = argv[argv.index("--sheets") + 1] if "--sheets" in argv else None
    FONT_PAGES.update(load_font_pages())
    drawn = []
    for name, (w, h) in sorted(table.items()):
        pen = draw(name, int(w), int(h))
        pen.save(os.path.join(out, name))
        if sheets:
            drawn.append((name, pen))
    if sheets:
        contact_sheets(drawn, sheets)
    with open(os.path.join(out, ".pictures-generated"), "w", encoding="utf-8") as f:
        f.write(f"{len(table)} pictures\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
