#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures and music of the graveyard game, drawn by code from a fixed seed.

Everything is drawn at four times its size and scaled down. Pictures whose pure white is
transparent get a hard silhouette: their outermost pixels are pure white or the dark
outline colour, never a blend of the two, so no pale halo shows once white is keyed out.
"""
import os
import random
import shutil
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import genkit  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets", "cryptfield")
RESOURCES = os.path.join(ROOT, "cryptfield", "program", "resources")
S = 4  # drawing scale

# One palette for the whole game.
P = {
    "sky0": (14, 12, 30), "sky1": (40, 34, 78), "sky2": (76, 66, 128),
    "moon": (226, 228, 200),
    "moss0": (26, 40, 22), "moss1": (52, 78, 38), "moss2": (96, 128, 60), "moss3": (140, 170, 84),
    "earth0": (30, 22, 18), "earth1": (58, 42, 32), "earth2": (90, 66, 48), "earth3": (120, 92, 66),
    "stone0": (52, 56, 66), "stone1": (96, 102, 114), "stone2": (140, 146, 156),
    "stone3": (190, 194, 200),
    "wood0": (48, 30, 18), "wood1": (94, 62, 36), "wood2": (136, 96, 58),
    "skin0": (58, 80, 48), "skin1": (110, 140, 90), "skin2": (160, 184, 128),
    "purple": (128, 0, 128), "violet": (86, 40, 120), "lime": (120, 255, 60),
    "cone0": (170, 52, 8), "cone1": (238, 110, 24), "cone2": (255, 160, 70),
    "ink": (14, 10, 16),
}

rng = random.Random(1251)
nprng = np.random.default_rng(1251)


# --- layer helpers ------------------------------------------------------------------

class Canvas:
    """A float RGBA picture at drawing scale."""

    def __init__(self, w, h, bg=None):
        self.w, self.h = w * S, h * S
        self.rgb = np.zeros((self.h, self.w, 3), np.float32)
        self.a = np.zeros((self.h, self.w), np.float32)
        if bg is not None:
            self.rgb[:] = bg
            self.a[:] = 1

    def paint(self, mask, color):
        """Source-over of a colour (array or tuple) through a 0..1 mask."""
        m = mask[..., None]
        col = np.asarray(color, np.float32)
        self.rgb = self.rgb * (1 - m) + col * m
        self.a = self.a * (1 - mask) + mask

    def image(self, size):
        rgba = np.dstack([self.rgb * self.a[..., None], self.a * 255]).clip(0, 255)
        img = Image.fromarray(rgba.astype(np.uint8), "RGBA")
        small = img.resize(size, Image.LANCZOS)
        arr = np.asarray(small).astype(np.float32)
        a = arr[..., 3:4] / 255
        rgb = np.where(a > 0, arr[..., :3] / np.maximum(a, 1e-6), 0)
        return rgb.clip(0, 255), a[..., 0]


def new_mask(c):
    return Image.new("L", (c.w, c.h), 0)


def to_arr(mask_img):
    return np.asarray(mask_img).astype(np.float32) / 255


def poly_mask(c, pts):
    m = new_mask(c)
    ImageDraw.Draw(m).polygon([(x * S, y * S) for x, y in pts], fill=255)
    return to_arr(m)


def ellipse_mask(c, box):
    m = new_mask(c)
    ImageDraw.Draw(m).ellipse([v * S for v in box], fill=255)
    return to_arr(m)


def rect_mask(c, box, radius=0):
    m = new_mask(c)
    ImageDraw.Draw(m).rounded_rectangle([v * S for v in box], radius=radius * S, fill=255)
    return to_arr(m)


def line_mask(c, pts, width):
    m = new_mask(c)
    d = ImageDraw.Draw(m)
    d.line([(x * S, y * S) for x, y in pts], fill=255, width=int(width * S), joint="curve")
    r = width * S / 2
    for x, y in pts:
        d.ellipse([x * S - r, y * S - r, x * S + r, y * S + r], fill=255)
    return to_arr(m)


def union(*ms):
    out = ms[0].copy()
    for m in ms[1:]:
        out = np.maximum(out, m)
    return out


def dilate(mask, px):
    img = Image.fromarray((mask * 255).astype(np.uint8))
    size = int(px * S) * 2 + 1
    return to_arr(img.filter(ImageFilter.MaxFilter(size)))


def shift(mask, dx, dy):
    out = np.zeros_like(mask)
    h, w = mask.shape
    dx, dy = int(dx), int(dy)
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    out[yd, xd] = mask[ys, xs]
    return out


def blur(mask, px):
    return genkit.blur(mask, px * S)


def vgrad(c, top_color, bottom_color, y0=0, y1=None):
    y1 = c.h / S if y1 is None else y1
    t = ((np.arange(c.h) / S - y0) / max(y1 - y0, 1e-3)).clip(0, 1)[:, None, None]
    a, b = np.asarray(top_color, np.float32), np.asarray(bottom_color, np.float32)
    return np.broadcast_to(a * (1 - t) + b * t, (c.h, c.w, 3))


def noise(c, scale, amp):
    """Smooth value noise, mean 1, for grain and texture."""
    sw, sh = max(2, int(c.w / (scale * S))), max(2, int(c.h / (scale * S)))
    small = nprng.random((sh, sw)).astype(np.float32)
    return 1 + (genkit.smooth_grid(small, (c.w, c.h)) - 0.5) * 2 * amp


def shape(c, mask, top, bottom, y0, y1, outline=P["ink"], width=1.2, grain=0.0, grain_scale=2,
          rim=1.5, light=1.25, dark=0.6):
    """A layered shape: outline, gradient body, grain, lit upper-left and shaded
    lower-right rims."""
    if width > 0:
        c.paint(dilate(mask, width), outline)
    col = vgrad(c, top, bottom, y0, y1).copy()
    if grain:
        col *= noise(c, grain_scale, grain)[..., None]
    c.paint(mask, col.clip(0, 255))
    if rim:
        d = rim * S
        hi = (mask * (1 - shift(mask, d, d))).clip(0, 1)
        lo = (mask * (1 - shift(mask, -d, -d))).clip(0, 1)
        c.rgb = c.rgb * (1 + (light - 1) * hi[..., None]) * (1 - (1 - dark) * lo[..., None])
        c.rgb = c.rgb.clip(0, 255)


def save_opaque(c, size, path, quality=None):
    rgb, _ = c.image(size)
    img = Image.fromarray(rgb.astype(np.uint8), "RGB")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if quality:
        img.save(path, quality=quality, subsampling=0, optimize=True)
    else:
        img.save(path)
    return img


def save_keyed(c, size, path, outline=P["ink"]):
    """White-keyed bitmap: hard silhouette, edges in the outline colour."""
    rgb, a = c.image(size)
    # Partly covered pixels take the outline colour rather than a blend towards white.
    edge = (a >= 0.35) & (a < 0.85)
    inside = a >= 0.85
    out = np.full(rgb.shape, 255, np.float32)
    out[inside] = rgb[inside]
    out[edge] = rgb[edge] * a[edge][:, None] + np.asarray(outline) * (1 - a[edge][:, None])
    keyed = out.astype(np.uint8)
    solid = inside | edge
    # No drawn pixel may be pure white.
    whiteish = solid & (keyed == 255).all(axis=2)
    keyed[whiteish] = (250, 250, 250)
    img = Image.fromarray(keyed, "RGB")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path)
    return img


def save_png(c, size, path):
    rgb, a = c.image(size)
    rgba = np.dstack([rgb, a * 255]).clip(0, 255).astype(np.uint8)
    img = Image.fromarray(rgba, "RGBA")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)
    return img


# --- graves -----------------------------------------------------------------------

def grass_ground(c, w, h, seed):
    """Night grass over earth: a mossy floor with blades, lighter towards the moon."""
    r = random.Random(seed)
    base = vgrad(c, P["moss0"], (34, 52, 30), 0, h).copy()
    base *= noise(c, 6, 0.18)[..., None] * noise(c, 1.5, 0.08)[..., None]
    c.paint(np.ones((c.h, c.w), np.float32), base.clip(0, 255))
    # Patches of bare earth.
    for _ in range(3):
        x, y = r.uniform(0, w), r.uniform(0, h)
        m = blur(ellipse_mask(c, (x - 12, y - 5, x + 12, y + 5)), 2) * 0.5
        c.paint(m, P["earth1"])
    blades = new_mask(c), new_mask(c), new_mask(c)
    draws = [ImageDraw.Draw(b) for b in blades]
    for _ in range(260):
        x, y = r.uniform(-2, w + 2), r.uniform(2, h + 4)
        k = r.randrange(3)
        lean = r.uniform(-2.5, 2.5)
        ln = r.uniform(3, 6)
        draws[k].line([(x * S, y * S), ((x + lean) * S, (y - ln) * S)], fill=255, width=S)
    c.paint(to_arr(blades[0]) * 0.9, P["moss1"])
    c.paint(to_arr(blades[1]) * 0.8, P["moss2"])
    c.paint(to_arr(blades[2]) * 0.6, (30, 46, 26))


def grave_mound(c, seed):
    r = random.Random(seed)
    m = ellipse_mask(c, (22, 58, 78, 94))
    c.paint(blur(shift(m, 3 * S, 3 * S), 1.5) * 0.6, P["ink"])
    shape(c, m, P["earth2"], P["earth0"], 58, 94, outline=(22, 16, 12), width=0.8, grain=0.25,
          grain_scale=1.2, rim=2, light=1.3, dark=0.7)
    # Clods and pebbles on the mound.
    for _ in range(14):
        x, y = r.uniform(28, 72), r.uniform(62, 88)
        if ((x - 50) / 28) ** 2 + ((y - 76) / 18) ** 2 > 0.8:
            continue
        s = r.uniform(0.8, 1.8)
        shape(c, ellipse_mask(c, (x - s, y - s * 0.7, x + s, y + s * 0.7)), P["earth3"],
              P["earth1"], y - s, y + s, width=0, rim=0.5)
    # Grass creeping over the edge of the mound.
    blades = new_mask(c)
    d = ImageDraw.Draw(blades)
    for _ in range(50):
        ang = r.uniform(0, 2 * np.pi)
        x, y = 50 + 28 * np.cos(ang), 76 + 18 * np.sin(ang)
        d.line([(x * S, y * S), ((x + r.uniform(-2, 2)) * S, (y - r.uniform(2, 5)) * S)],
               fill=255, width=S)
    c.paint(to_arr(blades) * 0.9, P["moss2"])


def stone_body(c, mask, top=None, bottom=None, y0=10, y1=66, grain=0.16):
    top = top or P["stone2"]
    bottom = bottom or P["stone0"]
    # Shadow thrown to the lower right, away from the moon.
    c.paint(blur(shift(mask, 3 * S, 2 * S), 1.2) * 0.55, P["ink"])
    shape(c, mask, top, bottom, y0, y1, width=1.1, grain=grain, grain_scale=1.5, rim=1.6,
          light=1.35, dark=0.62)


def moss_spots(c, mask, seed, amount=0.5):
    r = random.Random(seed)
    spots = np.zeros_like(mask)
    for _ in range(5):
        x, y = r.uniform(30, 70), r.uniform(35, 64)
        spots = np.maximum(spots, blur(ellipse_mask(c, (x - 5, y - 3, x + 5, y + 3)), 1.2))
    c.paint(spots * mask * amount * noise(c, 0.8, 0.5).clip(0, 1), P["moss2"])


def engrave(c, pts_list, width=0.9):
    """Carved lines: a dark groove with a lit lower-right lip."""
    for pts in pts_list:
        m = line_mask(c, pts, width)
        c.paint(shift(m, S // 2, S // 2) * 0.6, P["stone3"])
        c.paint(m * 0.85, P["stone0"])


def base_block(c, x0, x1, y0, y1):
    stone_body(c, rect_mask(c, (x0, y0, x1, y1), 1), P["stone1"], P["stone0"], y0, y1)


def grave_cross(c):
    m = union(rect_mask(c, (45, 12, 55, 62), 1), rect_mask(c, (31, 24, 69, 34), 1))
    stone_body(c, m)
    moss_spots(c, m, 11, 0.4)
    base_block(c, 36, 64, 57, 66)


def grave_slab(c):
    m = union(rect_mask(c, (30, 16, 70, 64), 19), rect_mask(c, (30, 40, 70, 64)))
    stone_body(c, m, y0=16)
    engrave(c, [[(50, 24), (50, 38)], [(44, 29), (56, 29)], [(38, 45), (62, 45)],
                [(40, 51), (60, 51)]])
    moss_spots(c, m, 12, 0.55)


def grave_broken(c):
    pts = [(32, 64), (32, 34), (38, 30), (42, 37), (47, 28), (52, 35), (57, 31), (61, 38),
           (66, 33), (68, 36), (68, 64)]
    m = poly_mask(c, pts)
    stone_body(c, m, P["stone1"], P["stone0"], 28, 64)
    engrave(c, [[(40, 48), (60, 48)], [(43, 54), (57, 54)]])
    moss_spots(c, m, 13, 0.7)
    # The broken-off top lies in the grass.
    frag = poly_mask(c, [(66, 62), (71, 54), (78, 57), (82, 52), (86, 58), (84, 66), (70, 68)])
    stone_body(c, frag, P["stone2"], P["stone0"], 52, 68)


def grave_obelisk(c):
    base_block(c, 35, 65, 55, 66)
    base_block(c, 39, 61, 50, 56)
    m = poly_mask(c, [(42, 51), (45, 17), (50, 8), (55, 17), (58, 51)])
    stone_body(c, m, P["stone3"], P["stone0"], 8, 51, grain=0.12)
    engrave(c, [[(50, 22), (50, 44)]], 0.7)
    moss_spots(c, m, 14, 0.3)


def grave_celtic(c):
    ring = np.clip(ellipse_mask(c, (36, 13, 64, 41)) - ellipse_mask(c, (41, 18, 59, 36)), 0, 1)
    m = union(rect_mask(c, (45, 8, 55, 62), 1), rect_mask(c, (32, 22, 68, 31), 1), ring)
    stone_body(c, m, P["stone2"], P["stone0"], 8, 62)
    # Knotwork hints on the arms and the crossing.
    engrave(c, [[(47, 24), (53, 29)], [(53, 24), (47, 29)], [(50, 36), (50, 55)]], 0.6)
    moss_spots(c, m, 15, 0.45)
    base_block(c, 38, 62, 57, 66)


def grave_angel(c):
    base_block(c, 37, 63, 50, 66)
    wings = union(poly_mask(c, [(46, 26), (34, 16), (28, 24), (31, 40), (44, 46)]),
                  poly_mask(c, [(54, 26), (66, 16), (72, 24), (69, 40), (56, 46)]))
    stone_body(c, wings, P["stone2"], P["stone0"], 16, 46)
    engrave(c, [[(33, 24), (42, 32)], [(32, 31), (42, 38)], [(67, 24), (58, 32)],
                [(68, 31), (58, 38)]], 0.6)
    robe = poly_mask(c, [(45, 25), (55, 25), (60, 51), (40, 51)])
    stone_body(c, robe, P["stone3"], P["stone1"], 25, 51)
    engrave(c, [[(47, 32), (45, 50)], [(53, 32), (55, 50)], [(50, 34), (50, 50)]], 0.6)
    head = ellipse_mask(c, (45.5, 14, 54.5, 24))
    stone_body(c, head, P["stone3"], P["stone1"], 14, 24, grain=0.08)
    # Hands folded in prayer.
    stone_body(c, ellipse_mask(c, (47.5, 29, 52.5, 35)), P["stone3"], P["stone1"], 29, 35)
    moss_spots(c, union(robe, wings), 16, 0.35)


def grave_wood(c):
    grain = noise(c, 0.5, 0.2)
    # Wood grain runs along the planks.
    grain = np.asarray(Image.fromarray(((grain - 0.8) * 600).clip(0, 255).astype(np.uint8)).resize(
        (c.w // 8, c.h), Image.BILINEAR).resize((c.w, c.h), Image.BICUBIC), np.float32) / 255 + 0.7
    post = poly_mask(c, [(46, 13), (54, 12), (55, 66), (46, 66)])
    bar = poly_mask(c, [(33, 28), (67, 24), (67, 31), (33, 35)])
    for m in (post, bar):
        c.paint(blur(shift(m, 3 * S, 2 * S), 1.2) * 0.55, P["ink"])
        c.paint(dilate(m, 1.1), P["ink"])
        col = vgrad(c, P["wood2"], P["wood0"], 12, 66) * grain[..., None]
        c.paint(m, col.clip(0, 255))
        d = 1.5 * S
        hi = m * (1 - shift(m, d, d))
        lo = m * (1 - shift(m, -d, -d))
        c.rgb = (c.rgb * (1 + 0.3 * hi[..., None]) * (1 - 0.4 * lo[..., None])).clip(0, 255)
    for x, y in ((50, 29), (50, 33)):
        c.paint(ellipse_mask(c, (x - 1.1, y - 1.1, x + 1.1, y + 1.1)), (30, 28, 30))
    # A rope tied round the crossing.
    engrave(c, [[(45, 26), (55, 34)], [(45, 33), (55, 25)]], 0.8)


GRAVES = [grave_cross, grave_slab, grave_broken, grave_obelisk, grave_celtic, grave_angel,
          grave_wood]


def make_graves():
    for i, fn in enumerate(GRAVES, 1):
        c = Canvas(100, 100)
        grass_ground(c, 100, 100, 100 + i)
        grave_mound(c, 200 + i)
        fn(c)
        # Cold moonlight from the upper left, night falling off to the lower right.
        yy, xx = np.mgrid[0:c.h, 0:c.w] / (100 * S)
        light = (1.08 - 0.35 * (xx + yy) / 2)[..., None]
        tint = np.asarray((0.92, 0.95, 1.1), np.float32)
        c.rgb = (c.rgb * light * tint).clip(0, 255)
        save_opaque(c, (100, 100), os.path.join(ASSETS, "picture", f"p{i}.jpg"), quality=92)


# --- zombies, the empty pit, the cone -----------------------------------------------

def dirt_heap(c, cx, y, w, seed):
    r = random.Random(seed)
    pts = []
    for i in range(15):
        t = i / 14
        x = cx - w / 2 + w * t
        pts.append((x, y - np.sin(np.pi * t) * 9 * r.uniform(0.7, 1.15)))
    pts += [(cx + w / 2 + 2, y + 4), (cx - w / 2 - 2, y + 4)]
    m = poly_mask(c, pts)
    shape(c, m, P["earth3"], P["earth0"], y - 10, y + 4, outline=P["ink"], width=1.1, grain=0.3,
          grain_scale=1.0, rim=1.5, light=1.3, dark=0.7)
    for _ in range(9):
        x = r.uniform(cx - w / 2 + 4, cx + w / 2 - 4)
        yy = r.uniform(y - 6, y + 1)
        s = r.uniform(1, 2.2)
        shape(c, ellipse_mask(c, (x - s, yy - s * 0.8, x + s, yy + s * 0.8)), P["earth3"],
              P["earth1"], yy - s, yy + s, width=0.6, rim=0.6)


def limb(c, pts, width, top, bottom, y0, y1, outline=P["ink"]):
    m = line_mask(c, pts, width)
    shape(c, m, top, bottom, y0, y1, outline=outline, width=1.1, rim=1.0, light=1.25, dark=0.7)
    return m


def hand(c, x, y, skin, spread=1.0, up=True):
    m = ellipse_mask(c, (x - 3, y - 2.6, x + 3, y + 2.6))
    dy = -1 if up else 1
    for k in range(4):
        fx = x - 3 + k * 2 * spread
        m = np.maximum(m, line_mask(c, [(x - 1.5 + k, y), (fx, y + dy * 6.5)], 1.3))
    shape(c, m, skin[2], skin[1], y - 7, y + 7, width=1.0, rim=0.8)


def ragged(pts_top, y_bottom, x0, x1, teeth, depth, r):
    """A cloth outline whose lower edge is torn into teeth."""
    pts = list(pts_top)
    n = teeth * 2
    for i in range(n + 1):
        t = i / n
        x = x1 + (x0 - x1) * t
        yy = y_bottom + (depth * r.uniform(0.6, 1.2) if i % 2 else -depth * 0.2)
        pts.append((x, yy))
    return pts


def face(c, cx, cy, rw, rh, skin, eye_glow, seed, hair=None, long_hair=False, jaw=True):
    r = random.Random(seed)
    if long_hair and hair:
        hm = union(ellipse_mask(c, (cx - rw - 3, cy - rh - 2, cx + rw + 3, cy + rh + 1)),
                   poly_mask(c, [(cx - rw - 3, cy), (cx + rw + 3, cy), (cx + rw + 6, cy + 26),
                                 (cx + rw - 2, cy + 22), (cx, cy + 28), (cx - rw + 2, cy + 22),
                                 (cx - rw - 6, cy + 26)]))
        shape(c, hm, hair, tuple(v * 0.5 for v in hair), cy - rh, cy + 26, width=1.1, grain=0.3,
              grain_scale=0.5, rim=1.2)
    m = ellipse_mask(c, (cx - rw, cy - rh, cx + rw, cy + rh))
    if jaw:
        m = np.maximum(m, poly_mask(c, [(cx - rw * 0.8, cy + 1), (cx + rw * 0.8, cy + 1),
                                        (cx + rw * 0.5, cy + rh + 2.5),
                                        (cx - rw * 0.5, cy + rh + 2.5)]))
    shape(c, m, skin[2], skin[0], cy - rh, cy + rh + 3, width=1.2, grain=0.12, grain_scale=0.8,
          rim=1.4, light=1.3, dark=0.6)
    # Sunken sockets with a cold glow inside.
    for side in (-1, 1):
        ex = cx + side * rw * 0.42
        ey = cy - rh * 0.05 + r.uniform(-0.5, 0.5)
        c.paint(blur(ellipse_mask(c, (ex - 3.2, ey - 2.6, ex + 3.2, ey + 2.6)), 0.4) * 0.9,
                P["ink"])
        c.paint(blur(ellipse_mask(c, (ex - 2.6, ey - 2.0, ex + 2.6, ey + 2.0)), 0.9) * 0.7,
                eye_glow)
        c.paint(ellipse_mask(c, (ex - 1.1, ey - 1.1, ex + 1.1, ey + 1.1)),
                tuple(min(255, v + 90) for v in eye_glow))
    # Brows drawn down: the dead do not smile.
    for side in (-1, 1):
        ex = cx + side * rw * 0.42
        c.paint(line_mask(c, [(ex - side * 3.3, cy - rh * 0.32 - 1), (ex + side * 2.8,
                                                                      cy - rh * 0.32 - 2.6)],
                          1.1), skin[0])
    # Nose holes and a gaping mouth with crooked teeth.
    c.paint(ellipse_mask(c, (cx - 1.6, cy + rh * 0.25, cx - 0.4, cy + rh * 0.4)), P["ink"])
    c.paint(ellipse_mask(c, (cx + 0.4, cy + rh * 0.25, cx + 1.6, cy + rh * 0.4)), P["ink"])
    my = cy + rh * 0.62
    mouth = ellipse_mask(c, (cx - rw * 0.45, my - 1.6, cx + rw * 0.45, my + 2.6))
    c.paint(mouth, (40, 8, 14))
    for k in range(4):
        tx = cx - rw * 0.32 + k * rw * 0.22
        c.paint(rect_mask(c, (tx - 0.5, my - 1.5, tx + 0.6, my + r.uniform(0.2, 1.0))),
                (214, 204, 160))
    if hair and not long_hair:
        for _ in range(7):
            hx = cx + r.uniform(-rw, rw)
            c.paint(line_mask(c, [(hx, cy - rh + 1.5), (hx + r.uniform(-3, 3),
                                                         cy - rh - r.uniform(1.5, 4))], 1.3),
                    hair)
    # A stitched scar.
    sx = cx + r.choice((-1, 1)) * rw * 0.25
    c.paint(line_mask(c, [(sx - 2, cy - rh * 0.65), (sx + 2, cy - rh * 0.2)], 0.6), (70, 30, 40))


ZOMBIES = [
    # cx, head y, head size, shoulders, waist, skin, shirt, pants, hair, arms, glow, extras
    dict(cx=36, hy=24, hw=7.5, hh=8.5, sh=11, wa=9, skin=((70, 92, 66), (118, 140, 102),
         (160, 178, 136)), shirt=(168, 154, 120), pants=(70, 52, 40), hair=(40, 34, 28),
         arms=[[(0, 0), (-8, -12), (-12, -24)], [(0, 0), (7, -11), (11, -21)]],
         glow=(190, 255, 80), tall=True),
    dict(cx=62, hy=32, hw=9, hh=9, sh=16, wa=16, skin=((60, 96, 48), (100, 146, 76),
         (146, 186, 110)), shirt=(92, 40, 110), pants=(54, 58, 70), hair=None,
         arms=[[(0, 0), (-12, -2), (-20, 2)], [(0, 0), (11, -8), (14, -18)]],
         glow=(255, 220, 60), fat=True),
    dict(cx=38, hy=30, hw=7.5, hh=8, sh=12, wa=10, skin=((62, 74, 96), (104, 120, 140),
         (150, 164, 180)), shirt=(48, 58, 96), pants=(44, 40, 38), hair=(120, 120, 110),
         arms=[[(0, 0), (-10, -6), (-17, -12)]], glow=(120, 255, 200), hunch=True,
         stump=True),
    dict(cx=62, hy=27, hw=8, hh=8.5, sh=13, wa=11, skin=((86, 96, 58), (136, 144, 92),
         (176, 182, 128)), shirt=(44, 44, 52), pants=(86, 70, 50), hair=(90, 40, 20),
         arms=[[(0, 0), (-9, -14), (-8, -26)], [(0, 0), (12, -4), (19, -10)]],
         glow=(220, 80, 255), stain=True),
    dict(cx=38, hy=24, hw=7, hh=8.5, sh=10, wa=7, skin=((130, 126, 104), (182, 176, 148),
         (222, 214, 186)), shirt=(120, 116, 104), pants=(120, 116, 104), hair=None,
         arms=[[(0, 0), (-7, -13), (-6, -25)], [(0, 0), (6, -12), (4, -24)]],
         glow=(255, 80, 60), shroud=True, thin=True),
    dict(cx=62, hy=24, hw=7, hh=8, sh=11, wa=8, skin=((92, 104, 92), (140, 156, 136),
         (186, 198, 176)), shirt=(96, 36, 84), pants=(96, 36, 84), hair=(60, 44, 30),
         arms=[[(0, 0), (-10, -9), (-16, -17)], [(0, 0), (9, -10), (14, -18)]],
         glow=(170, 255, 90), dress=True, long_hair=True),
]


def make_zombie(i, build, offset_y):
    h = 100 - offset_y
    c = Canvas(100, h)
    sub = -offset_y  # draw in cell coordinates
    cx = build["cx"]
    hy = build["hy"] + sub
    r = random.Random(300 + i)
    ground = 90 + sub
    neck_y = hy + build["hh"] + 2
    sh_y = neck_y + 3 + (2 if build.get("hunch") else 0)
    waist_y = ground - 14 if not build.get("tall") else ground - 16
    skin = build["skin"]
    sw, wa = build["sh"], build["wa"]
    shoulder_l, shoulder_r = (cx - sw + 2, sh_y + 3), (cx + sw - 2, sh_y + 3)

    # Arms behind the body first where they go up behind the head.
    arms = build["arms"]
    sleeves = []
    for k, arm in enumerate(arms):
        base = shoulder_l if k == 0 else shoulder_r
        pts = [(base[0] + dx, base[1] + dy) for dx, dy in arm]
        sleeves.append(pts)
        limb(c, pts, 5.2 if not build.get("thin") else 4.2, skin[2], skin[0], pts[-1][1],
             pts[0][1] + 4)
        # Torn sleeve over the upper arm.
        mid = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2)
        sleeve = line_mask(c, [pts[0], mid], 6.8 if not build.get("thin") else 5.4)
        shape(c, sleeve, tuple(min(255, v * 1.15) for v in build["shirt"]), build["shirt"],
              mid[1] - 4, pts[0][1] + 4, width=1.0, rim=1.0)
        hand(c, pts[-1][0], pts[-1][1], skin, up=pts[-1][1] < pts[0][1])

    # Legs sink into the earth they climb out of.
    if not build.get("dress") and not build.get("shroud"):
        for side in (-1, 1):
            lx = cx + side * (wa * 0.45)
            lm = rect_mask(c, (lx - 4.2, waist_y - 2, lx + 4.2, ground), 1)
            shape(c, lm, build["pants"], tuple(v * 0.5 for v in build["pants"]), waist_y, ground,
                  width=1.0, grain=0.15, rim=1.0)

    # Torso: shirt, dress or shroud with a torn hem.
    top = [(cx - sw, sh_y + 6), (cx - sw + 4, sh_y), (cx + sw - 4, sh_y), (cx + sw, sh_y + 6)]
    if build.get("fat"):
        top = [(cx - sw + 1, sh_y + 7), (cx - sw + 5, sh_y), (cx + sw - 5, sh_y),
               (cx + sw - 1, sh_y + 7), (cx + sw + 2, waist_y - 6)]
        hem = ragged(top, waist_y + 2, cx - sw - 2, cx + sw + 2, 5, 3.5, r)
    elif build.get("dress") or build.get("shroud"):
        top.append((cx + sw + 7, ground - 4))
        hem = ragged(top, ground - 2, cx - sw - 7, cx + sw + 7, 7, 4, r)
    else:
        top.append((cx + wa, waist_y))
        hem = ragged(top, waist_y + 3, cx - wa, cx + wa, 4, 3.5, r)
    body = poly_mask(c, hem)
    shirt = build["shirt"]
    shape(c, body, tuple(min(255, v * 1.25) for v in shirt), tuple(v * 0.55 for v in shirt),
          sh_y, waist_y + 4, width=1.2, grain=0.22, grain_scale=0.9, rim=1.6, light=1.3, dark=0.6)
    # Folds of the cloth.
    for _ in range(3):
        fx = cx + r.uniform(-sw * 0.6, sw * 0.6)
        c.paint(line_mask(c, [(fx, sh_y + 8), (fx + r.uniform(-2, 2), waist_y - 1)], 0.7) * 0.5,
                tuple(v * 0.5 for v in shirt))
    # Holes in the rags show the grey skin under them.
    for _ in range(2):
        hx, hyy = cx + r.uniform(-sw * 0.5, sw * 0.5), r.uniform(sh_y + 8, waist_y - 4)
        hole = ellipse_mask(c, (hx - 2.2, hyy - 1.6, hx + 2.2, hyy + 1.6))
        c.paint(dilate(hole, 0.6) * body, P["ink"])
        c.paint(hole * body, skin[0])
    if build.get("stain"):
        c.paint(blur(ellipse_mask(c, (cx - 5, sh_y + 10, cx + 4, sh_y + 18)), 0.8) * 0.8 * body,
                (110, 20, 24))
    if build.get("shroud"):
        # Bones of the ribcage through the shroud.
        for k in range(3):
            yy = sh_y + 6 + k * 3.5
            c.paint(line_mask(c, [(cx - 5, yy + 1), (cx, yy), (cx + 5, yy + 1)], 0.9) * body,
                    (200, 194, 170))
    if build.get("stump"):
        stump = ellipse_mask(c, (shoulder_r[0] - 3, shoulder_r[1] - 2, shoulder_r[0] + 4,
                                 shoulder_r[1] + 5))
        shape(c, stump, shirt, tuple(v * 0.5 for v in shirt), shoulder_r[1] - 2,
              shoulder_r[1] + 5, width=1.0, rim=0.8)
        c.paint(ellipse_mask(c, (shoulder_r[0] - 1, shoulder_r[1], shoulder_r[0] + 2,
                                 shoulder_r[1] + 3)), (110, 20, 24))
    # Neck, then the head.
    neck = rect_mask(c, (cx - 3, neck_y - 4, cx + 3, sh_y + 2))
    shape(c, neck, skin[1], skin[0], neck_y - 4, sh_y + 2, width=1.0, rim=0.6)
    face(c, cx + (2 if build.get("hunch") else 0), hy, build["hw"], build["hh"], skin, build["glow"],
         400 + i, hair=build["hair"], long_hair=build.get("long_hair", False))

    dirt_heap(c, cx, ground + 2, 44 if build.get("fat") else 38, 500 + i)
    return save_keyed(c, (100, h), os.path.join(ASSETS, "picture", f"z{i}.bmp"))


# Noise values the first version of the pit drew from the shared generator; skipping as
# many keeps every picture drawn after the pit unchanged.
PIT_NOISE_DRAWS = 15600


def wobbly_ellipse(c, cx, cy, rx, ry, seed, amount=0.08, lumps=7):
    """An ellipse whose radius wanders, for edges dug by hand."""
    r = random.Random(seed)
    phases = [(k, r.uniform(0, 2 * np.pi), r.uniform(0.3, 1.0)) for k in range(2, lumps)]
    pts = []
    for i in range(96):
        t = 2 * np.pi * i / 96
        k = 1 + amount * sum(w * np.sin(n * t + p) for n, p, w in phases) / len(phases) * 2
        pts.append((cx + rx * k * np.cos(t), cy + ry * k * np.sin(t)))
    return poly_mask(c, pts)


def make_pit():
    """An opened grave seen from the front and above: the earth thrown up behind it, a
    lip of loose soil, and a hole whose far wall catches the moon while its floor is lost
    in the dark."""
    global nprng
    outer, nprng = nprng, np.random.default_rng(1252)
    r = random.Random(613)
    c = Canvas(60, 80)
    cx, cy = 30, 64
    # Earth thrown up behind the hole, with a spade driven into it.
    pts = []
    for i in range(21):
        t = i / 20
        x = 2 + 56 * t
        h = np.sin(np.pi * t) ** 0.7 * 13 * r.uniform(0.85, 1.1)
        pts.append((x, 52 - h))
    pts += [(58, 56), (2, 56)]
    heap = poly_mask(c, pts)
    c.paint(blur(shift(heap, 2 * S, 2 * S), 1.2) * 0.5, P["ink"])
    shape(c, heap, (150, 116, 84), P["earth2"], 39, 54, outline=(22, 16, 12), width=1.0,
          grain=0.35, grain_scale=1.0, rim=1.6, light=1.35, dark=0.65)
    for _ in range(22):
        x, y = r.uniform(8, 52), r.uniform(40, 52)
        if y < 52 - np.sin(np.pi * (x - 2) / 56) * 11:
            continue
        s = r.uniform(0.8, 1.8)
        shape(c, ellipse_mask(c, (x - s, y - s * 0.75, x + s, y + s * 0.75)), (160, 126, 92),
              P["earth1"], y - s, y + s, width=0, rim=0.6)
    handle = line_mask(c, [(47, 8), (41, 40)], 2.2)
    shape(c, handle, P["wood2"], P["wood0"], 8, 40, width=0.9, rim=0.6)
    grip = line_mask(c, [(44, 7.5), (50, 8.5)], 2.0)
    shape(c, grip, P["wood2"], P["wood1"], 6, 10, width=0.9, rim=0.5)
    blade = poly_mask(c, [(37.5, 38), (44.5, 39.5), (43.5, 46), (38, 45)])
    shape(c, blade, P["stone3"], P["stone0"], 38, 46, width=0.9, rim=0.8)
    # Earth of the heap spilling over the blade where it enters the heap.
    c.paint(ellipse_mask(c, (35, 43, 47, 48)), P["earth2"])

    # Loose soil around the hole.
    lip = wobbly_ellipse(c, cx, cy, 28.5, 14.5, 21, amount=0.08, lumps=11)
    c.paint(blur(shift(lip, 2 * S, 2 * S), 1.0) * 0.5, P["ink"])
    shape(c, lip, P["earth2"], P["earth0"], cy - 14, cy + 14, outline=(22, 16, 12), width=0.8,
          grain=0.35, grain_scale=0.8, rim=1.4, light=1.3, dark=0.7)

    # The hole.
    hole = wobbly_ellipse(c, cx, cy, 23.5, 11, 23, amount=0.06)
    depth = vgrad(c, (78, 58, 44), (4, 3, 6), cy - 11, cy + 2).copy()
    depth *= noise(c, 1.0, 0.18)[..., None]
    c.paint(hole, depth.clip(0, 255))
    # Layers of soil in the far wall, fading into the dark.
    for k, yy in enumerate((cy - 8, cy - 5, cy - 2)):
        wave = [(x, yy + np.sin(x * 0.4 + k * 2) * 0.6) for x in np.linspace(4, 56, 27)]
        band = line_mask(c, wave, 0.8) * hole
        c.paint(band * (0.5 - 0.12 * k), P["earth0"])
        c.paint(shift(band, 0, -S // 2) * (0.35 - 0.1 * k), P["earth3"])
    # Roots hanging from the far edge.
    for x0 in (17, 26, 39):
        x1 = x0 + r.uniform(-2, 2)
        root = line_mask(c, [(x0, cy - 11), (x0 + 0.8, cy - 7), (x1, cy - 3)], 0.7) * hole
        c.paint(root * 0.9, P["wood1"])
    # Splintered boards of the coffin, barely lit, on the floor.
    for pts in ([(16, cy + 3), (31, cy + 1.5), (31.5, cy + 4), (16.5, cy + 5.5)],
                [(34, cy + 2), (44, cy + 4.5), (43, cy + 6.5), (33.5, cy + 4)]):
        board = poly_mask(c, pts) * hole
        c.paint(board * 0.8, (44, 30, 20))
        c.paint(board * (1 - shift(board, 0, S)) * 0.6, (78, 54, 34))
    # The near edge hides the floor; its overhang throws a shadow down into the hole.
    near = wobbly_ellipse(c, cx, cy + 3.5, 23.5, 10, 24, amount=0.06)
    c.paint(blur(hole * (1 - shift(near, 0, -S)), 0.8) * hole * 0.6, (2, 2, 4))
    # Moonlight on the far rim, the crumbling near rim in front.
    far_rim = hole * (1 - shift(hole, 0, S))
    c.paint(far_rim * 0.7, P["earth3"])
    near_rim = dilate(hole, 0.8) * (1 - hole) * (1 - shift(hole, 0, -3 * S)).clip(0, 1)
    c.paint(near_rim * 0.8, P["earth0"])
    # Grass hanging over the edge of the hole and a few clods on the lip.
    blades = new_mask(c)
    d = ImageDraw.Draw(blades)
    for _ in range(60):
        ang = r.uniform(0.15, np.pi - 0.15)
        x, y = cx + 27 * np.cos(ang), cy + 13.5 * np.sin(ang)
        d.line([(x * S, y * S), ((x + r.uniform(-1.5, 1.5)) * S, (y - r.uniform(2, 4)) * S)],
               fill=255, width=S)
    c.paint(to_arr(blades) * lip * 0.9, P["moss1"])
    for _ in range(10):
        ang = r.uniform(0.3, np.pi - 0.3)
        x, y = cx + 26 * np.cos(ang), cy + 12.5 * np.sin(ang)
        s = r.uniform(0.8, 1.4)
        shape(c, ellipse_mask(c, (x - s, y - s * 0.7, x + s, y + s * 0.7)), P["earth3"],
              P["earth1"], y - s, y + s, width=0, rim=0.5)
    save_keyed(c, (60, 80), os.path.join(ASSETS, "picture", "z0.bmp"))
    nprng = outer
    nprng.bit_generator.advance(PIT_NOISE_DRAWS)


def draw_cone(c, x0, y0, w, h):
    """A traffic cone standing on its square foot, lit from the upper left."""
    foot = poly_mask(c, [(x0, y0 + h * 0.86), (x0 + w, y0 + h * 0.86), (x0 + w * 0.92, y0 + h),
                         (x0 + w * 0.08, y0 + h)])
    shape(c, foot, P["cone1"], P["cone0"], y0 + h * 0.86, y0 + h, width=1.0, rim=1.0)
    cx = x0 + w / 2
    body = poly_mask(c, [(cx - w * 0.08, y0), (cx + w * 0.08, y0), (cx + w * 0.38, y0 + h * 0.88),
                         (cx - w * 0.38, y0 + h * 0.88)])
    # Round body: lit on the left, dark on the right.
    xs = (np.arange(c.w) / S - (cx - w * 0.38)) / (w * 0.76)
    shade = np.clip(1.25 - 0.9 * np.abs(xs - 0.3) * 1.6, 0.45, 1.3)[None, :, None]
    c.paint(dilate(body, 1.0), P["ink"])
    col = vgrad(c, P["cone2"], P["cone0"], y0, y0 + h) * shade
    c.paint(body, col.clip(0, 255))
    for a, b in ((0.3, 0.42), (0.58, 0.7)):
        band = body * rect_mask(c, (x0, y0 + h * a, x0 + w, y0 + h * b))
        c.paint(band, (np.asarray((236, 238, 240)) * shade).clip(0, 250))


def make_cone():
    c = Canvas(40, 52)
    draw_cone(c, 3, 3, 34, 46)
    save_keyed(c, (40, 52), os.path.join(ASSETS, "picture", "kon.bmp"))


# --- pictures of the form -----------------------------------------------------------

def make_side():
    W, H = 221, 464
    c = Canvas(W, H)
    c.paint(np.ones((c.h, c.w), np.float32), vgrad(c, P["sky0"], P["sky1"], 0, H * 0.8))
    r = random.Random(77)
    # Stars, the moon and its glow.
    for _ in range(60):
        x, y = r.uniform(0, W), r.uniform(0, H * 0.55)
        s = r.uniform(0.3, 0.8)
        c.paint(ellipse_mask(c, (x - s, y - s, x + s, y + s)) * r.uniform(0.4, 0.9),
                (220, 220, 255))
    c.paint(blur(ellipse_mask(c, (10, 18, 90, 98)), 12) * 0.45, P["sky2"])
    moon = ellipse_mask(c, (30, 38, 70, 78))
    c.paint(moon, vgrad(c, (250, 250, 226), (200, 198, 170), 38, 78) * noise(c, 3, 0.05)[..., None])
    c.paint(ellipse_mask(c, (48, 50, 56, 57)) * 0.25 * moon, (150, 150, 130))
    c.paint(ellipse_mask(c, (38, 60, 44, 66)) * 0.2 * moon, (150, 150, 130))
    # A dead tree and far graves in silhouette.
    far = (22, 20, 40)
    tree = line_mask(c, [(190, 380), (186, 300), (178, 250), (168, 215)], 7)
    for br in ([(184, 290), (206, 262), (218, 250)], [(180, 262), (150, 238), (140, 220)],
               [(176, 240), (196, 214), (200, 196)], [(172, 226), (160, 200)]):
        tree = np.maximum(tree, line_mask(c, br, 3))
    c.paint(tree, far)
    hills = poly_mask(c, [(0, 360)] + [(x, 350 - 14 * np.sin(x / 40)) for x in range(0, 222, 6)] +
                      [(W, 464), (0, 464)])
    c.paint(hills, (18, 24, 26))
    for x, h, kind in ((20, 26, 0), (70, 18, 1), (150, 24, 0), (200, 20, 1)):
        y = 352 - 14 * np.sin(x / 40)
        m = (union(rect_mask(c, (x - 2, y - h, x + 2, y)), rect_mask(c, (x - 8, y - h + 6, x + 8,
                                                                         y - h + 10)))
             if kind == 0 else rect_mask(c, (x - 7, y - h, x + 7, y), 6))
        c.paint(m, (26, 30, 40))
    # The necromancer: robe, hood with burning eyes, a staff crowned with a skull.
    cx = 104
    cloak = poly_mask(c, [(cx - 26, 150), (cx + 26, 150), (cx + 56, 440), (cx + 38, 452),
                          (cx - 38, 452), (cx - 58, 440)])
    shape(c, cloak, (70, 40, 100), (22, 12, 36), 150, 452, width=1.5, grain=0.12, grain_scale=3,
          rim=2.5, light=1.45, dark=0.55)
    for fx, fy in ((cx - 22, 200), (cx + 4, 210), (cx + 30, 230), (cx - 40, 260)):
        c.paint(line_mask(c, [(fx, fy), (fx + (fx - cx) * 0.5, 446)], 1.6) * 0.6 * cloak,
                (16, 8, 26))
    hem = union(*[ellipse_mask(c, (x - 7, 440, x + 7, 456)) for x in range(cx - 52, cx + 56, 12)])
    c.paint(hem * 0.9, (30, 16, 44))
    # Rope belt and its hanging ends.
    c.paint(line_mask(c, [(cx - 30, 262), (cx, 268), (cx + 32, 262)], 3), P["wood2"])
    c.paint(line_mask(c, [(cx - 4, 268), (cx - 8, 310)], 2.2), P["wood1"])
    c.paint(line_mask(c, [(cx + 2, 268), (cx + 4, 300)], 2.2), P["wood1"])
    # Purple trim of the cloak front.
    c.paint(line_mask(c, [(cx, 150), (cx - 2, 262)], 3) * 0.9, P["purple"])
    c.paint(line_mask(c, [(cx - 2, 268), (cx - 6, 446)], 3) * 0.9, P["purple"])
    # Staff, held out to the side.
    sx = cx + 58
    staff = line_mask(c, [(sx - 6, 452), (sx + 4, 100)], 5)
    shape(c, staff, P["wood2"], P["wood0"], 100, 452, width=1.2, grain=0.2, rim=1.2)
    glow_c = (170, 80, 255)
    c.paint(blur(ellipse_mask(c, (sx - 26, 52, sx + 34, 112)), 9) * 0.8, glow_c)
    skull = union(ellipse_mask(c, (sx - 11, 68, sx + 19, 96)),
                  rect_mask(c, (sx - 5, 88, sx + 13, 104), 3))
    shape(c, skull, (236, 230, 206), (150, 140, 120), 68, 104, width=1.3, rim=1.5)
    for ex in (sx - 3, sx + 9):
        c.paint(ellipse_mask(c, (ex - 4, 80, ex + 4, 89)), P["ink"])
        c.paint(blur(ellipse_mask(c, (ex - 2, 82, ex + 2, 87)), 0.8), (140, 255, 90))
    c.paint(poly_mask(c, [(sx + 2, 90), (sx + 6, 90), (sx + 4, 95)]), P["ink"])
    for k in range(4):
        c.paint(rect_mask(c, (sx - 3 + k * 4.5, 98, sx - 0.5 + k * 4.5, 103)), P["ink"])
    # Sleeves and hands: one on the staff, one raised casting.
    arm_r = line_mask(c, [(cx + 20, 170), (cx + 40, 220), (sx - 2, 218)], 15)
    shape(c, arm_r, (80, 46, 112), (30, 16, 46), 160, 230, width=1.4, rim=2, light=1.4)
    hand_r = ellipse_mask(c, (sx - 9, 206, sx + 9, 226))
    shape(c, hand_r, P["skin2"], P["skin0"], 206, 226, width=1.1, rim=1.2)
    arm_l = line_mask(c, [(cx - 20, 170), (cx - 44, 200), (cx - 58, 160)], 15)
    shape(c, arm_l, (80, 46, 112), (30, 16, 46), 150, 210, width=1.4, rim=2, light=1.4)
    hand_l = union(ellipse_mask(c, (cx - 68, 140, cx - 50, 158)),
                   *[line_mask(c, [(cx - 60, 146), (cx - 70 + k * 5, 128 + abs(k - 2) * 3)], 2.8)
                     for k in range(5)])
    shape(c, hand_l, P["skin2"], P["skin0"], 126, 158, width=1.1, rim=1.0)
    c.paint(blur(ellipse_mask(c, (cx - 80, 108, cx - 44, 142)), 6) * 0.9, (120, 255, 80))
    for k in range(8):
        a = k * np.pi / 4
        px, py = cx - 62 + 14 * np.cos(a), 125 + 12 * np.sin(a)
        c.paint(ellipse_mask(c, (px - 1.2, py - 1.2, px + 1.2, py + 1.2)), (210, 255, 170))
    # Hood.
    hood = poly_mask(c, [(cx, 92), (cx + 22, 108), (cx + 30, 150), (cx + 34, 172), (cx - 34, 172),
                         (cx - 30, 150), (cx - 22, 108)])
    shape(c, hood, (86, 50, 120), (30, 16, 46), 92, 172, width=1.5, grain=0.1, rim=2.5,
          light=1.45, dark=0.55)
    opening = ellipse_mask(c, (cx - 15, 118, cx + 15, 160))
    c.paint(opening, vgrad(c, (4, 2, 8), (20, 10, 30), 118, 160))
    for ex in (cx - 6, cx + 6):
        c.paint(blur(ellipse_mask(c, (ex - 4, 132, ex + 4, 138)), 1.4), (120, 255, 60))
        c.paint(ellipse_mask(c, (ex - 1.6, 133.5, ex + 1.6, 136.5)), (230, 255, 200))
    # Mist over the ground.
    mist = np.zeros((c.h, c.w), np.float32)
    for _ in range(14):
        x, y = r.uniform(-20, W + 20), r.uniform(410, 462)
        mist = np.maximum(mist, blur(ellipse_mask(c, (x - 40, y - 8, x + 40, y + 8)), 5))
    c.paint(mist * 0.45, (120, 110, 160))
    save_png(c, (W, H), os.path.join(RESOURCES, "side.png"))


def make_priest():
    W, H = 151, 115
    c = Canvas(W, H)
    c.paint(np.ones((c.h, c.w), np.float32), vgrad(c, (70, 40, 20), (20, 10, 8), 0, H))
    # Candle glow and the arch of a church window behind him.
    c.paint(blur(ellipse_mask(c, (20, -10, 130, 90)), 10) * 0.55, (210, 150, 70))
    win = union(rect_mask(c, (112, 20, 140, 80)), ellipse_mask(c, (112, 6, 140, 34)))
    c.paint(win, vgrad(c, (90, 60, 140), (50, 30, 80), 6, 80))
    c.paint(line_mask(c, [(126, 8), (126, 80)], 1.5), P["ink"])
    c.paint(line_mask(c, [(112, 40), (140, 40)], 1.5), P["ink"])
    cx = 70
    body = poly_mask(c, [(cx - 22, 76), (cx + 22, 76), (cx + 56, 98), (cx + 62, 120),
                         (cx - 62, 120), (cx - 56, 98)])
    shape(c, body, (50, 46, 56), (10, 8, 12), 76, 120, width=1.3, rim=2, light=1.5, dark=0.6)
    collar = rect_mask(c, (cx - 10, 76, cx + 10, 84), 2)
    shape(c, collar, (250, 248, 240), (190, 186, 176), 76, 84, width=1.0, rim=0.8)
    cross = union(rect_mask(c, (cx - 1.8, 92, cx + 1.8, 112)), rect_mask(c, (cx - 7, 97, cx + 7,
                                                                            100.5)))
    c.paint(line_mask(c, [(cx - 14, 78), (cx, 92), (cx + 14, 78)], 0.9), (180, 180, 190))
    shape(c, cross, (236, 236, 240), (140, 140, 150), 92, 112, width=1.0, rim=0.8)
    neck = rect_mask(c, (cx - 9, 62, cx + 9, 78))
    shape(c, neck, (200, 150, 120), (150, 100, 80), 62, 78, width=1.0, rim=1)
    # Ears, head and a grey fringe round a bald crown.
    for side in (-1, 1):
        ex = cx + side * 21
        shape(c, ellipse_mask(c, (ex - 4, 36, ex + 4, 50)), (220, 170, 140), (170, 120, 96), 36,
              50, width=1.0, rim=0.8)
    head = union(ellipse_mask(c, (cx - 21, 10, cx + 21, 62)),
                 poly_mask(c, [(cx - 18, 50), (cx + 18, 50), (cx + 9, 72), (cx - 9, 72)]))
    shape(c, head, (236, 190, 158), (176, 124, 96), 10, 72, width=1.2, grain=0.05, rim=1.8,
          light=1.2, dark=0.7)
    for side in (-1, 1):
        hair = poly_mask(c, [(cx + side * 21, 24), (cx + side * 24, 32), (cx + side * 23, 46),
                             (cx + side * 19, 40), (cx + side * 16, 22)])
        shape(c, hair, (190, 190, 196), (120, 120, 130), 22, 46, width=0.8, grain=0.3,
              grain_scale=0.4, rim=0.8)
    # A stern look: heavy brows slanting down to the nose, a hard straight mouth.
    for side in (-1, 1):
        bx = cx + side * 9
        brow = line_mask(c, [(bx + side * 7, 30), (cx + side * 2.5, 35)], 3.2)
        c.paint(brow, (110, 106, 110))
        ey = 38.5
        eye = ellipse_mask(c, (bx - 5, ey - 2.2, bx + 5, ey + 2.2))
        c.paint(eye, (236, 230, 220))
        c.paint(ellipse_mask(c, (bx - 2.2, ey - 2.2, bx + 2.2, ey + 2.2)) * eye, (60, 70, 90))
        c.paint(ellipse_mask(c, (bx - 1, ey - 1, bx + 1, ey + 1)), P["ink"])
        c.paint(line_mask(c, [(bx - 5.5, ey - 2), (bx + 5.5, ey - 2 + side * 0.8)], 1.2),
                (120, 70, 56))
        c.paint(line_mask(c, [(cx + side * 8, 52), (cx + side * 11, 60)], 0.9) * 0.8,
                (150, 96, 76))
    nose = poly_mask(c, [(cx - 1.5, 36), (cx + 1.5, 36), (cx + 4.5, 51), (cx - 4.5, 51)])
    c.paint(shift(nose, 2 * S, 0) * 0.35, (140, 90, 70))
    c.paint(nose * 0.5, (240, 200, 170))
    c.paint(line_mask(c, [(cx - 7, 60), (cx + 7, 60)], 1.6), (110, 50, 44))
    c.paint(line_mask(c, [(cx - 5, 63.5), (cx + 5, 63.5)], 0.8) * 0.5, (150, 96, 76))
    c.paint(line_mask(c, [(cx - 3, 28), (cx - 1, 32)], 0.8) * 0.6, (150, 96, 76))
    c.paint(line_mask(c, [(cx + 3, 28), (cx + 1, 32)], 0.8) * 0.6, (150, 96, 76))
    save_png(c, (W, H), os.path.join(RESOURCES, "priest.png"))


def make_clock():
    c = Canvas(28, 28)
    for side in (-1, 1):
        bell = ellipse_mask(c, (14 + side * 8 - 5, 1, 14 + side * 8 + 5, 10))
        shape(c, bell, (250, 220, 120), (150, 110, 40), 1, 10, width=0.8, rim=0.6)
        c.paint(line_mask(c, [(14 + side * 6, 22), (14 + side * 10, 27)], 1.6), P["ink"])
    body = ellipse_mask(c, (2, 4, 26, 28))
    shape(c, body, (200, 80, 200), (90, 0, 90), 4, 28, width=0.9, rim=1.0, light=1.3)
    face = ellipse_mask(c, (5.5, 7.5, 22.5, 24.5))
    c.paint(face, vgrad(c, (250, 246, 230), (200, 196, 180), 7.5, 24.5))
    for k in range(12):
        a = k * np.pi / 6
        x, y = 14 + 7 * np.cos(a), 16 + 7 * np.sin(a)
        c.paint(ellipse_mask(c, (x - 0.5, y - 0.5, x + 0.5, y + 0.5)), P["ink"])
    c.paint(line_mask(c, [(14, 16), (14, 10.5)], 1.1), P["ink"])
    c.paint(line_mask(c, [(14, 16), (18, 18)], 1.1), P["ink"])
    c.paint(ellipse_mask(c, (13, 15, 15, 17)), (200, 0, 0))
    save_png(c, (28, 28), os.path.join(RESOURCES, "clock.png"))


def make_cone_icons():
    for name, (w, h) in (("cone_small.png", (30, 31)), ("cone_big.png", (42, 44))):
        c = Canvas(w, h)
        draw_cone(c, 2, 1.5, w - 4, h - 3)
        save_png(c, (w, h), os.path.join(RESOURCES, name))


# --- music --------------------------------------------------------------------------

def midi_of(events, tpq, tempo_us):
    """events: (tick, order, bytes). One track, format 0."""
    events = sorted(events, key=lambda e: (e[0], e[1]))
    tempo = (0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big"))
    track = genkit.midi_track([tempo] + [(tick, msg) for tick, _, msg in events])
    return genkit.midi_file([track], tpq)


# D minor, slow: a string bed, a choir, a celesta tune over a plucked bass, and a bell
# at the top of each half. The last bar leads back into the first.
CHORDS = [(50, [62, 65, 69]), (46, [62, 65, 70]), (43, [62, 67, 70]), (45, [61, 64, 69]),
          (50, [62, 65, 69]), (41, [60, 65, 69]), (43, [62, 67, 70]), (45, [61, 64, 67]),
          (46, [62, 65, 70]), (43, [62, 67, 70]), (45, [62, 64, 69]), (45, [61, 64, 69])]
MELODY = [[(69, 2), (65, 1), (64, 1)], [(62, 3), (65, 1)], [(67, 1), (70, 1), (69, 2)],
          [(64, 2), (73, 2)], [(74, 2), (72, 1), (69, 1)], [(72, 2), (69, 1), (65, 1)],
          [(67, 1), (69, 1), (70, 2)], [(69, 4)], [(77, 2), (74, 2)], [(74, 1), (72, 1), (70, 2)],
          [(69, 1), (74, 1), (74, 2)], [(73, 2), (64, 2)]]


def tune_events(repeats, tpq):
    ev = []
    beat = tpq

    def note(t, ch, n, vel, dur):
        ev.append((t, 1, bytes([0x90 | ch, n, vel])))
        ev.append((t + dur, 0, bytes([0x80 | ch, n, 0])))

    for ch, prog in ((0, 48), (1, 52), (2, 8), (3, 32), (4, 14)):
        ev.append((0, -1, bytes([0xC0 | ch, prog])))
    ev.append((0, -1, bytes([0xB0 | 0, 7, 92])))
    ev.append((0, -1, bytes([0xB0 | 1, 7, 70])))
    ev.append((0, -1, bytes([0xB0 | 2, 7, 110])))
    ev.append((0, -1, bytes([0xB0 | 3, 7, 110])))
    ev.append((0, -1, bytes([0xB0 | 4, 7, 70])))
    for ch in range(5):
        ev.append((0, -1, bytes([0xB0 | ch, 91, 90])))  # reverb
    bar = 4 * beat
    for rep in range(repeats):
        for b, (root, chord) in enumerate(CHORDS):
            t0 = (rep * len(CHORDS) + b) * bar
            for n in chord:
                note(t0, 0, n - 12, 46, bar - 4)
            if b >= 4:
                note(t0, 1, chord[0], 34, bar - 4)
                note(t0, 1, chord[2], 30, bar - 4)
            note(t0, 3, root - 12, 80, beat * 2 - 20)
            note(t0 + 2 * beat, 3, root - 12 + (7 if b % 2 else 0), 70, beat * 2 - 20)
            t = t0
            for n, d in MELODY[b]:
                note(t, 2, n, 78, d * beat - 10)
                t += d * beat
            if b in (0, 8):
                note(t0, 4, 50, 60, beat * 3)
    return ev


def make_music():
    if not (shutil.which("fluidsynth") and shutil.which("lame") and
            os.path.exists(genkit.SOUNDFONT)):
        print("music: fluidsynth, lame or the soundfont is missing; keeping the old file",
              file=sys.stderr)
        return
    tpq, tempo = 480, 1000000  # 60 beats a minute: 12 bars = 48 s
    rate = 44100
    loop_s = 12 * 4
    # Two passes: the second one starts with the reverb of the first still ringing,
    # so cutting it out gives a loop without a seam.
    frames = genkit.render_midi(midi_of(tune_events(2, tpq), tpq, tempo), 0.6, rate)
    with tempfile.TemporaryDirectory() as tmp:
        seg = frames[loop_s * rate: 2 * loop_s * rate].astype(np.float32)
        seg *= 0.85 * 32767 / max(1.0, np.abs(seg).max())
        cut = os.path.join(tmp, "loop.wav")
        genkit.write_wav(cut, seg.astype(np.int16), rate)
        out = os.path.join(ASSETS, "music", "fon.mp3")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        genkit.encode_mp3(cut, out)


# --- records ------------------------------------------------------------------------

def make_records():
    tables = {"mini.txt": ["250 bot", "280 bot", "300 bot", "350 bot", "400 bot"],
              "standart.txt": ["2000 bot", "2200 bot", "2300 bot", "2500 bot", "3000 bot"],
              "hard.txt": ["9999 bot"] * 5}
    for name, lines in tables.items():
        path = os.path.join(ASSETS, "data", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode("cp1251"))


def main():
    make_graves()
    offsets = [0, 0, 0, 7, 7, 9]
    for i, build in enumerate(ZOMBIES, 1):
        make_zombie(i, build, offsets[i - 1])
    make_pit()
    make_cone()
    make_side()
    make_priest()
    make_clock()
    make_cone_icons()
    make_records()
    make_music()


if __name__ == "__main__":
    main()
