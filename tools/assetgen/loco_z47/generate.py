#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures, font and music of the train game, drawn by code from a fixed seed.

Every picture is drawn at four times its size on float RGBA layers and reduced with a
box filter, so edges come out smooth. Light falls from the upper left everywhere. Frames
of a sheet lie side by side in one row, frame 1 on the left; each sprite frame keeps a
1 px transparent margin. The land tiles share one seamless grass ground at their edges,
so any tile fits beside any other.

Usage: generate.py [--preview DIR]   (DIR gets 1x and 2x views and a mock screen)
"""
import math
import os
import random
import shutil
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import genkit  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "loco_z47")
DATA = os.path.join(OUT, "data")
FONTS = "/usr/share/fonts/truetype/dejavu"
S = 4  # drawing scale

# One palette for the whole game: meadow, timber, steel, engine green, signal red, brass.
P = {
    "ink": (30, 22, 16),
    "grass0": (38, 84, 34), "grass1": (62, 122, 46), "grass2": (88, 150, 58),
    "grass3": (128, 182, 76), "grass4": (170, 210, 104),
    "earth0": (74, 52, 32), "earth1": (118, 86, 54), "earth2": (160, 124, 82),
    "wood0": (62, 38, 22), "wood1": (104, 66, 38), "wood2": (146, 100, 60),
    "wood3": (190, 142, 90), "wood4": (222, 184, 130),
    "steel0": (46, 50, 58), "steel1": (96, 104, 116), "steel2": (160, 168, 178),
    "steel3": (222, 228, 234),
    "green0": (16, 60, 34), "green1": (30, 104, 56), "green2": (52, 150, 80),
    "green3": (110, 204, 130),
    "red0": (104, 20, 18), "red1": (176, 38, 30), "red2": (226, 76, 54), "red3": (250, 140, 110),
    "brass0": (92, 62, 16), "brass1": (160, 116, 36), "brass2": (214, 168, 66),
    "brass3": (246, 214, 124), "brass4": (255, 244, 196),
    "brick0": (96, 42, 28), "brick1": (150, 70, 44), "brick2": (190, 104, 66),
    "brick3": (222, 148, 102), "mortar": (214, 188, 150),
    "cream": (248, 236, 204), "skin0": (176, 110, 78), "skin1": (226, 162, 122),
    "skin2": (246, 200, 162), "smoke": (228, 232, 236),
    "sky0": (72, 130, 190), "sky1": (150, 196, 230),
}
NUMBER_COLOURS = [(28, 64, 214), (22, 128, 34), (214, 30, 30), (24, 24, 128), (128, 20, 20),
                  (0, 128, 128), (24, 24, 24), (92, 92, 96)]

rng = random.Random(4747)
nprng = np.random.default_rng(4747)


def font(name, px):
    return ImageFont.truetype(os.path.join(FONTS, name), px)


# --- layers -------------------------------------------------------------------------------

class Layer:
    """Float RGBA at drawing scale; coordinates of the helpers are in final pixels."""

    def __init__(self, w, h, bg=None):
        self.W, self.H = w, h
        self.w, self.h = w * S, h * S
        self.rgb = np.zeros((self.h, self.w, 3), np.float32)
        self.a = np.zeros((self.h, self.w), np.float32)
        if bg is not None:
            self.rgb[:] = np.asarray(bg, np.float32) / 255.0
            self.a[:] = 1.0

    def grid(self):
        y, x = np.mgrid[0:self.h, 0:self.w].astype(np.float32)
        return (x + 0.5) / S, (y + 0.5) / S

    def paint(self, mask, colour, alpha=1.0):
        m = np.clip(mask * alpha, 0, 1)
        col = np.asarray(colour, np.float32) / 255.0
        if col.ndim == 1:
            col = col[None, None, :]
        out_a = m + self.a * (1 - m)
        safe = np.where(out_a > 0, out_a, 1)
        self.rgb = (col * m[..., None] + self.rgb * (self.a * (1 - m))[..., None]) / safe[..., None]
        self.a = out_a

    def shade(self, mask, factor):
        """Multiplies the colour where mask is set (factor < 1 darkens, > 1 lightens)."""
        f = 1 + (np.asarray(factor, np.float32) - 1) * mask
        if np.ndim(f) == 2:
            f = f[..., None]
        self.rgb = np.clip(self.rgb * f, 0, 1)

    def over(self, other, dx=0, dy=0):
        """Composites another layer of the same scale at an offset in final pixels."""
        ox, oy = int(round(dx * S)), int(round(dy * S))
        m = np.zeros((self.h, self.w), np.float32)
        col = np.zeros((self.h, self.w, 3), np.float32)
        sx0, sy0 = max(0, -ox), max(0, -oy)
        dx0, dy0 = max(0, ox), max(0, oy)
        w = min(other.w - sx0, self.w - dx0)
        h = min(other.h - sy0, self.h - dy0)
        if w <= 0 or h <= 0:
            return
        m[dy0:dy0 + h, dx0:dx0 + w] = other.a[sy0:sy0 + h, sx0:sx0 + w]
        col[dy0:dy0 + h, dx0:dx0 + w] = other.rgb[sy0:sy0 + h, sx0:sx0 + w]
        self.paint(m, col * 255.0)

    def small(self):
        """The picture at final size: premultiplied box reduction."""
        a = self.a.reshape(self.H, S, self.W, S).mean(axis=(1, 3))
        pre = (self.rgb * self.a[..., None]).reshape(self.H, S, self.W, S, 3).mean(axis=(1, 3))
        rgb = np.where(a[..., None] > 0, pre / np.maximum(a[..., None], 1e-6), 0)
        arr = np.dstack([np.clip(rgb, 0, 1) * 255, np.clip(a, 0, 1) * 255])
        return Image.fromarray(np.round(arr).astype(np.uint8), "RGBA")


def new_mask(layer):
    return Image.new("L", (layer.w, layer.h), 0)


as_mask = genkit.mask_array


def draw_mask(layer, fn):
    """Mask from a PIL drawing function given (ImageDraw, scale)."""
    img = new_mask(layer)
    fn(ImageDraw.Draw(img), S)
    return as_mask(img)


def ellipse(layer, cx, cy, rx, ry):
    return draw_mask(layer, lambda d, s: d.ellipse(
        [(cx - rx) * s, (cy - ry) * s, (cx + rx) * s - 1, (cy + ry) * s - 1], fill=255))


def rrect(layer, x0, y0, x1, y1, r):
    return draw_mask(layer, lambda d, s: d.rounded_rectangle(
        [x0 * s, y0 * s, x1 * s - 1, y1 * s - 1], radius=r * s, fill=255))


def polygon(layer, pts):
    return draw_mask(layer, lambda d, s: d.polygon([(x * s, y * s) for x, y in pts], fill=255))


def thick_line(layer, pts, width):
    def fn(d, s):
        sp = [(x * s, y * s) for x, y in pts]
        d.line(sp, fill=255, width=max(1, int(round(width * s))), joint="curve")
        r = width * s / 2
        for x, y in (sp[0], sp[-1]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=255)
    return draw_mask(layer, fn)


def grow(mask, px):
    """Dilates a mask by about px final pixels."""
    size = int(round(px * S)) * 2 + 1
    img = Image.fromarray((mask * 255).astype(np.uint8))
    return as_mask(img.filter(ImageFilter.MaxFilter(size)))


def shrink(mask, px):
    size = int(round(px * S)) * 2 + 1
    img = Image.fromarray((mask * 255).astype(np.uint8))
    return as_mask(img.filter(ImageFilter.MinFilter(size)))


def blur(mask, px):
    return genkit.blur(mask, px * S)


def shift(mask, dx, dy):
    out = np.zeros_like(mask)
    ox, oy = int(round(dx * S)), int(round(dy * S))
    h, w = mask.shape
    out[max(0, oy):min(h, h + oy), max(0, ox):min(w, w + ox)] = \
        mask[max(0, -oy):min(h, h - oy), max(0, -ox):min(w, w - ox)]
    return out


def lerp(c0, c1, t):
    """Colour ramp: t is an array in 0..1, the result an HxWx3 array."""
    c0 = np.asarray(c0, np.float32)
    c1 = np.asarray(c1, np.float32)
    t = np.clip(t, 0, 1)[..., None]
    return c0 * (1 - t) + c1 * t


def ramp(stops, t):
    """Colour ramp through several (position, colour) stops."""
    t = np.clip(t, 0, 1)
    out = np.zeros(t.shape + (3,), np.float32)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        sel = (t >= p0) & (t <= p1)
        k = (t - p0) / max(p1 - p0, 1e-6)
        seg = lerp(c0, c1, k)
        out[sel] = seg[sel]
    return out


def noise(shape, scale, seed, octaves=3):
    """Smooth value noise in 0..1 at drawing scale; `scale` is the feature size in pixels."""
    g = np.random.default_rng(seed)
    h, w = shape
    out = np.zeros(shape, np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        cell = max(1, int(scale * S / (2 ** o)))
        gh, gw = h // cell + 2, w // cell + 2
        out += amp * genkit.smooth_grid(g.random((gh, gw)), (gw * cell, gh * cell))[:h, :w]
        total += amp
        amp *= 0.5
    return out / total


def periodic_noise(n, cycles, seed):
    """Noise on an n x n grid that wraps at both edges (sum of integer-frequency waves)."""
    g = np.random.default_rng(seed)
    y, x = np.mgrid[0:n, 0:n].astype(np.float32) / n
    out = np.zeros((n, n), np.float32)
    for fx in range(-cycles, cycles + 1):
        for fy in range(0, cycles + 1):
            if fx == 0 and fy == 0:
                continue
            amp = g.normal() / math.hypot(fx, fy)
            ph = g.random() * 2 * math.pi
            out += amp * np.cos(2 * math.pi * (fx * x + fy * y) + ph)
    out -= out.min()
    return out / max(out.max(), 1e-6)


def sprite(layer, body, outline_px=1.0, outline=P["ink"], shadow=(1.2, 1.5, 1.2, 0.45)):
    """Adds a soft shadow below and a dark outline around a body mask; returns the rim."""
    dx, dy, soft, strength = shadow
    if strength > 0:
        layer.paint(blur(shift(grow(body, outline_px), dx, dy), soft), (0, 0, 0), strength)
    rim = grow(body, outline_px)
    layer.paint(rim, outline)
    return rim


def save(img, rel, root=DATA):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    print("  %s %dx%d" % (os.path.relpath(path, OUT), img.width, img.height))
    return img


def sheet(frames):
    w = sum(f.width for f in frames)
    h = max(f.height for f in frames)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    x = 0
    for f in frames:
        out.paste(f, (x, 0))
        x += f.width
    return out


def clear_margin(img):
    """Keeps the outermost pixel ring of a frame transparent."""
    a = np.array(img)
    a[0, :, 3] = a[-1, :, 3] = 0
    a[:, 0, 3] = a[:, -1, 3] = 0
    return Image.fromarray(a, "RGBA")


# --- land -----------------------------------------------------------------------------------

T = 24  # cell size


def wrapped_lines(n, count, seed, length, angle_spread, width):
    """A mask of short strokes that wraps at the edges of an n x n drawing-scale tile."""
    g = random.Random(seed)
    img = Image.new("L", (n, n), 0)
    d = ImageDraw.Draw(img)
    for _ in range(count):
        x, y = g.random() * n, g.random() * n
        ln = g.uniform(*length) * S
        ang = math.radians(-90 + g.uniform(-angle_spread, angle_spread))
        x1, y1 = x + math.cos(ang) * ln, y + math.sin(ang) * ln
        w = max(1, int(round(g.uniform(*width) * S)))
        for ox in (-n, 0, n):
            for oy in (-n, 0, n):
                d.line([(x + ox, y + oy), (x1 + ox, y1 + oy)], fill=255, width=w)
    return as_mask(img)


def grass_ground():
    """The seamless ground all land tiles share."""
    n = T * S
    lay = Layer(T, T)
    low = periodic_noise(n, 3, 11)
    lay.rgb = lerp(P["grass1"], P["grass2"], 0.25 + 0.5 * low) / 255.0
    lay.a[:] = 1
    lay.paint(wrapped_lines(n, 70, 12, (1.5, 3.0), 35, (0.5, 0.8)), P["grass0"], 0.55)
    lay.paint(wrapped_lines(n, 60, 13, (1.5, 3.2), 30, (0.5, 0.8)), P["grass3"], 0.6)
    lay.paint(wrapped_lines(n, 25, 14, (1.0, 2.0), 40, (0.4, 0.6)), P["grass4"], 0.45)
    speck = periodic_noise(n, 9, 15)
    lay.shade(np.ones((n, n), np.float32), 0.94 + 0.12 * speck)
    return lay


def window(lay, edge=3.5):
    """1 in the middle of a tile, 0 within `edge` px of its border."""
    x, y = lay.grid()
    d = np.minimum(np.minimum(x, T - x), np.minimum(y, T - y))
    return np.clip((d - 1.0) / (edge - 1.0), 0, 1) ** 1.5


def flower(lay, cx, cy, petal, centre, r=1.3):
    for k in range(5):
        a = k * 2 * math.pi / 5 + 0.3
        lay.paint(ellipse(lay, cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8,
                          r * 0.62, r * 0.62), petal)
    lay.paint(ellipse(lay, cx, cy, r * 0.5, r * 0.5), centre)


def pebble(lay, cx, cy, rx, ry, tone):
    body = ellipse(lay, cx, cy, rx, ry)
    lay.paint(blur(shift(body, 0.6, 0.7), 0.5), (20, 30, 10), 0.5)
    x, y = lay.grid()
    t = ((x - cx + rx) / (2 * rx) * 0.4 + (y - cy + ry) / (2 * ry) * 0.6)
    lay.paint(grow(body, 0.35), (70, 66, 60))
    base = np.asarray(tone, np.float32)
    lay.paint(body, lerp(np.minimum(base * 1.25, 255), base * 0.6, t))
    lay.paint(ellipse(lay, cx - rx * 0.35, cy - ry * 0.4, rx * 0.35, ry * 0.25), (250, 250, 245), 0.55)


def land_tiles():
    ground = grass_ground()
    tiles = []
    for k in range(25):
        lay = Layer(T, T)
        lay.rgb = ground.rgb.copy()
        lay.a = ground.a.copy()
        win = window(lay)
        g = random.Random(100 + k)
        # A gentle change of tone in the middle of every tile breaks the repetition.
        lay.shade(win, 0.93 + 0.14 * noise((T * S, T * S), 8, 200 + k, 2))
        kind = k % 5
        if kind == 1:  # flowers
            colours = [((250, 250, 244), (246, 206, 60)), ((248, 214, 52), (190, 120, 20)),
                       ((120, 150, 240), (250, 240, 180)), ((236, 140, 196), (250, 230, 140))]
            petal, centre = colours[g.randrange(len(colours))]
            for _ in range(g.randint(2, 4)):
                flower(lay, g.uniform(5, 19), g.uniform(5, 19), petal, centre, g.uniform(1.1, 1.6))
        elif kind == 2:  # stones
            for _ in range(g.randint(1, 3)):
                tone = g.choice([(150, 146, 138), (172, 164, 150), (128, 126, 124)])
                pebble(lay, g.uniform(6, 18), g.uniform(6, 18), g.uniform(1.4, 2.8),
                       g.uniform(1.0, 2.0), tone)
        elif kind == 3:  # a darker, lusher patch
            x, y = lay.grid()
            cx, cy = g.uniform(9, 15), g.uniform(9, 15)
            blob = np.exp(-(((x - cx) / g.uniform(5, 8)) ** 2 + ((y - cy) / g.uniform(4, 7)) ** 2))
            lay.shade(blob * win, 0.72)
            tuft = wrapped_lines(T * S, 26, 300 + k, (1.5, 2.8), 25, (0.5, 0.7)) * blob * win
            lay.paint(tuft, P["grass0"], 0.6)
        elif kind == 4:  # clover and a few tall blades
            for _ in range(g.randint(2, 3)):
                cx, cy = g.uniform(6, 18), g.uniform(6, 18)
                for a in (-90, 30, 150):
                    ra = math.radians(a + g.uniform(-15, 15))
                    lay.paint(ellipse(lay, cx + math.cos(ra) * 0.9, cy + math.sin(ra) * 0.9,
                                      0.9, 0.9), P["grass3"])
                lay.paint(ellipse(lay, cx - 0.3, cy - 0.5, 0.4, 0.4), P["grass4"], 0.8)
            if k == 24:  # one tile with a small bare spot
                x, y = lay.grid()
                spot = np.exp(-(((x - 12) / 4.5) ** 2 + ((y - 13) / 3.2) ** 2) * 1.6) * win
                lay.paint(np.clip(spot * 1.6, 0, 1) * (0.6 + 0.4 * noise((T * S, T * S), 1.5, 77)),
                          P["earth1"], 0.85)
        else:  # plain grass with a few extra blades
            lay.paint(wrapped_lines(T * S, 14, 400 + k, (1.5, 3.0), 30, (0.5, 0.7)) * win,
                      P["grass3"], 0.7)
        tiles.append(lay.small())
    # Spread the kinds over the frame numbers.
    order = list(range(25))
    random.Random(9).shuffle(order)
    return [tiles[i] for i in order]


# --- track ----------------------------------------------------------------------------------

GAUGE = 4.5       # rail offset from the centre line
SLEEPER_LEN = 8.5  # half length across the track
SLEEPER_W = 3.0


def sleeper_mask(lay, cx, cy, tx, ty):
    """A sleeper centred at (cx, cy) across a track running along unit vector (tx, ty)."""
    nx, ny = -ty, tx
    hw, hl = SLEEPER_W / 2, SLEEPER_LEN
    pts = [(cx + tx * a + nx * b, cy + ty * a + ny * b)
           for a, b in ((-hw, -hl), (hw, -hl), (hw, hl), (-hw, hl))]
    return polygon(lay, pts)


def draw_track(lay, centre, sleepers, seed):
    """centre: list of (x, y, tx, ty) samples of the centre line; sleepers: indices into it."""
    g = random.Random(seed)
    wood = np.zeros((lay.h, lay.w), np.float32)
    for i in sleepers:
        x, y, tx, ty = centre[i]
        wood = np.maximum(wood, sleeper_mask(lay, x, y, tx, ty))
    rails = []
    for side in (-1, 1):
        pts = [(x - ty * GAUGE * side, y + tx * GAUGE * side) for x, y, tx, ty in centre]
        rails.append(pts)
    rail_mask = np.maximum(thick_line(lay, rails[0], 1.9), thick_line(lay, rails[1], 1.9))
    # Shadows of sleepers and rails on the grass.
    lay.paint(blur(shift(np.maximum(wood, rail_mask), 0.7, 0.9), 0.6), (10, 30, 6), 0.45)
    # Sleepers: outlined timber with grain.
    lay.paint(grow(wood, 0.45), P["wood0"])
    x, y = lay.grid()
    grain = noise((lay.h, lay.w), 0.6, seed, 2)
    tone = lerp(P["wood3"], P["wood1"], 0.35 + 0.6 * grain)
    lay.paint(wood, tone)
    lay.shade(wood * (grain > 0.62), 0.8)
    lay.shade(shrink(wood, 0.5) * 0 + wood * (1 - shrink(wood, 0.6)) * 0.0, 1.0)
    # Tie plates under the rails.
    plates = np.zeros_like(wood)
    for i in sleepers:
        cx, cy, tx, ty = centre[i]
        for side in (-1, 1):
            px, py = cx - ty * GAUGE * side, cy + tx * GAUGE * side
            plates = np.maximum(plates, ellipse(lay, px, py, 1.5, 1.5))
    lay.paint(plates * wood, P["steel0"], 0.9)
    # Rails: dark foot, steel head, bright top edge.
    lay.paint(grow(rail_mask, 0.35), P["steel0"])
    lay.paint(rail_mask, P["steel1"])
    for pts in rails:
        top = [(px - 0.25, py - 0.35) for px, py in pts]
        lay.paint(thick_line(lay, top, 0.8), P["steel3"], 0.9)


def straight_frame(seed):
    lay = Layer(T, T)
    centre = [(x / 4.0, 12.0, 1.0, 0.0) for x in range(-8, T * 4 + 9)]
    idx = [i for i, c in enumerate(centre) if abs(c[0] - 3) < 1e-6 or abs(c[0] - 9) < 1e-6
           or abs(c[0] - 15) < 1e-6 or abs(c[0] - 21) < 1e-6]
    draw_track(lay, centre, idx, seed)
    img = lay.small()
    # Rails run edge to edge; only the top and bottom rows stay clear.
    a = np.array(img)
    a[0, :, 3] = a[-1, :, 3] = 0
    return Image.fromarray(a, "RGBA")


def corner_texture(p=3.0):
    """Quarter turn from the middle of the top edge-16 px strip to the right side, drawn at
    angle 0: enters at (12, 0) heading down and leaves at (40, 28) heading right."""
    lay = Layer(40, 40)
    R = 28.0
    pts = []
    for i in range(2001):
        th = (math.pi / 2) * i / 2000
        u = R * math.cos(th) ** (2 / p)
        v = R * math.sin(th) ** (2 / p)
        pts.append((40 - u, v))
    # Extend a little past both ends so the rails reach the borders.
    pts = [(12.0, -0.5)] + pts + [(40.5, 28.0)]
    cum = [0.0]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        cum.append(cum[-1] + math.hypot(x1 - x0, y1 - y0))
    centre = []
    for i, (x, y) in enumerate(pts):
        j0, j1 = max(0, i - 1), min(len(pts) - 1, i + 1)
        tx, ty = pts[j1][0] - pts[j0][0], pts[j1][1] - pts[j0][1]
        ln = math.hypot(tx, ty) or 1
        centre.append((x, y, tx / ln, ty / ln))
    start = cum[1]
    total = cum[-2] - start
    # Sleepers where the straights beside the corner have theirs, evenly between.
    at = [1, 7, 13]
    mid = total - 26
    n = max(1, round(mid / 6))
    at += [13 + mid * k / n for k in range(1, n)]
    at += [total - 13, total - 7, total - 1]
    idx = [min(range(len(cum)), key=lambda i: abs(cum[i] - start - s)) for s in at]
    draw_track(lay, centre, idx, 55)
    return lay.small()


# --- cells ----------------------------------------------------------------------------------

def brick_frame():
    # Closed cells cover their whole square: the joints between them are packed earth, so
    # neither the grass nor the track under a closed cell shows through.
    lay = Layer(T, T, bg=P["earth0"])
    lay.shade(np.ones((lay.h, lay.w), np.float32), 0.8 + 0.25 * noise((lay.h, lay.w), 1.5, 37, 2))
    body = rrect(lay, 1.5, 1.5, 22.5, 22.5, 2.5)
    lay.paint(blur(shift(body, 0.6, 0.8), 0.5), (0, 0, 0), 0.5)
    lay.paint(grow(body, 0.5), P["brick0"])
    lay.paint(body, P["brick0"])  # the mortar joints show this through
    x, y = lay.grid()
    # Two courses of clay bricks, each with its own tone and a small bevel.
    bricks = [(1.5, 1.5, 11.6, 11.6, 1.00), (12.4, 1.5, 22.5, 11.6, 0.93),
              (1.5, 12.4, 6.1, 22.5, 0.95), (6.9, 12.4, 17.1, 22.5, 1.04),
              (17.9, 12.4, 22.5, 22.5, 0.97)]
    grain = noise((lay.h, lay.w), 1.0, 31, 3)
    for x0, y0, x1, y1, tone in bricks:
        b = rrect(lay, x0, y0, x1, y1, 1.0) * body
        t = ((x - x0) / (x1 - x0)) * 0.3 + ((y - y0) / (y1 - y0)) * 0.7
        col = ramp([(0, P["brick3"]), (0.5, P["brick2"]), (1, P["brick1"])], t) * tone
        lay.paint(b, np.clip(col, 0, 255))
        inner = shrink(b, 0.9)
        edge = b * (1 - inner)
        lay.paint(edge * (((x - x0) + (y - y0)) < ((x1 - x0) + (y1 - y0)) * 0.5), (255, 214, 176), 0.45)
        lay.paint(edge * (((x - x0) + (y - y0)) >= ((x1 - x0) + (y1 - y0)) * 0.5), P["brick0"], 0.5)
    lay.shade(body, 0.9 + 0.2 * grain)
    # The whole block: light along its upper left, shade along its lower right.
    rim = body * (1 - shrink(body, 0.7))
    lay.paint(rim * ((x + y) < 22), P["brick3"], 0.8)
    lay.paint(rim * ((x + y) >= 26), P["brick0"], 0.8)
    return lay.small()


def digit_frame(n):
    lay = Layer(T, T)
    f = font("DejaVuSans-Bold.ttf", 17 * S)
    img = new_mask(lay)
    d = ImageDraw.Draw(img)
    box = d.textbbox((0, 0), str(n), font=f)
    tw, th = box[2] - box[0], box[3] - box[1]
    d.text(((lay.w - tw) / 2 - box[0], (lay.h - th) / 2 - box[1]), str(n), font=f, fill=255)
    glyph = as_mask(img)
    rim = grow(glyph, 1.2)
    lay.paint(blur(shift(rim, 0.6, 0.8), 0.5), (0, 0, 0), 0.45)
    lay.paint(rim, P["cream"], 0.95)
    x, y = lay.grid()
    col = np.asarray(NUMBER_COLOURS[n - 1], np.float32)
    lay.paint(glyph, lerp(np.minimum(col * 1.3 + 20, 255), col * 0.75, (y - 5) / 14))
    return clear_margin(lay.small())


def flag_frame():
    lay = Layer(T, T)
    pole = rrect(lay, 7.2, 3.2, 8.8, 20.5, 0.6)
    cloth = polygon(lay, [(8.6, 3.6), (13, 4.6), (19.2, 6.2), (15.5, 8.6), (18.6, 11.8),
                          (13, 11.6), (8.6, 12.4)])
    base = ellipse(lay, 8, 20.4, 4.2, 1.6)
    body = np.maximum(np.maximum(pole, cloth), base)
    sprite(lay, body, 0.6, P["ink"], (0.8, 0.9, 0.6, 0.5))
    x, y = lay.grid()
    lay.paint(base, lerp(P["steel2"], P["steel0"], (y - 18.8) / 3))
    lay.paint(pole, lerp(P["wood3"], P["wood1"], (x - 7.2) / 1.6))
    lay.paint(cloth, ramp([(0, P["red3"]), (0.35, P["red2"]), (1, P["red0"])],
                          ((x - 8.6) / 10) * 0.5 + ((y - 3.6) / 9) * 0.5))
    fold = polygon(lay, [(13, 4.6), (15.5, 8.6), (13, 11.6)])
    lay.paint(fold * cloth, P["red0"], 0.35)
    lay.paint(ellipse(lay, 8, 3.2, 1.3, 1.3), P["brass3"])
    return clear_margin(lay.small())


def mine_body(lay, cx, cy, r, live=True):
    spikes = np.zeros((lay.h, lay.w), np.float32)
    for k in range(8):
        a = k * math.pi / 4
        spikes = np.maximum(spikes, thick_line(lay, [(cx, cy), (cx + math.cos(a) * r * 1.45,
                                                               cy + math.sin(a) * r * 1.45)], 1.3))
    ball = ellipse(lay, cx, cy, r, r)
    body = np.maximum(ball, spikes)
    sprite(lay, body, 0.5, P["ink"], (0.8, 1.0, 0.6, 0.5))
    x, y = lay.grid()
    d = np.hypot(x - (cx - r * 0.4), y - (cy - r * 0.4)) / (r * 1.8)
    lay.paint(spikes, P["steel1"])
    lay.paint(ball, ramp([(0, (120, 124, 132)), (0.45, (56, 58, 66)), (1, (18, 18, 22))], d))
    lay.paint(ellipse(lay, cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.22), (255, 255, 255), 0.7)
    return body


def cleared_mine_frame():
    lay = Layer(T, T)
    mine_body(lay, 11, 11, 4.6)
    # A green tick: this one is safe now.
    tick = thick_line(lay, [(13.2, 17.0), (15.6, 19.4), (20.6, 13.6)], 1.8)
    lay.paint(grow(tick, 0.9), P["cream"])
    lay.paint(grow(tick, 0.35), P["green0"])
    lay.paint(tick, P["green3"])
    return clear_margin(lay.small())


def bricks_sheet():
    frames = [brick_frame()] + [digit_frame(n) for n in range(1, 9)] + [flag_frame(),
                                                                        cleared_mine_frame()]
    return frames


# --- train, coach, bonus, explosion ---------------------------------------------------------

def cylinder(lay, mask, y0, y1, stops):
    """Shades a mask like a cylinder lying along x, lit from the upper left."""
    x, y = lay.grid()
    t = (y - y0) / (y1 - y0)
    lay.paint(mask, ramp(stops, t))


def train_sprite():
    lay = Layer(48, 48)
    x, y = lay.grid()
    frame = rrect(lay, 5.5, 14.6, 41.5, 33.4, 1.5)
    cab = rrect(lay, 6.0, 12.8, 17.5, 35.2, 2.2)
    boiler = rrect(lay, 16.5, 16.8, 39.0, 31.2, 2.0)
    catcher = polygon(lay, [(38.5, 15.2), (41.0, 15.2), (46.3, 23.0), (46.3, 25.0), (41.0, 32.8),
                            (38.5, 32.8)])
    beam = rrect(lay, 3.4, 15.0, 7.0, 33.0, 0.8)
    buffers = np.maximum(ellipse(lay, 3.2, 18.4, 1.4, 1.6), ellipse(lay, 3.2, 29.6, 1.4, 1.6))
    body = np.maximum.reduce([frame, cab, boiler, catcher, beam, buffers])
    sprite(lay, body, 0.7, P["ink"], (1.3, 1.6, 1.0, 0.5))
    lay.paint(buffers, P["steel2"])
    lay.paint(beam, lerp(P["red2"], P["red0"], (y - 15) / 18))
    cylinder(lay, frame, 14.6, 33.4, [(0, P["steel2"]), (0.3, P["steel1"]), (1, P["steel0"])])
    # Red cowcatcher with its bars.
    lay.paint(catcher, ramp([(0, P["red3"]), (0.35, P["red2"]), (1, P["red0"])], (y - 15) / 18))
    for k in range(5):
        yy = 17.5 + k * 3.3
        bar = thick_line(lay, [(39.3, yy), (44.5 - abs(yy - 24) * 0.55, 24 + (yy - 24) * 0.25)], 0.7)
        lay.paint(bar * catcher, P["red0"], 0.8)
    # Boiler: a green cylinder with brass bands.
    cylinder(lay, boiler, 16.8, 31.2, [(0, P["green2"]), (0.22, P["green3"]), (0.45, P["green2"]),
                                       (0.8, P["green1"]), (1, P["green0"])])
    for bx in (21.5, 27.0, 32.5):
        band = rrect(lay, bx - 0.6, 16.8, bx + 0.6, 31.2, 0.3) * boiler
        cylinder(lay, band, 16.8, 31.2, [(0, P["brass2"]), (0.25, P["brass4"]), (0.6, P["brass2"]),
                                         (1, P["brass0"])])
    smokebox = rrect(lay, 35.0, 17.0, 39.0, 31.0, 1.5)
    cylinder(lay, smokebox, 17, 31, [(0, (74, 76, 86)), (0.3, (104, 108, 118)), (1, (26, 26, 30))])
    # Dome and chimney, seen from above.
    dome = ellipse(lay, 25.0, 24.0, 3.0, 3.0)
    lay.paint(grow(dome, 0.4), P["brass0"])
    d = np.hypot(x - 24.0, y - 23.0) / 4.0
    lay.paint(dome, ramp([(0, P["brass4"]), (0.4, P["brass2"]), (1, P["brass0"])], d))
    stack = ellipse(lay, 36.8, 24.0, 3.2, 3.2)
    lay.paint(grow(stack, 0.5), P["ink"])
    d = np.hypot(x - 36.0, y - 23.2) / 4.0
    lay.paint(stack, ramp([(0, (120, 124, 130)), (0.6, (54, 56, 62)), (1, (24, 24, 28))], d))
    lay.paint(ellipse(lay, 36.9, 24.1, 1.9, 1.9), (14, 12, 12))
    lay.paint(ellipse(lay, 37.3, 24.5, 1.1, 1.1), (70, 40, 28), 0.8)
    # Headlamp on the smokebox front.
    lay.paint(ellipse(lay, 40.0, 24.0, 1.3, 1.3), P["ink"])
    lay.paint(ellipse(lay, 40.0, 24.0, 0.9, 0.9), (255, 236, 150))
    # Cab roof: green with a light ridge and a vent.
    cylinder(lay, cab, 12.8, 35.2, [(0, P["green3"]), (0.3, P["green2"]), (0.75, P["green1"]),
                                    (1, P["green0"])])
    lay.paint(rrect(lay, 6.5, 13.3, 17.0, 34.7, 1.8) * (1 - rrect(lay, 7.3, 14.1, 16.2, 33.9, 1.4)),
              P["green0"], 0.6)
    lay.paint(rrect(lay, 9.0, 22.3, 14.5, 25.7, 0.8), P["green0"], 0.8)
    lay.paint(rrect(lay, 9.4, 22.6, 14.1, 24.0, 0.6), P["green3"], 0.6)
    lay.paint(ellipse(lay, 10, 16.5, 3, 1.2), (255, 255, 255), 0.25)
    return clear_margin(lay.small())


def coach_sprite():
    lay = Layer(48, 48)
    x, y = lay.grid()
    body = rrect(lay, 7.5, 14.2, 40.5, 33.8, 2.2)
    ends = np.maximum(rrect(lay, 5.0, 16.0, 8.5, 32.0, 0.8), rrect(lay, 39.5, 16.0, 43.0, 32.0, 0.8))
    couplers = np.maximum(rrect(lay, 3.0, 23.0, 5.5, 25.0, 0.5), rrect(lay, 42.5, 23.0, 45.0, 25.0, 0.5))
    whole = np.maximum.reduce([body, ends, couplers])
    sprite(lay, whole, 0.7, P["ink"], (1.3, 1.6, 1.0, 0.5))
    lay.paint(couplers, P["steel1"])
    cylinder(lay, ends, 16, 32, [(0, P["steel2"]), (0.4, P["steel1"]), (1, P["steel0"])])
    # Maroon roof, rounded across, with a cream clerestory and its vents.
    cylinder(lay, body, 14.2, 33.8, [(0, P["red2"]), (0.25, P["red3"]), (0.5, P["red1"]),
                                     (1, P["red0"])])
    for k in range(1, 8):
        rib = rrect(lay, 7.5 + k * 4.1 - 0.25, 14.4, 7.5 + k * 4.1 + 0.25, 33.6, 0.2) * body
        lay.paint(rib, P["red0"], 0.35)
    clere = rrect(lay, 10.0, 21.0, 38.0, 27.0, 1.2)
    lay.paint(grow(clere, 0.4), P["red0"])
    cylinder(lay, clere, 21, 27, [(0, P["cream"]), (0.5, (226, 206, 168)), (1, (170, 140, 100))])
    for k in range(5):
        vx = 13.0 + k * 5.5
        v = ellipse(lay, vx, 24.0, 1.3, 1.3)
        lay.paint(grow(v, 0.3), P["ink"], 0.8)
        lay.paint(v, lerp(P["steel3"], P["steel0"], (y - 22.7) / 2.6))
    lay.paint(ellipse(lay, 14, 16.2, 5, 1.0), (255, 255, 255), 0.25)
    return clear_margin(lay.small())


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for k in range(n * 2):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + k * 180 / n)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def bonus_sprite():
    lay = Layer(T, T)
    x, y = lay.grid()
    glow = ellipse(lay, 12, 12, 10.2, 10.2)
    lay.paint(blur(glow, 1.2), (255, 240, 160), 0.55)
    star = polygon(lay, star_points(12, 12.6, 10.0, 4.3))
    sprite(lay, star, 0.8, P["brass0"], (0.7, 0.9, 0.6, 0.5))
    d = np.hypot(x - 9.5, y - 8.5) / 12
    lay.paint(star, ramp([(0, P["brass4"]), (0.35, P["brass3"]), (0.7, P["brass2"]),
                          (1, P["brass1"])], d))
    # Facets: each point lit on its upper-left half.
    for k in range(5):
        a = math.radians(-90 + k * 72)
        tip = (12 + math.cos(a) * 10, 12.6 + math.sin(a) * 10)
        a2 = math.radians(-90 + k * 72 + 36)
        side = (12 + math.cos(a2) * 4.3, 12.6 + math.sin(a2) * 4.3)
        lay.paint(polygon(lay, [(12, 12.6), tip, side]) * star, P["brass1"], 0.35)
    lay.paint(ellipse(lay, 10.2, 9.4, 1.2, 1.0), (255, 255, 255), 0.8)
    return clear_margin(lay.small())


def jagged(cx, cy, r, jag, n, seed):
    g = random.Random(seed)
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n + g.uniform(-0.08, 0.08)
        rr = r * (1 + (jag if k % 2 == 0 else -jag) * g.uniform(0.5, 1.0))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts


def explosion_sprite():
    lay = Layer(48, 48)
    x, y = lay.grid()
    g = random.Random(808)
    for _ in range(7):  # smoke puffs around the blast
        a = g.uniform(0, 2 * math.pi)
        r = g.uniform(13, 17)
        cx, cy = 24 + math.cos(a) * r, 24 + math.sin(a) * r
        pr = g.uniform(4, 6)
        puff = ellipse(lay, cx, cy, pr, pr)
        lay.paint(puff, lerp((150, 146, 140), (70, 66, 64), (y - cy + pr) / (2 * pr)), 0.75)
    outer = polygon(lay, jagged(24, 24, 17.5, 0.28, 22, 1))
    sprite(lay, outer, 0.8, P["red0"], (0, 0, 0, 0))
    d = np.hypot(x - 23, y - 23) / 18
    lay.paint(outer, ramp([(0, (255, 250, 220)), (0.3, (255, 214, 80)), (0.65, (246, 130, 36)),
                           (1, (196, 50, 24))], d))
    mid = polygon(lay, jagged(23.5, 23.5, 10.5, 0.3, 16, 2))
    lay.paint(blur(mid, 0.4), (255, 226, 110), 0.8)
    core = ellipse(lay, 23, 23, 4.8, 4.8)
    lay.paint(blur(core, 0.8), (255, 255, 236), 0.95)
    for _ in range(9):  # sparks flying off
        a = g.uniform(0, 2 * math.pi)
        r0, r1 = g.uniform(17, 19), g.uniform(20.5, 22.5)
        spark = thick_line(lay, [(24 + math.cos(a) * r0, 24 + math.sin(a) * r0),
                                 (24 + math.cos(a) * r1, 24 + math.sin(a) * r1)], 1.0)
        lay.paint(grow(spark, 0.3), P["red0"], 0.8)
        lay.paint(spark, (255, 220, 100))
    return clear_margin(lay.small())


# --- buttons --------------------------------------------------------------------------------

def rivets(lay, x, y, cx, cy, r, at, size, k, shadowed):
    """Eight brass rivets of radius `size` round a button of radius r at (cx, cy), at `at`
    of its radius, lit from the upper left; a shadowed rivet stands out of the rim."""
    for n in range(8):
        a = math.radians(22.5 + n * 45)
        rx, ry = cx + math.cos(a) * r * at, cy + math.sin(a) * r * at
        rv = ellipse(lay, rx, ry, size, size)
        if shadowed:
            lay.paint(blur(shift(rv, 0.4 * k, 0.5 * k), 0.3), P["brass0"], 0.7)
        lay.paint(rv, lerp(P["brass4"], P["brass1"], ((x - rx) + (y - ry)) / (4 * k + 1) + 0.5))


def lit_button(lay, cx, cy, r, k, size):
    """The hovered button. It is drawn alone and over its caption, so it is a whole button
    whose lit glass lets the caption through; only a thin bezel stays opaque, so that even
    the widest caption keeps its first and last letters."""
    x, y = lay.grid()
    ring = ellipse(lay, cx, cy, r, r)
    glass_r = r * 0.9
    glass = ellipse(lay, cx, cy, glass_r, glass_r)
    bezel = ring * (1 - glass)
    outline = grow(ring, 0.8 if size > 50 else 0.6)
    lay.paint(blur(shift(outline, 1.6 * k, 2.2 * k), 1.6 * k) * (1 - glass), (0, 0, 0), 0.5)
    lay.paint(outline * (1 - shrink(ring, 0.2)), P["ink"])
    t = ((x - cx) + (y - cy)) / (2.8 * r) + 0.5
    lay.paint(bezel, ramp([(0, P["brass4"]), (0.35, P["brass4"]), (0.7, P["brass3"]),
                           (1, P["brass1"])], t))
    rivets(lay, x, y, cx, cy, r, 0.95, 1.3 * k + 0.3, k, shadowed=False)
    # The enamel lit from inside: clear in the middle, where the caption is, denser and
    # warmer towards the bezel.
    d = np.sqrt((x - cx) ** 2 + (y - cy) ** 2) / glass_r
    density = 0.34 + 0.54 * np.clip((d - 0.45) / 0.55, 0, 1) ** 1.5
    ft = (y - cy) / (2 * glass_r) + 0.5
    lay.paint(glass, ramp([(0, (120, 240, 150)), (0.5, (60, 200, 100)), (1, (30, 130, 66))], ft),
              density)
    lay.paint(blur(bezel, 1.4 * k) * glass, (255, 226, 130), 0.45)
    lay.paint(glass * (1 - shrink(glass, 0.5)), P["brass0"], 0.6)
    gloss = ellipse(lay, cx - glass_r * 0.12, cy - glass_r * 0.62, glass_r * 0.6, glass_r * 0.24)
    lay.paint(blur(gloss, 1.2 * k) * glass, (255, 255, 245), 0.3)
    return clear_margin(lay.small())


def brass_button(size, cx, cy, r, state):
    """state: 'normal', 'held' or 'hover'."""
    lay = Layer(size, size)
    x, y = lay.grid()
    k = r / 46.0
    ring = ellipse(lay, cx, cy, r, r)
    face_r = r * 0.82
    if state == "hover":
        return lit_button(lay, cx, cy, r, k, size)
    held = state == "held"
    dy = 1.0 * k if held else 0.0
    sprite(lay, ring, 0.8 if size > 50 else 0.6, P["ink"],
           (0.8 * k, 1.0 * k, 1.0 * k, 0.35) if held else (1.6 * k, 2.2 * k, 1.6 * k, 0.5))
    t = ((x - cx) + (y - cy)) / (2.8 * r) + 0.5
    if held:
        t = 1 - t
    lay.paint(ring, ramp([(0, P["brass4"]), (0.3, P["brass3"]), (0.6, P["brass2"]),
                          (1, P["brass0"])], t))
    # Rivets round the rim.
    rivets(lay, x, y, cx, cy, r, 0.91, 1.5 * k + 0.4, k, shadowed=True)
    # Recessed enamel face.
    groove = ellipse(lay, cx, cy, face_r + 1.2 * k, face_r + 1.2 * k)
    lay.paint(groove, P["brass0"])
    lay.paint(groove * (1 - shift(groove, -0.8 * k, -0.8 * k)), P["brass4"], 0.7)
    face = ellipse(lay, cx, cy + dy, face_r, face_r)
    ft = ((y - cy) / (2 * face_r) + 0.5) * 0.8 + ((x - cx) / (2 * face_r)) * 0.2
    stops = [(0, P["green2"]), (0.45, P["green1"]), (1, P["green0"])]
    if held:
        stops = [(0, P["green0"]), (0.6, (24, 84, 46)), (1, P["green1"])]
    lay.paint(face, ramp(stops, ft))
    lay.paint(face * (1 - shift(face, 0.9 * k, 1.2 * k)), (0, 0, 0), 0.45)
    if not held:
        gloss = ellipse(lay, cx - face_r * 0.12, cy - face_r * 0.55, face_r * 0.66, face_r * 0.3)
        lay.paint(blur(gloss, 1.2 * k) * face, (255, 255, 255), 0.18)
    return clear_margin(lay.small())


def button_sheets():
    big = [brass_button(100, 50, 50, 46.0, st) for st in ("normal", "hover", "held")]
    small = [brass_button(40, 20.5, 20.5, 17.6, st) for st in ("normal", "hover", "held")]
    return big, small


# --- logos and the credits head --------------------------------------------------------------

def text_mask(lay, text, fnt, cx, cy, spacing=0):
    img = new_mask(lay)
    d = ImageDraw.Draw(img)
    box = d.multiline_textbbox((0, 0), text, font=fnt, spacing=spacing, align="center")
    tw, th = box[2] - box[0], box[3] - box[1]
    d.multiline_text((cx * S - tw / 2 - box[0], cy * S - th / 2 - box[1]), text, font=fnt,
                     fill=255, spacing=spacing, align="center")
    return as_mask(img)


def fitting_font(name, px, text, width):
    """DejaVu `name` at `px` when `text` is at most `width` final pixels wide in it; else its
    condensed face, made smaller if it must be."""
    f = font(name, px * S)
    if f.getlength(text) <= width * S:
        return f
    f = font(name.replace("-", "Condensed-"), px * S)
    wide = f.getlength(text)
    return f if wide <= width * S else font(f.path, int(px * S * width * S / wide))


def wood_plank(lay, mask, x0, y0, x1, y1, seed):
    x, y = lay.grid()
    g = noise((lay.h, lay.w), 3, seed, 3)
    # Grain runs along the plank: stretch the noise lengthwise.
    streak = np.sin((y * 1.7 + g * 9.0) * 1.3) * 0.5 + 0.5
    t = (y - y0) / (y1 - y0)
    base = ramp([(0, P["wood3"]), (0.5, P["wood2"]), (1, P["wood1"])], t * 0.8 + g * 0.3)
    lay.paint(mask, base)
    lay.shade(mask * (streak > 0.82), 0.82)
    lay.shade(mask * (streak < 0.12), 1.08)


def nail(lay, cx, cy, r=2.2):
    n = ellipse(lay, cx, cy, r, r)
    lay.paint(grow(n, 0.6), P["wood0"], 0.8)
    x, y = lay.grid()
    lay.paint(n, lerp(P["steel3"], P["steel0"], ((x - cx) + (y - cy)) / (4 * r) + 0.5))


def game_logo(name="Loco Z47"):
    W, H = 600, 126
    lay = Layer(W, H)
    x, y = lay.grid()
    # Two posts behind a board of two planks.
    posts = np.maximum(rrect(lay, 70, 4, 86, 124, 3), rrect(lay, 514, 4, 530, 124, 3))
    board = rrect(lay, 8, 14, 592, 112, 10)
    sprite(lay, np.maximum(posts, board), 1.6, P["ink"], (3, 4, 3, 0.5))
    wood_plank(lay, posts, 0, 4, 600, 124, 61)
    lay.shade(posts, 0.8)
    top = rrect(lay, 8, 14, 592, 63.5, 10) * board
    bottom = rrect(lay, 8, 62.5, 592, 112, 10) * board
    wood_plank(lay, top, 8, 14, 592, 63, 62)
    wood_plank(lay, bottom, 8, 63, 592, 112, 63)
    lay.paint(rrect(lay, 8, 62.4, 592, 64.0, 0.5) * board, P["wood0"], 0.85)
    rim = board * (1 - shrink(board, 2.5))
    lay.paint(rim * (y < 60), P["wood4"], 0.45)
    lay.paint(rim * (y >= 60), P["wood0"], 0.45)
    for nx in (22, 578):
        for ny in (28, 98):
            nail(lay, nx, ny)
    # Painted letters with a dark edge and a cast shadow.
    f = fitting_font("DejaVuSerif-Bold.ttf", 76, name, 480)
    letters = text_mask(lay, name, f, 300, 62)
    edge = grow(letters, 2.6)
    lay.paint(blur(shift(edge, 3, 4), 2), (0, 0, 0), 0.55)
    lay.paint(edge, P["ink"])
    lay.paint(letters, ramp([(0, P["brass4"]), (0.45, P["brass3"]), (1, P["brass1"])],
                            (y - 28) / 68))
    lay.paint(letters * (1 - shift(letters, 0, 1.8)), (255, 255, 240), 0.6)
    # A strip of rails under the name.
    rail = np.maximum(rrect(lay, 150, 101, 450, 103, 1), rrect(lay, 150, 105.5, 450, 107.5, 1))
    lay.paint(grow(rail, 0.6), P["ink"], 0.8)
    lay.paint(rail, P["steel2"])
    return lay.small()


def program_logo(name="LOCO Z47"):
    W = 400
    lay = Layer(W, W)
    x, y = lay.grid()
    c = 200
    outer = ellipse(lay, c, c, 190, 190)
    sprite(lay, outer, 2.5, P["ink"], (5, 7, 6, 0.5))
    t = ((x - c) + (y - c)) / (2.8 * 190) + 0.5
    lay.paint(outer, ramp([(0, P["brass4"]), (0.3, P["brass3"]), (0.65, P["brass2"]),
                          (1, P["brass0"])], t))
    for n in range(16):
        a = math.radians(n * 22.5 + 11.25)
        rx, ry = c + math.cos(a) * 176, c + math.sin(a) * 176
        rv = ellipse(lay, rx, ry, 5, 5)
        lay.paint(blur(shift(rv, 1.2, 1.6), 1), P["brass0"], 0.8)
        lay.paint(rv, lerp(P["brass4"], P["brass1"], ((x - rx) + (y - ry)) / 14 + 0.5))
    field = ellipse(lay, c, c, 162, 162)
    lay.paint(grow(field, 3), P["brass0"])
    ft = (y - 38) / 324
    lay.paint(field, ramp([(0, P["sky1"]), (0.52, P["sky0"]), (0.53, P["grass2"]),
                          (1, P["grass0"])], ft))
    # A driving wheel rising like a sun over the meadow.
    wheel_c = (200, 196)
    wheel = ellipse(lay, *wheel_c, 92, 92) * field
    hub = ellipse(lay, *wheel_c, 18, 18)
    tyre = wheel * (1 - ellipse(lay, *wheel_c, 76, 76))
    spokes = np.zeros_like(wheel)
    for n in range(12):
        a = math.radians(n * 30)
        spokes = np.maximum(spokes, thick_line(lay, [wheel_c, (wheel_c[0] + math.cos(a) * 78,
                                                                wheel_c[1] + math.sin(a) * 78)], 8))
    wheel_all = np.maximum.reduce([tyre, spokes * wheel, hub])
    lay.paint(blur(shift(wheel_all, 4, 5), 3) * field, (0, 0, 0), 0.35)
    lay.paint(grow(wheel_all, 2.5) * field, P["ink"])
    lay.paint(wheel_all, ramp([(0, P["red3"]), (0.4, P["red2"]), (1, P["red0"])],
                              ((x - 110) + (y - 104)) / 368))
    lay.paint(tyre * (1 - ellipse(lay, *wheel_c, 84, 84)), P["steel2"])
    lay.paint(ellipse(lay, *wheel_c, 7, 7), P["brass3"])
    crank = ellipse(lay, wheel_c[0] + 44, wheel_c[1] - 26, 10, 10)
    lay.paint(grow(crank, 2), P["ink"])
    lay.paint(crank, P["brass2"])
    # Rails across the meadow.
    for ry in (298, 318):
        rail = rrect(lay, 30, ry, 370, ry + 7, 2) * field
        lay.paint(grow(rail, 1.5) * field, P["ink"])
        lay.paint(rail, lerp(P["steel3"], P["steel0"], (y - ry) / 7))
    # Cream banner with the name.
    banner = rrect(lay, 52, 226, 348, 290, 14)
    sprite(lay, banner, 2.5, P["ink"], (3, 4, 3, 0.45))
    lay.paint(banner, lerp(P["cream"], (214, 192, 150), (y - 226) / 64))
    f = fitting_font("DejaVuSerif-Bold.ttf", 46, name, 264)
    letters = text_mask(lay, name, f, 200, 258)
    lay.paint(blur(shift(letters, 1.5, 2), 1), (0, 0, 0), 0.35)
    lay.paint(letters, lerp(P["red1"], P["red0"], (y - 238) / 40))
    # Steam puffs drifting up on the left.
    for (px, py, pr) in ((92, 112, 22), (118, 84, 17), (140, 64, 13)):
        puff = ellipse(lay, px, py, pr, pr) * field
        lay.paint(puff, lerp((255, 255, 255), (196, 204, 214), (y - py + pr) / (2 * pr)), 0.9)
    return clear_margin(lay.small())


def driver_head():
    W = 140
    lay = Layer(W, W)
    x, y = lay.grid()
    # Red neckerchief and shoulders of a blue work jacket.
    jacket = ellipse(lay, 70, 150, 58, 34)
    scarf = polygon(lay, [(42, 112), (98, 112), (80, 132), (70, 138), (60, 132)])
    face = ellipse(lay, 70, 76, 33, 38)
    ears = np.maximum(ellipse(lay, 37, 80, 7, 9), ellipse(lay, 103, 80, 7, 9))
    cap = np.maximum(ellipse(lay, 70, 44, 38, 24) * (y < 54), rrect(lay, 32, 38, 108, 56, 6))
    peak = ellipse(lay, 74, 56, 40, 8) * (y > 52)
    body = np.maximum.reduce([jacket * (y < 139), scarf, face, ears, cap, peak])
    sprite(lay, body, 1.6, P["ink"], (2, 3, 2.5, 0.4))
    lay.paint(jacket * (y < 139), lerp((70, 100, 160), (30, 44, 84), (y - 116) / 24))
    lay.paint(scarf, lerp(P["red2"], P["red0"], (y - 112) / 26))
    for dx, dy in ((60, 120), (78, 118), (70, 128)):
        lay.paint(ellipse(lay, dx, dy, 1.6, 1.6), P["cream"], 0.9)
    skin = lambda m, cx, cy, rr: lay.paint(m, ramp([(0, P["skin2"]), (0.55, P["skin1"]),
                                                    (1, P["skin0"])],
                                                   np.hypot(x - cx, y - cy) / rr))
    skin(ears, 60, 60, 60)
    skin(face, 58, 62, 56)
    lay.paint(np.maximum(ellipse(lay, 40, 82, 3, 4), ellipse(lay, 100, 82, 3, 4)), P["skin0"], 0.6)
    # Eyes, brows, a big nose, a grey moustache and rosy cheeks.
    for ex in (57, 83):
        lay.paint(ellipse(lay, ex, 74, 4.6, 5.2), (255, 255, 255))
        lay.paint(ellipse(lay, ex + 1, 75, 2.6, 3.2), (40, 30, 24))
        lay.paint(ellipse(lay, ex + 0.2, 73.6, 1, 1), (255, 255, 255))
        lay.paint(thick_line(lay, [(ex - 6, 66), (ex, 63.5), (ex + 6, 66)], 2.6), (90, 90, 96))
    lay.paint(np.maximum(ellipse(lay, 50, 90, 7, 4.5), ellipse(lay, 90, 90, 7, 4.5)),
              (236, 120, 110), 0.35)
    nose = ellipse(lay, 70, 86, 7, 7.5)
    lay.paint(blur(shift(nose, 1.5, 2), 1), P["skin0"], 0.6)
    lay.paint(nose, ramp([(0, (255, 214, 184)), (1, P["skin0"])], np.hypot(x - 67, y - 83) / 10))
    moustache = np.maximum(ellipse(lay, 60, 97, 12, 5.5), ellipse(lay, 80, 97, 12, 5.5))
    lay.paint(grow(moustache, 0.8), (70, 70, 76))
    lay.paint(moustache, lerp((236, 236, 240), (150, 150, 160), (y - 92) / 10))
    lay.paint(thick_line(lay, [(63, 106), (70, 108.5), (77, 106)], 2.2), (150, 70, 60))
    # Striped engine driver's cap.
    lay.paint(cap, (60, 80, 140))
    stripes = np.zeros_like(cap)
    for sx in range(26, 116, 7):
        stripes = np.maximum(stripes, thick_line(lay, [(sx, 16), (sx + 2, 60)], 2.2))
    lay.paint(stripes * cap, (222, 230, 244), 0.85)
    lay.shade(cap, 0.8 + 0.4 * np.clip(1 - np.hypot(x - 55, y - 28) / 50, 0, 1))
    lay.paint(cap * (1 - shrink(cap, 1.2)), (30, 40, 80), 0.6)
    lay.paint(peak, lerp((60, 60, 70), (16, 16, 20), (y - 52) / 10))
    lay.paint(peak * (1 - shift(peak, 0, 1.5)), (130, 130, 140), 0.8)
    lay.paint(ellipse(lay, 70, 46, 6, 6), P["brass3"])
    lay.paint(ellipse(lay, 70, 46, 3, 3), P["brass0"], 0.6)
    return clear_margin(lay.small())


# --- font -----------------------------------------------------------------------------------

def make_font():
    sys.path.insert(0, os.path.join(HERE, ".."))
    try:
        import fontgen
    except ImportError:
        print("  fontgen.py is missing: data/font not made")
        return False
    os.makedirs(os.path.join(DATA, "font"), exist_ok=True)
    fontgen.make_zengl_font(os.path.join(FONTS, "DejaVuSans-Bold.ttf"), 22,
                            os.path.join(DATA, "font", "font.png"),
                            os.path.join(DATA, "font", "font.zfi"),
                            outline=2, outline_color=P["ink"], shadow=(1, 2, 1.2, 0.55),
                            page_width=512, gap=-2)
    print("  data/font/font.zfi, data/font/font.png")
    return True


# --- music ----------------------------------------------------------------------------------

PPQ = 480
BPM = 150
BARS = 32


def midi_file(tracks):
    """tracks: lists of (tick, status bytes); written as format 1."""
    def in_order(events):
        return sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80))
    return genkit.midi_file([genkit.midi_track(in_order(events)) for events in tracks], PPQ)


CHORDS = {"G": [55, 59, 62], "Em": [52, 55, 59], "C": [48, 52, 55], "D": [50, 54, 57],
          "A7": [57, 61, 64, 67], "Am": [57, 60, 64]}
ROOT = {"G": 43, "Em": 40, "C": 36, "D": 38, "A7": 45, "Am": 45}
PROGRESSION = (["G", "Em", "C", "D", "G", "Em", "A7", "D"] +
               ["C", "G", "Am", "D", "C", "G", "D", "G"]) * 2
# Melody per bar: (beat, length in beats, note).
A_PART = [
    [(0, 1, 74), (1, .5, 71), (1.5, .5, 74), (2, 1, 79), (3, 1, 74)],
    [(0, 1.5, 76), (1.5, .5, 74), (2, 1, 71), (3, 1, 67)],
    [(0, .5, 72), (.5, .5, 76), (1, 1, 79), (2, .5, 76), (2.5, .5, 72), (3, 1, 76)],
    [(0, 1.5, 74), (1.5, .5, 72), (2, 1, 71), (3, 1, 69)],
    [(0, .5, 71), (.5, .5, 74), (1, 1, 79), (2, .5, 78), (2.5, .5, 79), (3, 1, 81)],
    [(0, 1.5, 79), (1.5, .5, 76), (2, 1, 71), (3, 1, 76)],
    [(0, .5, 73), (.5, .5, 76), (1, 1, 81), (2, .5, 79), (2.5, .5, 76), (3, 1, 73)],
    [(0, 2, 74), (2, .5, 66), (2.5, .5, 69), (3, 1, 72)],
]
B_PART = [
    [(0, 1, 76), (1, .5, 76), (1.5, .5, 78), (2, 1, 79), (3, 1, 76)],
    [(0, 1, 74), (1, 1, 71), (2, 2, 67)],
    [(0, 1, 72), (1, .5, 72), (1.5, .5, 74), (2, 1, 76), (3, 1, 72)],
    [(0, .5, 69), (.5, .5, 71), (1, .5, 72), (1.5, .5, 74), (2, 1, 78), (3, 1, 81)],
    [(0, 1.5, 79), (1.5, .5, 76), (2, 1, 72), (3, 1, 76)],
    [(0, 1.5, 74), (1.5, .5, 71), (2, 1, 67), (3, 1, 71)],
    [(0, .5, 69), (.5, .5, 71), (1, .5, 72), (1.5, .5, 74), (2, 1, 76), (3, 1, 78)],
    [(0, 2, 79), (2, .5, 74), (2.5, .5, 71), (3, 1, 69)],
]
MELODY = A_PART + B_PART + A_PART + B_PART


def tune_events(repeats):
    """One track per part; channel 9 is the percussion."""
    bar = 4 * PPQ
    tempo = [(0, b"\xff\x51\x03" + (60_000_000 // BPM).to_bytes(3, "big")),
             (0, b"\xff\x58\x04\x04\x02\x18\x08")]
    parts = {ch: [] for ch in (0, 1, 2, 3, 4, 9)}

    def note(ch, tick, length, key, vel):
        parts[ch].append((tick, bytes([0x90 | ch, key, vel])))
        parts[ch].append((tick + max(1, length - 8), bytes([0x80 | ch, key, 0])))

    programs = {0: 71, 1: 73, 2: 105, 3: 58, 4: 21}  # clarinet, flute, banjo, tuba, accordion
    for ch, prog in programs.items():
        parts[ch].append((0, bytes([0xC0 | ch, prog])))
    volumes = {0: 104, 1: 80, 2: 84, 3: 110, 4: 54, 9: 90}
    for ch, vol in volumes.items():
        parts[ch].append((0, bytes([0xB0 | ch, 7, vol])))
        parts[ch].append((0, bytes([0xB0 | ch, 91, 40])))  # a little room
    swing = PPQ // 12  # off-beats a touch late: a rocking ride
    for rep in range(repeats):
        for b in range(BARS):
            t0 = (rep * BARS + b) * bar
            chord = PROGRESSION[b]
            for beat, length, key in MELODY[b]:
                st = t0 + int(beat * PPQ) + (swing if beat % 1 == 0.5 else 0)
                note(0, st, int(length * PPQ), key, 96 if beat % 1 == 0 else 84)
                if b >= 16:  # second half: a flute an octave up joins
                    note(1, st, int(length * PPQ), key + 12, 70)
            root = ROOT[chord]
            fifth = root + 7 if root + 7 <= 50 else root - 5
            note(3, t0, PPQ, root, 100)
            note(3, t0 + 2 * PPQ, PPQ, fifth, 92)
            for k in range(4):  # banjo on the off-beats
                st = t0 + k * PPQ + PPQ // 2 + swing
                for i, key in enumerate(CHORDS[chord][:3]):
                    note(2, st + i * 6, PPQ // 3, key + 12, 74 if k % 2 else 64)
            for key in CHORDS[chord][:3]:
                note(4, t0, 4 * PPQ - 20, key, 52)
            # The train: kick on 1 and 3, snare on 2 and 4, a shaker chugging in sixteenths.
            for k in range(4):
                st = t0 + k * PPQ
                note(9, st, PPQ // 4, 36 if k % 2 == 0 else 38, 100 if k % 2 == 0 else 84)
                for s16 in range(4):
                    note(9, st + s16 * PPQ // 4 + (swing // 2 if s16 % 2 else 0), PPQ // 8, 70,
                         (96, 52, 72, 52)[s16])
                note(9, st + PPQ // 2 + swing, PPQ // 4, 42, 60)
            if b % 8 == 7:  # a whistle-like slide on the last beat of every eighth bar
                note(9, t0 + 3 * PPQ, PPQ, 72, 70)  # long whistle
    tracks = [tempo] + [parts[ch] for ch in (0, 1, 2, 3, 4, 9)]
    return tracks


def make_music():
    if not shutil.which("fluidsynth") or not shutil.which("oggenc"):
        print("  fluidsynth or oggenc missing: data/music.ogg not made")
        return
    rate = genkit.RATE
    pcm = genkit.render_midi(midi_file(tune_events(3)), 0.7, rate)
    # The middle pass already carries the tails of the one before it, so it loops
    # without a seam.
    length = int(round(BARS * 4 * 60 / BPM * rate))
    part = pcm[length:2 * length].astype(np.float32)
    part *= (0.89 * 32767) / max(1.0, np.abs(part).max())
    with tempfile.TemporaryDirectory() as tmp:
        loop = os.path.join(tmp, "loop.wav")
        genkit.write_wav(loop, np.round(part).astype(np.int16), rate)
        genkit.encode_ogg(loop, os.path.join(DATA, "music.ogg"), 4, 4747)
    print("  data/music.ogg %.1f s" % (length / rate))


# --- everything -----------------------------------------------------------------------------

def mock_screen(pictures, path):
    """A piece of a game: land, track, closed and opened cells, the train and its coaches."""
    land, path_frames, corner, bricks, train, coach, bonus, blast = pictures
    W, H = 640, 480
    scr = Image.new("RGBA", (W, H), (20, 24, 28, 255))
    g = random.Random(5)
    cols, rows = 26, 10
    # A short track: straight, down, straight, up, straight.
    track = {}
    r0 = 5
    for c in range(1, 8):
        track[(c, r0)] = 2
    track[(8, r0)] = 3
    track[(8, r0 + 1)] = 1
    track[(8, r0 + 2)] = 1
    track[(8, r0 + 3)] = 6
    for c in range(9, 14):
        track[(c, r0 + 3)] = 2
    track[(14, r0 + 3)] = 4
    track[(14, r0 + 2)] = 1
    track[(14, r0 + 1)] = 1
    track[(14, r0)] = 5
    for c in range(15, 27):
        track[(c, r0)] = 2
    cx = lambda c: 24 * c - 24 + 8
    cy = lambda r: 24 * r + 96
    for c in range(1, cols + 1):
        for r in range(1, rows + 1):
            scr.alpha_composite(land[g.randrange(25)], (cx(c), cy(r)))

    def rotated(img, angle, box):
        im = img.resize(box, Image.BICUBIC) if img.size != box else img
        return im.rotate(-angle, resample=Image.BICUBIC)

    for c in range(1, cols + 1):
        for r in range(1, rows + 1):
            p = track.get((c, r))
            x, y = cx(c), cy(r)
            if p == 2:
                scr.alpha_composite(path_frames[1], (x, y))
            elif p == 1:
                scr.alpha_composite(rotated(path_frames[0], 90, (24, 24)), (x, y))
            elif p == 6:
                scr.alpha_composite(rotated(corner, 0, (40, 40)), (x, y - 16))
            elif p == 5:
                scr.alpha_composite(rotated(corner, 90, (40, 40)), (x, y))
            elif p == 3:
                scr.alpha_composite(rotated(corner, 180, (40, 40)), (x - 16, y))
            elif p == 4:
                scr.alpha_composite(rotated(corner, 270, (40, 40)), (x - 16, y - 16))
    for c in range(1, cols + 1):
        for r in range(1, rows + 1):
            x, y = cx(c), cy(r)
            if c >= 16 and (c, r) not in track:
                scr.alpha_composite(bricks[0], (x, y))
                if (c, r) in ((18, 2), (21, 8)):
                    scr.alpha_composite(bricks[9], (x, y))
                if (c, r) == (23, 3):
                    scr.alpha_composite(bonus, (x, y))
            elif c == 15 and r != r0:
                scr.alpha_composite(bricks[1 + (r % 3)], (x, y))
            if (c, r) == (11, 2):
                scr.alpha_composite(bricks[10], (x, y))
    scr.alpha_composite(blast, (cx(12) - 12, cy(3) - 12))
    # Train on the top straight after the second corner, coaches behind round the corner.
    scr.alpha_composite(train, (cx(17) - 12, cy(r0) - 12))
    scr.alpha_composite(coach, (cx(15) - 12 + 6, cy(r0) - 12))
    scr.alpha_composite(rotated(coach, -90, (48, 48)), (cx(14) - 12, cy(r0 + 2) - 12))
    f = font("DejaVuSans-Bold.ttf", 22)
    d = ImageDraw.Draw(scr)
    d.text((10, 10), "Score: 1284", font=f, fill=(255, 255, 255), stroke_width=2,
           stroke_fill=P["ink"])
    scr.convert("RGB").save(path)


# The game's name on its title board and on its badge, by language.
TRANSLATED_NAMES = [("ru", "Локомотив Z47", "ЛОКОМОТИВ Z47")]


def main():
    preview = None
    if "--preview" in sys.argv:
        preview = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(preview, exist_ok=True)
    os.makedirs(DATA, exist_ok=True)
    land = land_tiles()
    path_frames = [straight_frame(71), straight_frame(72)]
    corner = corner_texture()
    bricks = bricks_sheet()
    big, small = button_sheets()
    pictures = {
        "land1.png": sheet(land), "path.png": sheet(path_frames), "path_corner.png": corner,
        "bricks.png": sheet(bricks), "train.png": train_sprite(), "coach.png": coach_sprite(),
        "bonus.png": bonus_sprite(), "explosion.png": explosion_sprite(),
        "button.png": sheet(big), "button_small.png": sheet(small),
        "logo.png": program_logo(), "game_logo.png": game_logo(), "head.png": driver_head(),
    }
    for name, img in pictures.items():
        save(img, name)
    # The pictures with the game's name, in each language that names it otherwise (the
    # menu entry's Name[LANG]), where the program looks for them (common/paths.h).
    translated = {}
    for lang, title, badge in TRANSLATED_NAMES:
        for name, img in (("logo.png", program_logo(badge)), ("game_logo.png", game_logo(title))):
            translated[lang + "-" + name] = save(img, os.path.join("lang", lang, "data", name), OUT)
    make_font()
    make_music()
    if preview:
        for name, img in list(pictures.items()) + list(translated.items()):
            for k in (1, 2):
                bg = Image.new("RGBA", img.size, (48, 52, 60, 255))
                bg.alpha_composite(img)
                bg.resize((img.width * k, img.height * k), Image.NEAREST).save(
                    os.path.join(preview, "%s-%dx.png" % (name[:-4], k)))
        mock_screen((land, path_frames, corner, bricks, pictures["train.png"],
                     pictures["coach.png"], pictures["bonus.png"], pictures["explosion.png"]),
                    os.path.join(preview, "loco-mock.png"))


if __name__ == "__main__":
    main()
