#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures, sounds and the first best-times file of sparkfuse.

Pictures go to tools/assetgen/sparkfuse/texpack/, the folder the build packs into the
game's texture archive; sounds and "top.spf" go straight into assets/sparkfuse/.
Everything is drawn at 4x and scaled down, from one palette, with a fixed seed.

    /usr/bin/python3 tools/assetgen/sparkfuse/generate.py
    /usr/bin/python3 tools/assetgen/sparkfuse/generate.py --mock OUT.png   (field, loss, menu)
    /usr/bin/python3 tools/assetgen/sparkfuse/generate.py --preview DIR    (1x and 2x views)
"""
import math
import os
import struct
import sys

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import genkit  # noqa: E402

REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
TEXPACK = os.path.join(HERE, "texpack")
ASSETS = os.path.join(REPO, "assets", "sparkfuse")
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SEED = 20240611
SS = 4  # supersampling factor

# One palette for the whole game: slate blues for the board and the background, a
# light paper grey for opened cells, a signal red and a warm spark orange for accents.
P = {
    "ink": (18, 28, 46),
    "navy": (27, 42, 65),
    "slate": (43, 74, 110),
    "steel": (61, 106, 154),
    "sky_top": (150, 202, 242),
    "sky_bot": (78, 142, 204),
    "sky_line": (24, 56, 94),
    "hover_top": (188, 226, 252),
    "hover_bot": (104, 170, 228),
    "press_top": (64, 112, 164),
    "press_bot": (92, 146, 200),
    "paper": (232, 238, 244),
    "paper_dark": (196, 208, 220),
    "paper_line": (160, 176, 194),
    "red": (226, 59, 59),
    "red_dark": (120, 18, 22),
    "red_light": (255, 130, 118),
    "orange": (210, 120, 30),
    "spark": (255, 210, 74),
    "spark_hot": (255, 246, 200),
    "fuse": (110, 78, 46),
    "pole": (58, 63, 71),
    "white": (255, 255, 255),
}
# The classic colours of the counts 1..8.
NUMBER_COLOURS = [None, (30, 91, 216), (38, 138, 46), (214, 40, 40), (27, 36, 140),
                  (139, 26, 26), (19, 138, 138), (34, 34, 34), (120, 120, 120)]


# ---------------------------------------------------------------- drawing helpers

def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def shade(c, f):
    """f < 1 darkens, f > 1 lightens towards white."""
    if f <= 1:
        return tuple(int(round(v * f)) for v in c)
    t = f - 1
    return tuple(int(round(v + (255 - v) * t)) for v in c)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def new_layer(w, h):
    return Image.new("RGBA", (w, h), (0, 0, 0, 0))


def mask_of(w, h, draw_fn):
    m = Image.new("L", (w, h), 0)
    draw_fn(ImageDraw.Draw(m))
    return m


def gradient(w, h, top, bottom, horizontal=False):
    t = np.linspace(0, 1, w if horizontal else h)[None, :] if horizontal else \
        np.linspace(0, 1, h)[:, None]
    arr = np.zeros((h, w, 4), np.float64)
    for i in range(3):
        arr[..., i] = top[i] + (bottom[i] - top[i]) * t
    arr[..., 3] = 255
    return Image.fromarray(arr.round().astype(np.uint8), "RGBA")


def fill(img, mask, colour_or_image, opacity=1.0):
    """Paints a colour (or an RGBA image) through a greyscale mask onto img."""
    if isinstance(colour_or_image, Image.Image):
        src = colour_or_image.copy()
    else:
        src = Image.new("RGBA", img.size, rgba(colour_or_image))
    a = np.asarray(mask, np.float64) / 255.0 * opacity
    src_a = np.asarray(src, np.float64)
    src_a[..., 3] = src_a[..., 3] * a
    img.alpha_composite(Image.fromarray(src_a.round().astype(np.uint8), "RGBA"))


def shift(mask, dx, dy):
    return ImageChops.offset(mask, dx, dy)


def edge(mask, dx, dy):
    """The part of mask that the copy shifted by (dx, dy) does not cover: a rim on the
    side opposite the shift."""
    return ImageChops.subtract(mask, shift(mask, dx, dy))


def grow(mask, px):
    return mask.filter(ImageFilter.MaxFilter(px * 2 + 1))


def blur(mask, r):
    return mask.filter(ImageFilter.GaussianBlur(r))


def down(img, factor=SS):
    return img.resize((img.width // factor, img.height // factor), Image.LANCZOS)


def add_grain(img, mask, rng, amount=4.0):
    """Fine grain inside the mask, so large flat areas do not look machine-filled."""
    arr = np.asarray(img, np.float64)
    n = rng.normal(0, amount, arr.shape[:2])
    m = np.asarray(mask, np.float64) / 255.0
    for i in range(3):
        arr[..., i] += n * m
    return Image.fromarray(arr.clip(0, 255).round().astype(np.uint8), "RGBA")


def text_mask(w, h, text, size, center, font_path=FONT_BOLD):
    font = ImageFont.truetype(font_path, size)
    m = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(m)
    box = d.textbbox((0, 0), text, font=font)
    x = center[0] - (box[0] + box[2]) / 2
    y = center[1] - (box[1] + box[3]) / 2
    d.text((x, y), text, fill=255, font=font)
    return m


def sheet(frames, cols, rows):
    fw, fh = frames[0].size
    out = new_layer(fw * cols, fh * rows)
    for i, f in enumerate(frames):
        out.alpha_composite(f, ((i % cols) * fw, (i // cols) * fh))
    return out


# ---------------------------------------------------------------- cells

CELL = 24 * SS
INSET = 1 * SS  # the transparent margin around every frame


def tile_mask(radius):
    return mask_of(CELL, CELL, lambda d: d.rounded_rectangle(
        (INSET, INSET, CELL - INSET - 1, CELL - INSET - 1), radius=radius, fill=255))


def closed_cell(state, rng):
    """0 resting, 1 under the mouse, 2 pressed: a raised, glossy tile that sinks."""
    img = new_layer(CELL, CELL)
    body = tile_mask(4 * SS)
    inner = mask_of(CELL, CELL, lambda d: d.rounded_rectangle(
        (INSET + SS, INSET + SS, CELL - INSET - SS - 1, CELL - INSET - SS - 1),
        radius=3 * SS, fill=255))
    top, bot = {0: (P["sky_top"], P["sky_bot"]), 1: (P["hover_top"], P["hover_bot"]),
                2: (P["press_top"], P["press_bot"])}[state]
    fill(img, body, P["sky_line"])
    fill(img, inner, gradient(CELL, CELL, top, bot))
    if state < 2:
        # Light from the upper left: a bright rim there, a dark one opposite.
        fill(img, ImageChops.multiply(edge(inner, 3, 3), inner), P["white"], 0.75)
        fill(img, ImageChops.multiply(edge(inner, -4, -4), inner), P["sky_line"], 0.45)
        gloss = mask_of(CELL, CELL, lambda d: d.ellipse(
            (-CELL * 0.3, -CELL * 0.65, CELL * 1.05, CELL * 0.42), fill=255))
        fill(img, ImageChops.multiply(blur(gloss, 2), inner), P["white"], 0.22)
        if state == 1:
            glow = ImageChops.multiply(blur(ImageChops.subtract(inner, grow(
                ImageChops.invert(inner), 3 * SS).point(lambda v: 255 - v)), 6), inner)
            fill(img, glow, P["spark_hot"], 0.35)
    else:
        # Sunk: the shadow falls on the upper left rim, the light on the lower right.
        fill(img, ImageChops.multiply(edge(inner, 4, 4), inner), P["ink"], 0.55)
        fill(img, ImageChops.multiply(edge(inner, -2, -2), inner), P["white"], 0.25)
    img = add_grain(img, inner, rng, 2.5)
    return down(img)


def open_tile(rng, base=None, line=None):
    img = new_layer(CELL, CELL)
    body = tile_mask(2 * SS)
    inner = mask_of(CELL, CELL, lambda d: d.rounded_rectangle(
        (INSET + SS, INSET + SS, CELL - INSET - SS - 1, CELL - INSET - SS - 1),
        radius=1 * SS, fill=255))
    base = base or P["paper"]
    fill(img, body, line or P["paper_line"])
    fill(img, inner, gradient(CELL, CELL, shade(base, 0.97), shade(base, 1.06)))
    # A flat cell sits a little below the closed ones: a soft shade on its upper left.
    fill(img, ImageChops.multiply(blur(edge(inner, 5, 5), 3), inner), P["slate"], 0.25)
    return add_grain(img, inner, rng, 2.0)


def number_frame(n, rng):
    img = open_tile(rng)
    col = NUMBER_COLOURS[n]
    m = text_mask(CELL, CELL, str(n), 17 * SS, (CELL / 2, CELL / 2 + 0.5 * SS))
    fill(img, blur(shift(m, SS // 2, SS), 2), P["slate"], 0.25)
    fill(img, grow(m, 2), shade(col, 0.6))
    fill(img, m, col)
    hi = ImageChops.multiply(edge(m, 3, 3), m)
    fill(img, hi, P["white"], 0.35)
    return down(img)


def draw_spark(img, cx, cy, r, rng, rays=8):
    """A star-shaped spark with a soft glow, centred at (cx, cy) in 4x pixels."""
    w, h = img.size
    glow = mask_of(w, h, lambda d: d.ellipse((cx - r * 1.6, cy - r * 1.6, cx + r * 1.6,
                                              cy + r * 1.6), fill=255))
    fill(img, blur(glow, r * 0.7), P["orange"], 0.55)
    star = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(star)
    phase = rng.uniform(0, math.pi)
    for i in range(rays):
        a = phase + i * 2 * math.pi / rays
        length = r * (1.0 if i % 2 == 0 else 0.6)
        wdt = r * 0.22
        pts = [(cx + math.cos(a) * length, cy + math.sin(a) * length),
               (cx + math.cos(a + math.pi / 2) * wdt, cy + math.sin(a + math.pi / 2) * wdt),
               (cx - math.cos(a + math.pi / 2) * wdt, cy - math.sin(a + math.pi / 2) * wdt)]
        d.polygon(pts, fill=255)
    d.ellipse((cx - r * 0.35, cy - r * 0.35, cx + r * 0.35, cy + r * 0.35), fill=255)
    fill(img, star, P["spark"])
    core = mask_of(w, h, lambda d: d.ellipse((cx - r * 0.28, cy - r * 0.28, cx + r * 0.28,
                                              cy + r * 0.28), fill=255))
    fill(img, blur(core, 1), P["spark_hot"])


def draw_dynamite(img, cx, cy, u, fuse, rng, spark=True):
    """A bundle of three sticks bound with tape, centred at (cx, cy) (4x pixels), one
    stick u pixels wide. fuse runs from 1 (whole) to 0 (burnt down to the bundle)."""
    w, h = img.size
    stick_h = u * 2.3
    top = cy - stick_h / 2
    sticks = []
    for i in (-1, 1, 0):  # the middle stick in front
        x0 = cx + i * u * 0.92 - u / 2
        y0 = top + (0 if i == 0 else -u * 0.12)
        sticks.append((x0, y0, x0 + u, y0 + stick_h))
    # Fuse first, so the sticks cover its root.
    fx, fy = cx, top + u * 0.1
    pts = []
    for k in range(41):
        t = k / 40 * max(fuse, 0.001)
        pts.append((fx + math.sin(t * 2.4) * u * 0.85, fy - t * u * 1.75))
    fuse_m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(fuse_m).line(pts, fill=255, width=max(2, int(u * 0.2)), joint="curve")
    fill(img, grow(fuse_m, max(1, int(u * 0.08))), P["ink"])
    fill(img, fuse_m, P["fuse"])
    fill(img, ImageChops.multiply(edge(fuse_m, 2, 2), fuse_m), shade(P["fuse"], 1.5), 0.8)
    for box in sticks:
        m = mask_of(w, h, lambda d, b=box: d.rounded_rectangle(b, radius=u * 0.2, fill=255))
        fill(img, grow(m, max(2, int(u * 0.14))), P["red_dark"])
        fill(img, m, gradient(w, h, shade(P["red"], 1.25), shade(P["red"], 0.62),
                              horizontal=True).crop((0, 0, w, h)))
        # Cylinder shading across the stick: light strip left of centre.
        strip = mask_of(w, h, lambda d, b=box: d.rectangle(
            (b[0] + u * 0.18, b[1] + u * 0.1, b[0] + u * 0.38, b[3] - u * 0.1), fill=255))
        fill(img, blur(strip, u * 0.06), P["white"], 0.45)
        cap = mask_of(w, h, lambda d, b=box: d.ellipse(
            (b[0] + u * 0.06, b[1] - u * 0.02, b[2] - u * 0.06, b[1] + u * 0.3), fill=255))
        fill(img, cap, shade(P["red"], 1.45))
    band_y = top + stick_h * 0.55
    band = mask_of(w, h, lambda d: d.rounded_rectangle(
        (cx - u * 1.55, band_y - u * 0.28, cx + u * 1.55, band_y + u * 0.28),
        radius=u * 0.1, fill=255))
    fill(img, grow(band, max(1, int(u * 0.06))), P["ink"])
    fill(img, band, gradient(w, h, (70, 76, 88), (24, 26, 32)))
    fill(img, ImageChops.multiply(edge(band, 0, 3), band), P["white"], 0.35)
    if spark and fuse > 0:
        ex, ey = pts[-1]
        draw_spark(img, ex, ey, u * (0.62 + (1 - fuse) * 0.4), rng)


def mine_frame(fuse, rng):
    img = open_tile(rng, base=(246, 226, 214), line=(196, 150, 140))
    draw_dynamite(img, CELL / 2 - SS * 0.8, CELL / 2 + 3.4 * SS, 4.2 * SS, fuse, rng)
    return down(img)


def exploded_frame(rng):
    img = open_tile(rng, base=P["red"], line=P["red_dark"])
    w = h = CELL
    cx, cy = CELL / 2, CELL / 2 + SS * 0.5
    scorch = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(scorch)
    pts = []
    for i in range(18):
        a = i * 2 * math.pi / 18
        r = (8.5 if i % 2 == 0 else 4.2) * SS * rng.uniform(0.85, 1.1)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    d.polygon(pts, fill=255)
    inner = mask_of(CELL, CELL, lambda d: d.rounded_rectangle(
        (INSET + SS, INSET + SS, CELL - INSET - SS - 1, CELL - INSET - SS - 1),
        radius=1 * SS, fill=255))
    fill(img, ImageChops.multiply(blur(scorch, 3), inner), (40, 16, 12), 0.85)
    flame = mask_of(w, h, lambda d: d.ellipse((cx - 4 * SS, cy - 4 * SS, cx + 4 * SS,
                                               cy + 4 * SS), fill=255))
    fill(img, blur(flame, 6), P["spark"], 0.9)
    fill(img, blur(flame.resize((w, h)).crop((0, 0, w, h)), 14), P["orange"], 0.5)
    for _ in range(7):  # flying debris
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(5, 9) * SS
        x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
        s = rng.uniform(0.6, 1.1) * SS
        fill(img, mask_of(w, h, lambda d: d.ellipse((x - s, y - s, x + s, y + s), fill=255)),
             P["ink"])
    draw_spark(img, cx, cy, 3.2 * SS, rng, rays=10)
    return down(img)


def flag_art(img, ox, oy, scale, rng):
    """A red pennant on a pole with a little base; (ox, oy) is the top left of a 24 x 24
    box in 4x pixels, scale 1 fills it."""
    w, h = img.size
    s = SS * scale

    def X(v):
        return ox + v * s

    def Y(v):
        return oy + v * s
    base = mask_of(w, h, lambda d: d.rounded_rectangle((X(7.5), Y(18.2), X(16.5), Y(20.6)),
                                                        radius=1.1 * s, fill=255))
    base2 = mask_of(w, h, lambda d: d.rounded_rectangle((X(9.8), Y(16.9), X(14.2), Y(18.8)),
                                                         radius=0.9 * s, fill=255))
    pole = mask_of(w, h, lambda d: d.rounded_rectangle((X(9.9), Y(2.6), X(11.3), Y(17.6)),
                                                        radius=0.7 * s, fill=255))
    cloth = Image.new("L", (w, h), 0)
    pts = []
    for k in range(21):  # top edge, waving
        t = k / 20
        pts.append((X(11.1 + t * 10.4), Y(2.8 + t * 4.6 + math.sin(t * math.pi * 1.8) * 1.0)))
    for k in range(21):  # bottom edge back to the pole
        t = 1 - k / 20
        pts.append((X(11.1 + t * 10.4), Y(13.2 - t * 5.2 + math.sin(t * math.pi * 1.8) * 1.0)))
    ImageDraw.Draw(cloth).polygon(pts, fill=255)
    shadow = blur(shift(ImageChops.lighter(ImageChops.lighter(base, pole), cloth),
                        int(s), int(s)), s)
    fill(img, shadow, P["ink"], 0.35)
    for m, col in ((base, P["pole"]), (base2, shade(P["pole"], 1.2)), (pole, P["pole"])):
        fill(img, grow(m, max(1, int(s * 0.3))), P["ink"])
        fill(img, m, gradient(w, h, shade(col, 1.5), shade(col, 0.8), horizontal=True))
    fill(img, grow(cloth, max(1, int(s * 0.35))), P["red_dark"])
    fill(img, cloth, gradient(w, h, shade(P["red"], 1.2), shade(P["red"], 0.75)))
    fold = mask_of(w, h, lambda d: d.polygon(
        [(X(15.5), Y(4.2)), (X(17.8), Y(5.4)), (X(17.2), Y(10.4)), (X(14.9), Y(11.2))], fill=255))
    fill(img, ImageChops.multiply(blur(fold, s * 0.8), cloth), P["red_light"], 0.5)
    fill(img, ImageChops.multiply(edge(cloth, int(s * 0.6), int(s * 0.6)), cloth),
         P["white"], 0.4)


def wrong_flag_frame(rng):
    img = open_tile(rng)
    flag_art(img, 0, 0, 1.0, rng)
    cross = Image.new("L", (CELL, CELL), 0)
    d = ImageDraw.Draw(cross)
    d.line((5 * SS, 5 * SS, 19 * SS, 19 * SS), fill=255, width=int(1.8 * SS))
    d.line((19 * SS, 5 * SS, 5 * SS, 19 * SS), fill=255, width=int(1.8 * SS))
    fill(img, grow(cross, SS // 2 + 1), P["white"])
    fill(img, cross, (200, 20, 20))
    return down(img)


def make_cells(rng):
    closed = [closed_cell(0, rng), closed_cell(1, rng), closed_cell(2, rng)]
    closed.append(closed[0].copy())  # the fourth frame is never shown
    opened = [down(open_tile(rng))]
    opened += [number_frame(n, rng) for n in range(1, 9)]
    opened += [mine_frame(f, rng) for f in (1.0, 0.55, 0.15)]
    opened += [opened[11].copy(), None]  # 12 and 13 are never shown
    opened += [exploded_frame(rng), wrong_flag_frame(rng)]
    opened[13] = opened[14].copy()
    return sheet(opened, 4, 4), sheet(closed, 2, 2)


def make_flag(rng):
    img = new_layer(CELL, CELL)
    flag_art(img, 0, 0, 1.0, rng)
    return down(img)



# ---------------------------------------------------------------- icons and particles

ICON = 32 * SS


def make_timer(rng):
    """A stopwatch: steel rim, crown and side button, white face, red hand."""
    img = new_layer(ICON, ICON)
    cx, cy, r = ICON / 2, ICON / 2 + 2.5 * SS, 11.5 * SS

    def disc(rad, dx=0, dy=0):
        return mask_of(ICON, ICON, lambda d: d.ellipse(
            (cx - rad + dx, cy - rad + dy, cx + rad + dx, cy + rad + dy), fill=255))
    crown = mask_of(ICON, ICON, lambda d: d.rounded_rectangle(
        (cx - 2.6 * SS, cy - r - 4.6 * SS, cx + 2.6 * SS, cy - r - 1.6 * SS), radius=SS, fill=255))
    stem = mask_of(ICON, ICON, lambda d: d.rectangle(
        (cx - 1.2 * SS, cy - r - 2 * SS, cx + 1.2 * SS, cy - r + 1 * SS), fill=255))
    side = mask_of(ICON, ICON, lambda d: d.rounded_rectangle(
        (cx + 7.4 * SS, cy - r - 0.6 * SS, cx + 11 * SS, cy - r + 2.6 * SS), radius=SS, fill=255))
    side = side.rotate(-40, center=(cx + 9 * SS, cy - r + SS), resample=Image.BICUBIC)
    whole = ImageChops.lighter(ImageChops.lighter(disc(r), crown), ImageChops.lighter(stem, side))
    fill(img, blur(shift(whole, SS, SS), SS), P["ink"], 0.45)
    for m in (side, stem, crown):
        fill(img, grow(m, SS), P["ink"])
        fill(img, m, gradient(ICON, ICON, shade(P["steel"], 1.6), P["steel"], horizontal=True))
    fill(img, grow(disc(r), SS), P["ink"])
    fill(img, disc(r), gradient(ICON, ICON, shade(P["sky_top"], 1.2), P["steel"]))
    fill(img, ImageChops.multiply(edge(disc(r), 4, 4), disc(r)), P["white"], 0.7)
    face = disc(r - 2.6 * SS)
    fill(img, grow(face, SS // 2), shade(P["steel"], 0.6))
    fill(img, face, gradient(ICON, ICON, (255, 255, 255), P["paper"]))
    fill(img, ImageChops.multiply(blur(edge(face, 6, 6), 4), face), P["slate"], 0.35)
    ticks = Image.new("L", (ICON, ICON), 0)
    d = ImageDraw.Draw(ticks)
    for i in range(12):
        a = i * math.pi / 6
        r0, r1 = (r - 6.2 * SS, r - 3.6 * SS) if i % 3 == 0 else (r - 5 * SS, r - 3.6 * SS)
        d.line((cx + math.sin(a) * r0, cy - math.cos(a) * r0, cx + math.sin(a) * r1,
                cy - math.cos(a) * r1), fill=255, width=int(SS * (1.2 if i % 3 == 0 else 0.8)))
    fill(img, ticks, P["navy"])
    hand = Image.new("L", (ICON, ICON), 0)
    a = math.radians(52)
    ImageDraw.Draw(hand).line((cx, cy, cx + math.sin(a) * (r - 4.5 * SS),
                               cy - math.cos(a) * (r - 4.5 * SS)), fill=255, width=int(1.6 * SS))
    fill(img, blur(shift(hand, SS // 2, SS // 2), SS // 2), P["ink"], 0.3)
    fill(img, hand, P["red"])
    fill(img, disc(1.8 * SS), P["red_dark"])
    fill(img, disc(0.8 * SS, -0.3 * SS, -0.3 * SS), P["red_light"])
    return down(img)


def make_c4(rng):
    """The explosive beside the flag counter: a bundle of dynamite with a lit fuse."""
    img = new_layer(ICON, ICON)
    tmp = new_layer(ICON, ICON)
    draw_dynamite(tmp, ICON / 2 - 1.6 * SS, ICON / 2 + 4.6 * SS, 7.2 * SS, 0.72, rng)
    fill(img, blur(shift(tmp.getchannel("A"), SS, SS), SS), P["ink"], 0.4)
    img.alpha_composite(tmp)
    return down(img)


def make_boom():
    """A warm radial spark: white-hot centre, orange glow fading to nothing, with a few
    soft rays. Drawn additively, so its colour is the light it adds."""
    n = 32 * SS
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    c = (n - 1) / 2
    dx, dy = (x - c) / c, (y - c) / c
    r = np.sqrt(dx * dx + dy * dy)
    ang = np.arctan2(dy, dx)
    rays = (np.cos(ang * 4) ** 16 + np.cos(ang * 4 + math.pi / 4) ** 16 * 0.5)
    glow = np.exp(-(r / 0.38) ** 2) + 0.35 * rays * np.exp(-(r / 0.75) ** 2) * (r > 0.05)
    core = np.exp(-(r / 0.16) ** 2)
    glow = np.clip(glow, 0, 1) * np.clip((1 - r) / 0.15, 0, 1)
    hot = np.array(P["spark_hot"], np.float64)
    warm = np.array(P["spark"], np.float64)
    orange = np.array((255, 140, 40), np.float64)
    t = np.clip(r / 0.7, 0, 1)[..., None]
    colour = np.where(t < 0.35, hot + (warm - hot) * (t / 0.35),
                      warm + (orange - warm) * ((t - 0.35) / 0.65))
    colour = colour * (1 - core[..., None]) + 255 * core[..., None]
    out = np.zeros((n, n, 4))
    out[..., :3] = colour
    out[..., 3] = np.clip(glow + core, 0, 1) * 255
    return down(Image.fromarray(out.round().astype(np.uint8), "RGBA"))



# ---------------------------------------------------------------- background and logo

def make_background(rng, w=800, h=600):
    """Slate blue, lit from the top, with a faint lattice of rounded diamonds that
    echoes the cells and a few soft out-of-focus lights."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    top = np.array((58, 100, 146), np.float64)
    bot = np.array((22, 36, 58), np.float64)
    t = (y / (h - 1))[..., None] ** 0.9
    img = top + (bot - top) * t
    # Light from above the logo.
    light = np.exp(-(((x - w * 0.5) / (w * 0.55)) ** 2 + ((y + h * 0.1) / (h * 0.55)) ** 2))
    img += light[..., None] * np.array((40, 52, 60))
    # Diamond lattice: distance to the nearest grid line of the rotated grid.
    cell = 56.0
    u = (x + y) / cell
    v = (x - y) / cell
    du = np.abs(u - np.round(u))
    dv = np.abs(v - np.round(v))
    d = np.minimum(du, dv) * cell / math.sqrt(2)
    lines = np.clip(1.0 - d / 1.6, 0, 1) ** 1.5
    fade = 0.55 + 0.45 * (1 - y / h)
    img += (lines * fade)[..., None] * np.array((14, 20, 26))
    # Inside each diamond a faint highlight on its upper left, as on the tiles.
    fu, fv = u - np.floor(u), v - np.floor(v)
    bevel = np.clip(1 - np.hypot(fu - 0.3, fv - 0.5) * 2.2, 0, 1) ** 2
    img += (bevel * fade * 6)[..., None]
    # Soft lights.
    for _ in range(14):
        bx, by = rng.uniform(0, w), rng.uniform(0, h)
        br = rng.uniform(30, 110)
        a = rng.uniform(4, 10)
        blob = np.exp(-(((x - bx) ** 2 + (y - by) ** 2) / (br * br)))
        img += blob[..., None] * np.array((a * 0.8, a, a * 1.2))
    # Vignette and grain.
    vig = ((x - w / 2) / (w * 0.75)) ** 2 + ((y - h / 2) / (h * 0.75)) ** 2
    img *= (1 - 0.35 * np.clip(vig, 0, 1))[..., None]
    img += rng.normal(0, 1.6, (h, w))[..., None]
    out = np.dstack([img.clip(0, 255), np.full((h, w), 255.0)])
    return Image.fromarray(out.round().astype(np.uint8), "RGBA")


def make_logo(rng):
    """The name in warm, glowing letters with a dark outline; a lit fuse runs under it
    from a bundle of dynamite to a spark."""
    W, H = 480 * SS, 110 * SS
    img = new_layer(W, H)
    text = "Sparkfuse"
    m = text_mask(W, H, text, 70 * SS, (W / 2, 44 * SS))
    box = m.getbbox()
    # Room for the spark on the right, for the dynamite on the left.
    m = shift(m, W - 34 * SS - box[2], 0)
    box = m.getbbox()
    # The fuse: a wavy cord under the letters, from the dynamite on the left.
    x0, x1 = 30 * SS, box[2] - 6 * SS
    pts = [(x0 + (x1 - x0) * k / 80,
            90 * SS + math.sin(k / 80 * math.pi * 5) * 4 * SS) for k in range(81)]
    cord = Image.new("L", (W, H), 0)
    ImageDraw.Draw(cord).line(pts, fill=255, width=int(4 * SS), joint="curve")
    fill(img, blur(shift(cord, 2 * SS, 2 * SS), 2 * SS), P["ink"], 0.5)
    fill(img, grow(cord, SS), P["ink"])
    fill(img, cord, P["fuse"])
    fill(img, ImageChops.multiply(edge(cord, SS, SS), cord), shade(P["fuse"], 1.6), 0.8)
    # Letters: shadow, thick outline, warm gradient, gloss on the upper half.
    fill(img, blur(shift(m, 3 * SS, 4 * SS), 3 * SS), P["ink"], 0.7)
    fill(img, grow(m, int(3.5 * SS)), P["ink"])
    fill(img, grow(m, int(1.5 * SS)), shade(P["orange"], 0.55))
    fill(img, m, gradient(W, H, (255, 236, 150), P["orange"]).crop((0, 0, W, H)))
    gloss = mask_of(W, H, lambda d: d.rectangle((0, 0, W, 36 * SS), fill=255))
    fill(img, ImageChops.multiply(blur(gloss, 3 * SS), m), P["white"], 0.35)
    fill(img, ImageChops.multiply(edge(m, 2 * SS, 2 * SS), m), P["white"], 0.6)
    # The dynamite at the start of the fuse, the spark at its end.
    draw_dynamite(img, 30 * SS, 78 * SS, 15 * SS, 0.0, rng, spark=False)
    draw_spark(img, pts[-1][0], pts[-1][1], 12 * SS, rng, rays=10)
    return down(img)



# ---------------------------------------------------------------- mock screenshots

class MockFont:
    """Draws text the way the game does: glyph rectangles of "font.bmp" listed in
    "data/font.nfa", spacing -2, tinted."""

    def __init__(self):
        self.tex = Image.open(os.path.join(TEXPACK, "font.bmp")).convert("RGBA")
        data = open(os.path.join(ASSETS, "data", "font.nfa"), "rb").read()
        self.height = data[0]
        self.glyphs = {}
        for k in range(224):
            off = 4 + 20 * k
            l, t, r, b = struct.unpack_from("<4f", data, off)
            self.glyphs[32 + k] = (l, t, r, b, data[off + 16])

    def width(self, text, spacing=-2):
        return sum(self.glyphs[ord(c)][4] + spacing for c in text)

    def draw(self, img, text, x, y, colour=(255, 255, 255), alpha=255, spacing=-2):
        pen, line = 0, 0
        tw, th = self.tex.size
        for ch in text:
            if ch == "\r":
                pen, line = 0, line + self.height
                continue
            l, t, r, b, gw = self.glyphs[ord(ch)]
            if gw:
                g = self.tex.crop((round(l * tw), round(t * th), round(r * tw), round(b * th)))
                g = g.resize((gw, self.height), Image.BILINEAR)
                arr = np.asarray(g, np.float64)
                arr[..., :3] *= np.array(colour) / 255.0
                arr[..., 3] *= alpha / 255.0
                img.alpha_composite(Image.fromarray(arr.round().astype(np.uint8), "RGBA"),
                                    (int(x + pen), int(y + line)))
            pen += gw + spacing


def shade_rect(img, x0, y0, x1, y1, alpha=100):
    over = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(over).rectangle((x0, y0, x1 - 1, y1 - 1), fill=(0, 0, 0, alpha))
    img.alpha_composite(over)


def frame_of(sheet_img, cols, index, size):
    fw = fh = sheet_img.width // cols
    x, y = index % cols * fw, index // cols * fh
    return sheet_img.crop((x, y, x + fw, y + fh)).resize((size, size), Image.LANCZOS)


def mock_screens(out_path, rng):
    tex = {n: Image.open(os.path.join(TEXPACK, n)).convert("RGBA") for n in
           ("cells_open.png", "cells_close.png", "flag.png", "bg.png", "timer.png", "C4.png",
            "boom.tga", "logo.png")}
    font = MockFont()
    lines = [(rng.uniform(0, 800), int(rng.integers(1, 6))) for _ in range(10)]

    def backdrop():
        img = tex["bg.png"].resize((800, 600))
        over = Image.new("RGBA", img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(over)
        for x, t in lines:
            d.rectangle((x - t / 2, 0, x + t / 2, 600), fill=(0, 0, 0, 15))
        img.alpha_composite(over)
        return img

    # A game of Expert: mines, counts, a few opened regions, flags, the mouse on a cell.
    cols, rows, mines = 30, 16, 99
    ox, oy = 400 - cols * 12, 300 - rows * 12
    grid = np.zeros((cols, rows), int)
    first = (6, 8)
    cells = [(c, r) for c in range(cols) for r in range(rows) if c != first[0] and r != first[1]]
    for i in rng.choice(len(cells), mines, replace=False):
        grid[cells[i]] = 9
    for c in range(cols):
        for r in range(rows):
            if grid[c, r] != 9:
                grid[c, r] = sum(grid[c + dc, r + dr] == 9 for dc in (-1, 0, 1)
                                 for dr in (-1, 0, 1) if 0 <= c + dc < cols and 0 <= r + dr < rows)
    opened = np.zeros((cols, rows), bool)

    def flood(c, r):
        todo = [(c, r)]
        while todo:
            c, r = todo.pop()
            if opened[c, r] or grid[c, r] == 9:
                continue
            opened[c, r] = True
            if grid[c, r] == 0:
                todo += [(c + dc, r + dr) for dc in (-1, 0, 1) for dr in (-1, 0, 1)
                         if 0 <= c + dc < cols and 0 <= r + dr < rows]
    for c in range(cols):
        for r in range(rows):
            if grid[c, r] == 0 and (c < 17 or (c + r) % 5 == 0):
                flood(c, r)
    flags = set()
    for c in range(cols):
        for r in range(rows):
            if grid[c, r] == 9 and any(opened[c + dc, r + dr] for dc in (-1, 0, 1)
                                       for dr in (-1, 0, 1)
                                       if 0 <= c + dc < cols and 0 <= r + dr < rows) and c < 16:
                flags.add((c, r))

    def field(lost):
        img = backdrop()
        shade_rect(img, ox - 5, oy - 5, ox + cols * 24 + 5, oy + rows * 24 + 5)
        shade_rect(img, ox, oy - 50, ox + 190, oy - 5)
        shade_rect(img, ox + cols * 24 - 100, oy + rows * 24 + 5, ox + cols * 24,
                   oy + rows * 24 + 80)
        hover = (21, 5)
        pressed = (22, 11)
        booms = []
        for c in range(cols):
            for r in range(rows):
                x, y = ox + 24 * c, oy + 24 * r
                mine = grid[c, r] == 9
                if lost and mine:
                    k = (c * 7 + r * 13) % 5
                    frame = [9, 10, 11, 14, 14][k]
                    if k == 4:
                        booms.append((x + 12, y + 12, (c + r) % 10))
                    img.alpha_composite(frame_of(tex["cells_open.png"], 4, frame, 24), (x, y))
                elif opened[c, r]:
                    img.alpha_composite(frame_of(tex["cells_open.png"], 4, grid[c, r], 24), (x, y))
                elif lost and (c, r) == (18, 3):
                    img.alpha_composite(frame_of(tex["cells_open.png"], 4, 15, 24), (x, y))
                else:
                    f = 1 if (c, r) == hover and not lost else 2 if (c, r) == pressed and not lost else 0
                    img.alpha_composite(frame_of(tex["cells_close.png"], 2, f, 24), (x, y))
                    if (c, r) in flags:
                        img.alpha_composite(tex["flag.png"].resize((24, 24)), (x, y))
        # Bursts at the age they would have, drawn additively.
        spark = tex["boom.tga"].resize((32, 32))
        acc = np.asarray(img, np.float64)[..., :3].copy()
        for bx, by, age in booms:
            for i in range(12):
                a = rng.uniform(0, 2 * math.pi)
                dist = 0.2 * age + 0.45 * age * (age + 1) / 2
                px, py = bx - math.sin(a) * dist, by - math.cos(a) * dist
                alpha = (255 - 25 * age) / 255.0
                sp = np.asarray(spark, np.float64)
                x0, y0 = int(px - 16), int(py - 16)
                xa, ya = max(x0, 0), max(y0, 0)
                xb, yb = min(x0 + 32, 800), min(y0 + 32, 600)
                if xa >= xb or ya >= yb:
                    continue
                part = sp[ya - y0:yb - y0, xa - x0:xb - x0]
                acc[ya:yb, xa:xb] += part[..., :3] * (part[..., 3:] / 255.0) * alpha
        img = Image.fromarray(np.dstack([acc.clip(0, 255), np.full((600, 800), 255.0)])
                              .round().astype(np.uint8), "RGBA")
        img.alpha_composite(tex["timer.png"].resize((32, 32)), (ox + 7, oy - 45))
        img.alpha_composite(tex["C4.png"].resize((32, 32)), (ox + 100, oy - 45))
        font.draw(img, "127", ox + 45, oy - 40)
        font.draw(img, str(mines - len(flags)), ox + 140, oy - 40)
        bx = ox + cols * 24 - 82
        font.draw(img, "Reset", bx, oy + rows * 24 + 20, (255, 0, 0) if not lost else (255,) * 3)
        font.draw(img, "Menu", bx, oy + rows * 24 + 45)
        if lost:
            msg = "You lose. Try again please."
            font.draw(img, msg, 400 - font.width(msg) // 2, 10)
        return img

    def menu():
        img = backdrop()
        logo = tex["logo.png"]
        img.alpha_composite(logo, (400 - logo.width // 2, 20))
        shade_rect(img, 0, 130, 800, 500)
        for caption, y, icon in (("New Game", 150, 1), ("Best Time", 200, 2), ("Help", 250, 3),
                                 ("Credits", 300, 4), ("Quit", 460, 15)):
            img.alpha_composite(frame_of(tex["cells_open.png"], 4, icon, 24), (400 - 110, y - 2))
            font.draw(img, caption, 400 - font.width(caption) // 2, y,
                      (255, 0, 0) if caption == "Help" else (255, 255, 255))
        return img

    shot = field(False)
    shot.convert("RGB").save(out_path)
    base, ext = os.path.splitext(out_path)
    field(True).convert("RGB").save(base + "-lost" + ext)
    menu().convert("RGB").save(base + "-menu" + ext)
    return shot




# ---------------------------------------------------------------- sounds

RATE = genkit.RATE


def render_midi(notes, programs, seconds):
    frames = genkit.render_midi(genkit.midi_notes(notes, programs), 0.8)
    data = frames.astype(np.float64).mean(axis=1) / 32768.0
    n = int(seconds * RATE)
    return np.pad(data, (0, max(0, n - len(data))))[:n]


def envelope(n, attack, decay_tau, hold=0.0):
    t = np.arange(n) / RATE
    env = np.clip(t / max(attack, 1e-4), 0, 1)
    return env * np.where(t < hold, 1.0, np.exp(-(t - hold) / decay_tau))


lowpass = genkit.lowpass


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def finish(x, fade_out=0.03):
    """Starts and ends at silence, then every effect to the same loudness: the loudest
    50 ms at -12 dBFS RMS, peaks held under full scale."""
    x = x.copy()
    fi = int(0.002 * RATE)
    x[:fi] *= np.linspace(0, 1, fi)
    fo = int(fade_out * RATE)
    x[-fo:] *= np.linspace(1, 0, fo) ** 2
    win = int(0.05 * RATE)
    rms = max(np.sqrt(np.mean(x[i:i + win] ** 2)) for i in range(0, max(1, len(x) - win), win // 2))
    x *= 0.25 / max(rms, 1e-9)
    # Soft knee above 0.7: loud transients are rounded off instead of clipped.
    a = np.abs(x)
    return np.sign(x) * np.where(a < 0.7, a, 0.7 + 0.25 * np.tanh((a - 0.7) / 0.25))


def write_wav(path, x):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    genkit.write_wav(path, (np.clip(x, -1, 1) * 32767).round().astype("<i2"))
    print("  %s %.2f s" % (os.path.relpath(path, REPO), len(x) / RATE))


def sound_click():
    # A dry wood block with a touch of side stick: a crisp, short tick.
    x = render_midi([(0, 0.1, 9, 76, 112), (0, 0.1, 9, 37, 60)], {}, 0.16)
    return finish(x, 0.04)


def sound_open():
    # Cells falling open: a quick rising run on the marimba.
    notes = [(i * 0.035, 0.3, 0, k, 96 - i * 6) for i, k in enumerate((72, 76, 79, 84))]
    return finish(render_midi(notes, {0: 12}, 0.45), 0.12)


def sound_newfield():
    # A bright glockenspiel arpeggio over a soft celesta chord: a fresh board.
    notes = [(i * 0.07, 0.5, 0, k, 92) for i, k in enumerate((72, 76, 79, 84, 88))]
    notes += [(0, 0.6, 1, k, 60) for k in (60, 64, 67)]
    return finish(render_midi(notes, {0: 9, 1: 8}, 1.0), 0.35)


def sound_error():
    # Two dull, clashing low notes: not allowed.
    notes = []
    for t in (0.0, 0.13):
        notes += [(t, 0.1, 0, 45, 110), (t, 0.1, 0, 46, 100)]
    return finish(render_midi(notes, {0: 38}, 0.34), 0.06)


def sound_bombactivate(rng):
    # A match struck, then the fuse takes and sizzles with crackles.
    n = int(1.2 * RATE)
    t = np.arange(n) / RATE
    hiss = lowpass(highpass(rng.normal(0, 1, n), 2500), 8000) * 1.6
    wobble = 0.75 + 0.25 * np.sin(2 * math.pi * 7 * t + rng.uniform(0, 6))
    sizzle = hiss * wobble * np.clip((t - 0.05) / 0.08, 0, 1) * 0.5
    crackle = np.zeros(n)
    for pos in rng.integers(int(0.06 * RATE), n - 2000, 90):
        length = int(rng.integers(40, 260))
        crackle[pos:pos + length] += rng.normal(0, 1, length) * np.exp(
            -np.arange(length) / (length / 4)) * rng.uniform(0.4, 1.4)
    crackle = highpass(crackle, 1500)
    strike = highpass(rng.normal(0, 1, n), 1200) * envelope(n, 0.002, 0.025) * 1.8
    tick = render_midi([(0, 0.1, 9, 75, 100)], {}, 1.2) * 3
    x = sizzle + crackle * 0.8 + strike + tick
    return finish(x, 0.25)


def sound_expl(rng):
    # A sharp crack, a low rumble that rolls on, a long decay.
    n = int(1.4 * RATE)
    t = np.arange(n) / RATE
    crack = lowpass(rng.normal(0, 1, n), 2800) * envelope(n, 0.001, 0.025) * 5
    rumble = lowpass(rng.normal(0, 1, n), 180) * 9 * envelope(n, 0.006, 0.42, hold=0.05)
    body = lowpass(rng.normal(0, 1, n), 900) * 2.5 * envelope(n, 0.003, 0.14)
    freq = 30 + 55 * np.exp(-t / 0.12)
    thump = np.sin(2 * math.pi * np.cumsum(freq) / RATE) * envelope(n, 0.002, 0.25) * 0.9
    debris = np.zeros(n)
    for pos in rng.integers(int(0.1 * RATE), int(0.9 * RATE), 25):
        length = int(rng.integers(60, 400))
        debris[pos:pos + length] += rng.normal(0, 1, length) * np.exp(
            -np.arange(length) / (length / 5)) * 0.3
    x = crack + rumble * 1.3 + body + thump + lowpass(highpass(debris, 1200), 5000)
    return finish(x, 0.4)


def write_sounds(rng):
    folder = os.path.join(ASSETS, "data", "sounds")
    for name, x in (("bombactivate", sound_bombactivate(rng)), ("newfield", sound_newfield()),
                    ("expl", sound_expl(rng)), ("click", sound_click()),
                    ("open", sound_open()), ("error", sound_error())):
        write_wav(os.path.join(folder, name + ".wav"), x)


# ---------------------------------------------------------------- output

def write_pictures(rng):
    os.makedirs(TEXPACK, exist_ok=True)
    opened, closed = make_cells(rng)
    pictures = {
        "cells_open.png": opened,
        "cells_close.png": closed,
        "flag.png": make_flag(rng),
        "bg.png": make_background(rng),
        "timer.png": make_timer(rng),
        "C4.png": make_c4(rng),
        "boom.tga": make_boom(),
        "logo.png": make_logo(rng),
    }
    for name, img in pictures.items():
        path = os.path.join(TEXPACK, name)
        if name.endswith(".tga"):
            img.save(path, compression=None)
        elif name == "bg.png":
            img.convert("RGB").save(path, optimize=True)
        else:
            img.save(path, optimize=True)
        print("  %s %dx%d" % (os.path.relpath(path, REPO), img.width, img.height))


def write_best_times():
    path = os.path.join(ASSETS, "top.spf")
    with open(path, "wb") as f:
        f.write(struct.pack("<4H", 999, 999, 999, 999))
    print("  " + os.path.relpath(path, REPO))


def main():
    write_pictures(np.random.default_rng(SEED))
    write_sounds(np.random.default_rng(SEED + 1))
    write_best_times()


def preview(folder):
    """Every picture at 1x and 2x on the board colour, for a look before committing."""
    os.makedirs(folder, exist_ok=True)
    for name in sorted(os.listdir(TEXPACK)):
        if name == "font.bmp":
            continue
        img = Image.open(os.path.join(TEXPACK, name)).convert("RGBA")
        w, h = img.size
        out = Image.new("RGBA", (w * 3 + 30, h * 2 + 20), rgba(P["slate"]))
        out.alpha_composite(img, (10, 10))
        out.alpha_composite(img.resize((w * 2, h * 2), Image.NEAREST), (w + 20, 10))
        out.convert("RGB").save(os.path.join(folder, os.path.splitext(name)[0] + ".png"))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--mock":
        mock_screens(sys.argv[2], np.random.default_rng(SEED))
    elif len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2])
    else:
        main()
