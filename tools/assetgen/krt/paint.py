# SPDX-License-Identifier: GPL-3.0-or-later
"""Small painting kit for the pictures of krt: float RGBA layers, supersampled shapes,
tileable noise, bump lighting from the upper left, and writers for the engine's formats
(JPG pictures, greyscale masks as GIF or JPG, palette GIF pictures).

Everything is numpy on float32 in 0..1; shapes are drawn with PIL at SS times the final
size and reduced with an area filter, so edges come out antialiased.
"""
import io
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

SS = 4
DEJAVU = "/usr/share/fonts/truetype/dejavu/"

# The palette of the abandoned mine by moonlight.
PAL = {
    "night0": (0.027, 0.039, 0.086),
    "night1": (0.075, 0.105, 0.190),
    "night2": (0.140, 0.190, 0.300),
    "moon0": (0.560, 0.690, 0.850),
    "moon1": (0.780, 0.855, 0.940),
    "moon2": (0.940, 0.965, 1.000),
    "rock0": (0.105, 0.098, 0.094),
    "rock1": (0.180, 0.165, 0.150),
    "rock2": (0.290, 0.265, 0.240),
    "rock3": (0.430, 0.395, 0.355),
    "wood0": (0.180, 0.110, 0.060),
    "wood1": (0.300, 0.195, 0.110),
    "wood2": (0.440, 0.300, 0.175),
    "earth0": (0.200, 0.150, 0.105),
    "earth1": (0.300, 0.230, 0.165),
    "earth2": (0.400, 0.315, 0.230),
    "sand1": (0.640, 0.560, 0.430),
    "sand2": (0.760, 0.680, 0.540),
    "sand3": (0.850, 0.780, 0.640),
    "lamp0": (0.780, 0.440, 0.090),
    "lamp1": (1.000, 0.690, 0.200),
    "lamp2": (1.000, 0.820, 0.380),
    "lamp3": (1.000, 0.940, 0.700),
    "iron0": (0.060, 0.065, 0.075),
    "iron1": (0.160, 0.170, 0.190),
    "iron2": (0.330, 0.350, 0.380),
    "red0": (0.380, 0.040, 0.030),
    "red1": (0.760, 0.130, 0.090),
    "red2": (1.000, 0.420, 0.300),
    "blue0": (0.040, 0.110, 0.340),
    "blue1": (0.160, 0.420, 0.860),
    "blue2": (0.520, 0.780, 1.000),
    "green0": (0.040, 0.260, 0.080),
    "green1": (0.200, 0.680, 0.260),
    "green2": (0.600, 1.000, 0.520),
    "gold0": (0.420, 0.250, 0.030),
    "gold1": (0.850, 0.620, 0.150),
    "gold2": (1.000, 0.880, 0.450),
}


def col(name):
    return np.array(PAL[name], np.float32)


def mix(a, b, t):
    a = np.asarray(a, np.float32)
    b = np.asarray(b, np.float32)
    t = np.asarray(t, np.float32)
    if t.ndim and (t.ndim < a.ndim or t.ndim < b.ndim or a.ndim == 1):
        t = t[..., None]
    return a + (b - a) * t


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0, 1)
    return t * t * (3 - 2 * t)


# --- Shapes ------------------------------------------------------------------------------

def shape(w, h, draw, ss=SS):
    """Coverage 0..1 of a shape drawn by `draw(d, s)` on a (w*ss, h*ss) canvas, where s
    scales final-pixel coordinates to the canvas; returned at the supersampled size."""
    img = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(img)
    draw(d, ss)
    return np.asarray(img, np.float32) / 255.0


def down(a, ss=SS):
    """Area reduction by ss; colour channels are expected premultiplied where it matters."""
    h, w = a.shape[:2]
    if a.ndim == 2:
        return a.reshape(h // ss, ss, w // ss, ss).mean(axis=(1, 3))
    return a.reshape(h // ss, ss, w // ss, ss, a.shape[2]).mean(axis=(1, 3))


def grid(h, w):
    """Pixel centres in final units for a supersampled canvas of h x w samples."""
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    return (xx + 0.5), (yy + 0.5)


def ellipse(d, s, x0, y0, x1, y1, fill=255):
    d.ellipse([x0 * s, y0 * s, x1 * s, y1 * s], fill=fill)


def polygon(d, s, pts, fill=255):
    d.polygon([(x * s, y * s) for x, y in pts], fill=fill)


def rrect(d, s, x0, y0, x1, y1, r, fill=255):
    d.rounded_rectangle([x0 * s, y0 * s, x1 * s, y1 * s], radius=r * s, fill=fill)


# --- Filters -------------------------------------------------------------------------------

def box_blur(a, r, wrap=False):
    """Separable box blur of radius r (in samples); three passes approximate a gaussian."""
    if r < 1:
        return a
    r = int(r)
    out = a.astype(np.float32)
    for _ in range(3):
        for axis in (0, 1):
            n = out.shape[axis]
            if wrap:
                idx = np.arange(-r - 1, n + r) % n
            else:
                idx = np.clip(np.arange(-r - 1, n + r), 0, n - 1)
            p = np.take(out, idx, axis=axis)
            c = np.cumsum(p, axis=axis, dtype=np.float64)
            hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
            lo = np.take(c, np.arange(0, n), axis=axis)
            out = ((hi - lo) / (2 * r + 1)).astype(np.float32)
    return out


def dilate(a, r):
    out = a.copy()
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= r * r:
                out = np.maximum(out, np.roll(np.roll(a, dy, 0), dx, 1))
    return out


# --- Noise ---------------------------------------------------------------------------------

def value_noise(h, w, cells_y, cells_x, rng, wrap=True):
    """Smooth value noise with a grid of cells_y x cells_x lattice cells, tileable."""
    g = rng.random((cells_y + 1, cells_x + 1)).astype(np.float32)
    if wrap:
        g[-1, :] = g[0, :]
        g[:, -1] = g[:, 0]
    ys = (np.arange(h, dtype=np.float32) + 0.5) / h * cells_y
    xs = (np.arange(w, dtype=np.float32) + 0.5) / w * cells_x
    y0 = np.floor(ys).astype(int)
    x0 = np.floor(xs).astype(int)
    ty = ys - y0
    tx = xs - x0
    ty = ty * ty * (3 - 2 * ty)
    tx = tx * tx * (3 - 2 * tx)
    a = g[y0][:, x0]
    b = g[y0][:, x0 + 1]
    c = g[y0 + 1][:, x0]
    d = g[y0 + 1][:, x0 + 1]
    top = a + (b - a) * tx[None, :]
    bot = c + (d - c) * tx[None, :]
    return top + (bot - top) * ty[:, None]


def fbm(h, w, base, octaves, rng, gain=0.5, wrap=True, aspect=1.0):
    total = np.zeros((h, w), np.float32)
    amp, norm = 1.0, 0.0
    for o in range(octaves):
        cy = max(1, int(round(base * (2 ** o))))
        cx = max(1, int(round(base * aspect * (2 ** o))))
        total += amp * value_noise(h, w, cy, cx, rng, wrap)
        norm += amp
        amp *= gain
    return total / norm


def cells_noise(h, w, n, rng, wrap=True):
    """Distance to the nearest of n random points (stones, pebbles), tileable."""
    pts = rng.random((n, 2)).astype(np.float32)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    u = (xx + 0.5) / w
    v = (yy + 0.5) / h
    best = np.full((h, w), 9.0, np.float32)
    for px, py in pts:
        dx = np.abs(u - px)
        dy = np.abs(v - py)
        if wrap:
            dx = np.minimum(dx, 1 - dx)
            dy = np.minimum(dy, 1 - dy)
        best = np.minimum(best, np.sqrt(dx * dx + dy * dy))
    return best


def bump(height, strength, light=(-1.0, -1.0, 1.3), wrap=False):
    """Lambert shade of a height field lit from the upper left; 1.0 on flat ground."""
    if wrap:
        gx = (np.roll(height, -1, 1) - np.roll(height, 1, 1)) * 0.5
        gy = (np.roll(height, -1, 0) - np.roll(height, 1, 0)) * 0.5
    else:
        gx = np.gradient(height, axis=1)
        gy = np.gradient(height, axis=0)
    nx, ny, nz = -gx * strength, -gy * strength, np.ones_like(height)
    n = np.sqrt(nx * nx + ny * ny + nz * nz)
    lx, ly, lz = light
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln  # towards the light
    flat = lz
    return (nx * lx + ny * ly + nz * lz) / n / flat


# --- Layers --------------------------------------------------------------------------------

class Layer:
    """Straight-colour RGB plus alpha, composed with `over`."""

    def __init__(self, h, w, rgb=(0, 0, 0), alpha=0.0):
        self.rgb = np.empty((h, w, 3), np.float32)
        self.rgb[:] = rgb
        self.a = np.full((h, w), alpha, np.float32)

    @property
    def shape(self):
        return self.a.shape

    def over(self, rgb, a):
        """Paints colour rgb (array h x w x 3 or a triple) with coverage a over the layer."""
        rgb = np.asarray(rgb, np.float32)
        if rgb.ndim == 1:
            rgb = np.broadcast_to(rgb, self.rgb.shape)
        a = np.clip(np.asarray(a, np.float32), 0, 1)
        out_a = a + self.a * (1 - a)
        safe = np.where(out_a > 1e-6, out_a, 1)
        self.rgb = (rgb * a[..., None] + self.rgb * (self.a * (1 - a))[..., None]) / safe[..., None]
        self.a = out_a

    def reduce(self, ss=SS):
        pm = down(self.rgb * self.a[..., None], ss)
        a = down(self.a, ss)
        safe = np.where(a > 1e-6, a, 1)
        out = Layer(*a.shape)
        out.rgb = np.clip(pm / safe[..., None], 0, 1)
        out.a = np.clip(a, 0, 1)
        return out


def extend_colour(rgb, a, radii=(1, 2, 4, 8, 16, 32)):
    """Fills transparent texels with the colour of the nearest opaque ones, so filtering and
    JPEG ringing near a silhouette never pull in an unrelated colour."""
    out = rgb.copy()
    have = a > 0.02
    w = a * have
    for r in radii:
        num = np.stack([box_blur(rgb[..., c] * w, r) for c in range(3)], -1)
        den = box_blur(w, r)
        fill = (~have) & (den > 1e-4)
        out[fill] = num[fill] / den[fill][:, None]
        have = have | fill
        w = np.where(fill, 1.0, w) * have
        rgb = out
    return out


# --- Writers -------------------------------------------------------------------------------

def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def to8(a):
    return np.clip(np.floor(np.asarray(a) * 255 + 0.5), 0, 255).astype(np.uint8)


def save_jpg(path, rgb, quality=92):
    buf = io.BytesIO()
    Image.fromarray(to8(rgb), "RGB").save(buf, "JPEG", quality=quality, subsampling=0,
                                         optimize=False)
    write_bytes(path, buf.getvalue())


def save_mask_jpg(path, a, quality=95):
    m = to8(a)
    m[m < 8] = 0
    m[m > 247] = 255
    buf = io.BytesIO()
    Image.fromarray(m, "L").save(buf, "JPEG", quality=quality, subsampling=0)
    write_bytes(path, buf.getvalue())


def save_mask_gif(path, a):
    m = to8(a)
    m[m < 8] = 0
    m[m > 247] = 255
    buf = io.BytesIO()
    Image.fromarray(m, "L").save(buf, "GIF")
    write_bytes(path, buf.getvalue())


def save_gif(path, rgb):
    """Palette GIF: exact when the picture has at most 256 colours, else median cut with
    error diffusion so gradients stay smooth."""
    img = Image.fromarray(to8(rgb), "RGB")
    dither = Image.Dither.NONE if img.getcolors(256) else Image.Dither.FLOYDSTEINBERG
    q = img.quantize(256, method=Image.Quantize.MEDIANCUT, dither=dither)
    buf = io.BytesIO()
    q.save(buf, "GIF")
    write_bytes(path, buf.getvalue())


def save_png(path, rgb, a=None):
    if a is None:
        img = Image.fromarray(to8(rgb), "RGB")
    else:
        img = Image.fromarray(np.dstack([to8(rgb), to8(a)]), "RGBA")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path)


def font(name, size):
    return ImageFont.truetype(DEJAVU + name, size)
