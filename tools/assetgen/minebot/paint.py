# SPDX-License-Identifier: GPL-3.0-or-later
"""Painting kit for minebot's pictures: float RGBA layers at SS times the final size,
shapes drawn with PIL as coverage masks, box-blur based soft edges, bump lighting from the
upper left, and an area filter down to the final size."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

SS = 4
DEJAVU = "/usr/share/fonts/truetype/dejavu/"


def rgb(c):
    return np.array([c[0] / 255.0, c[1] / 255.0, c[2] / 255.0], dtype=np.float32)


# Steel greys, hazard yellow and black, green status lights, concrete, fire.
PAL = {
    "steel0": rgb((28, 31, 36)),
    "steel1": rgb((58, 63, 70)),
    "steel2": rgb((96, 103, 112)),
    "steel3": rgb((142, 149, 158)),
    "steel4": rgb((196, 202, 208)),
    "yellow": rgb((242, 186, 28)),
    "yellow2": rgb((255, 214, 90)),
    "black": rgb((22, 21, 19)),
    "green0": rgb((16, 84, 40)),
    "green1": rgb((46, 186, 88)),
    "green2": rgb((150, 255, 170)),
    "conc1": rgb((118, 113, 102)),
    "conc2": rgb((150, 144, 130)),
    "conc3": rgb((176, 170, 155)),
    "olive": rgb((70, 76, 60)),
    "red": rgb((200, 44, 30)),
    "fire0": rgb((120, 30, 10)),
    "fire1": rgb((230, 90, 20)),
    "fire2": rgb((255, 180, 60)),
    "fire3": rgb((255, 245, 200)),
}


def layer(w, h):
    return np.zeros((h, w, 4), dtype=np.float32)


def mask(w, h, draw):
    """Coverage 0..1 of what `draw(ImageDraw)` paints in white on a w x h canvas."""
    img = Image.new("L", (w, h), 0)
    draw(ImageDraw.Draw(img))
    return np.asarray(img, dtype=np.float32) / 255.0


def text_mask(w, h, text, font, size, xy, anchor="mm"):
    f = ImageFont.truetype(DEJAVU + font, size)
    return mask(w, h, lambda d: d.text(xy, text, font=f, fill=255, anchor=anchor))


def box_blur(a, r, axis):
    if r < 1:
        return a
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="edge")
    c = np.cumsum(p, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)


def blur(a, r):
    r = int(round(r))
    for _ in range(3):
        a = box_blur(box_blur(a, max(1, r // 2), 0), max(1, r // 2), 1)
    return a


def shade(height, strength):
    """Light from the upper left on a height field: >0 lit, <0 in shadow."""
    gy, gx = np.gradient(height)
    return (gx + gy) * strength


def over(dst, colour, cover):
    """Paints `colour` (rgb or HxWx3) with coverage `cover` over dst (straight alpha)."""
    cover = np.clip(cover, 0, 1)[..., None]
    col = np.broadcast_to(colour, dst[..., :3].shape)
    a_dst = dst[..., 3:4]
    a_out = cover + a_dst * (1 - cover)
    safe = np.where(a_out > 1e-6, a_out, 1)
    dst[..., :3] = (col * cover + dst[..., :3] * a_dst * (1 - cover)) / safe
    dst[..., 3:4] = a_out
    return dst


def light(dst, amount, cover=None):
    """Brightens (amount > 0) or darkens the colour of dst where `cover` says."""
    amount = amount[..., None] if np.ndim(amount) == 2 else amount
    if cover is not None:
        amount = amount * cover[..., None]
    c = dst[..., :3]
    dst[..., :3] = np.where(amount > 0, c + (1 - c) * amount, c * (1 + amount))
    return dst


def noise(w, h, cell, seed, octaves=4):
    """Smooth value noise in -1..1, tileable in both directions."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w), dtype=np.float32)
    amp, total = 1.0, 0.0
    for _ in range(octaves):
        gw, gh = max(1, w // cell), max(1, h // cell)
        g = rng.uniform(-1, 1, (gh, gw)).astype(np.float32)
        g = np.tile(g, (3, 3))
        img = Image.fromarray(g, mode="F").resize((gw * 3 * cell, gh * 3 * cell), Image.BICUBIC)
        a = np.asarray(img)[gh * cell:gh * cell + h, gw * cell:gw * cell + w]
        out += a[:h, :w] * amp
        total += amp
        amp *= 0.5
        cell = max(1, cell // 2)
    return out / total


def down(a, factor=SS):
    """Area filter with premultiplied alpha."""
    h, w = a.shape[0] // factor, a.shape[1] // factor
    pm = a.copy()
    pm[..., :3] *= pm[..., 3:4]
    pm = pm[:h * factor, :w * factor].reshape(h, factor, w, factor, 4).mean(axis=(1, 3))
    alpha = pm[..., 3:4]
    pm[..., :3] = np.where(alpha > 1e-6, pm[..., :3] / np.maximum(alpha, 1e-6), 0)
    return pm


def to_image(a, mode="RGBA"):
    arr = np.clip(np.round(a * 255), 0, 255).astype(np.uint8)
    img = Image.fromarray(arr, "RGBA")
    return img if mode == "RGBA" else img.convert(mode)


def flat(a, background):
    """The layer over an opaque background colour."""
    out = np.zeros_like(a)
    out[..., :3] = background
    out[..., 3] = 1
    return over(out, a[..., :3], a[..., 3])


def rounded(w, h, box, radius):
    return mask(w, h, lambda d: d.rounded_rectangle(box, radius=radius, fill=255))


def disc(w, h, cx, cy, r):
    return mask(w, h, lambda d: d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=255))


def stripes(w, h, period, angle_sign=1, offset=0):
    """Diagonal hazard stripes: 1 on the yellow bands, 0 on the black ones (antialiased)."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    t = ((x + angle_sign * y + offset) % period) / period
    edge = 1.5 / period
    return np.clip((np.abs(t - 0.5) - 0.25) / edge + 0.5, 0, 1)
