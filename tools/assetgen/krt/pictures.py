# SPDX-License-Identifier: GPL-3.0-or-later
"""The pictures of krt. Each function returns a Layer (straight RGB + alpha) at its final
size; generate.py writes them in the formats the game loads."""
import math

import numpy as np
from PIL import Image, ImageDraw

from paint import (SS, Layer, bump, box_blur, cells_noise, col, down,
                   ellipse, fbm, font, grid, mix, polygon, rrect, shape, smoothstep,
                   value_noise)

CELL = 128


def _edge_distance(n):
    """Distance in pixels from the nearest edge of an n x n tile, per pixel centre."""
    c = np.arange(n, dtype=np.float32) + 0.5
    d = np.minimum(c, n - c)
    return np.minimum(d[:, None], d[None, :])


def _canvas(w, h):
    """A w x h picture drawn supersampled: its size W x H in samples, the samples' centres
    in samples (x, y) and in pixels (X, Y), and the empty layer to draw on."""
    W, H = w * SS, h * SS
    x, y = grid(H, W)
    return W, H, x, y, x / SS, y / SS, Layer(H, W)


# --- Cells ---------------------------------------------------------------------------------

def floor(rng, hot=False):
    """Opened cell: packed sand by lantern light, a sunken rim so the grid reads."""
    n = CELL
    base = fbm(n, n, 3, 5, rng)
    grain = value_noise(n, n, 48, 48, rng)
    pebbles = cells_noise(n, n, 22, rng)
    speck = value_noise(n, n, 128, 128, rng)
    h = base * 0.6 + grain * 0.06 + smoothstep(0.05, 0.0, pebbles) * 0.5 + speck * 0.05
    shade = bump(h, 18.0)
    c = mix(col("sand1"), col("sand2"), smoothstep(0.3, 0.75, base))
    c = mix(c, col("sand3"), smoothstep(0.5, 1.0, grain) * 0.35)
    c = c * (0.80 + 0.22 * shade)[..., None]
    # Worn dip towards the rim: the opened pit sits a little below the earth around it.
    d = _edge_distance(n)
    rim = smoothstep(10, 0, d)
    c = c * (1 - 0.42 * rim)[..., None]
    # Inner bevel: light on the lower right inside edge (the pit wall facing the lamp).
    xx, yy = np.meshgrid(np.arange(n), np.arange(n))
    lower_right = ((xx > n - 9) | (yy > n - 9)) & (d < 9)
    c = np.where(lower_right[..., None], c * 1.12, c)
    if hot:
        glow = smoothstep(16, 2, d)
        c = c * 1.1 + 0.02
        c = mix(c, col("lamp2"), glow * 0.75)
        c = mix(c, col("lamp3"), smoothstep(4, 0.5, d) * 0.8)
    lay = Layer(n, n)
    lay.over(np.clip(c, 0, 1), np.ones((n, n), np.float32))
    return lay


def cover(rng):
    """Covered cell: a block of packed dark earth, lumpy clods and a few embedded stones."""
    n = CELL
    N = n * SS
    m = shape(n, n, lambda d, s: rrect(d, s, 2.5, 2.5, n - 2.5, n - 2.5, 14))
    x, y = grid(N, N)
    X, Y = x / SS, y / SS
    base = fbm(N, N, 3, 6, rng, wrap=False)
    clods = 1 - smoothstep(0.0, 0.13, cells_noise(n // 2, n // 2, 34, rng, wrap=False))
    clods = box_blur(np.kron(clods, np.ones((2 * SS, 2 * SS), np.float32)), 3 * SS)
    fine = fbm(N, N, 16, 3, rng, wrap=False)
    grain = value_noise(N, N, 120, 120, rng, wrap=False)
    dome = box_blur(m, 14 * SS)
    h = dome * 2.0 + base * 0.9 + clods * 1.1 + fine * 0.35 + grain * 0.08
    shade = bump(h, 14.0)
    # Hollows between the clods hold shadow; tops catch the moonlight.
    cavity = np.clip((box_blur(h, 5 * SS) - h) * 6, -1, 1)
    c = mix(col("earth1"), col("earth2"), smoothstep(0.3, 0.75, base))
    c = mix(c, col("earth0"), smoothstep(0.0, 0.8, box_blur(cavity, 2 * SS)) * 0.3)
    c = mix(c, col("rock2"), smoothstep(0.55, 0.8, fine) * 0.25)
    c = c * np.clip(0.6 + 0.5 * shade, 0.35, 1.5)[..., None]
    c = c * (1.12 - 0.26 * (x + y) / (2 * N))[..., None]
    # Stones pressed into the earth: irregular, matt, with a contact shadow.
    for cell in rng.permutation(6)[:4]:
        px = 24 + (cell % 3) * 40 + rng.uniform(-10, 10)
        py = 34 + (cell // 3) * 60 + rng.uniform(-14, 14)
        r = rng.uniform(5.5, 9.0)
        k = int(rng.integers(6, 9))
        pts = []
        for i in range(k):
            a_ = 2 * math.pi * i / k + rng.uniform(-0.25, 0.25)
            rr = r * rng.uniform(0.75, 1.1)
            pts.append((px + math.cos(a_) * rr, py + math.sin(a_) * rr * 0.8))
        peb = shape(n, n, lambda d, s: polygon(d, s, pts))
        peb = np.clip(box_blur(peb, SS // 2) * 1.1 - 0.05, 0, 1)
        shadow = np.roll(np.roll(box_blur(peb, 2 * SS), 2 * SS, 0), 2 * SS, 1)
        c = mix(c, c * 0.5, shadow * 0.7)
        lam, spec, nz, d2 = _sphere_shade(X, Y, px, py, r * 1.3)
        tone = rng.uniform(0.8, 1.15)
        pc = mix(col("rock1"), col("rock3"), lam ** 1.2) * tone
        pc = pc * (0.85 + 0.3 * grain)[..., None]
        c = mix(c, np.clip(pc, 0, 1), peb)
    # Bevel: a lit upper-left lip and a dark lower-right one, then a thin dark outline.
    inner = box_blur(m, 4 * SS)
    lip = np.clip(m - inner, 0, 1) * 2.0
    side = np.clip((N - x - y) / N, -1, 1)
    c = c * (1 + np.clip(lip, 0, 1) * (0.45 * side))[..., None]
    ring = np.clip(m - box_blur(m, SS), 0, 1) * 2.2
    c = mix(c, col("earth0") * 0.45, np.clip(ring, 0, 0.9))
    lay = Layer(N, N)
    lay.over(np.clip(c, 0, 1), m)
    return lay.reduce()


# --- Items ----------------------------------------------------------------------------------

def _sphere_shade(x, y, cx, cy, r):
    """Normal of a sphere and its Lambert + specular light from the upper left."""
    dx = (x - cx) / r
    dy = (y - cy) / r
    d2 = dx * dx + dy * dy
    nz = np.sqrt(np.clip(1 - d2, 0, 1))
    l = np.array([-0.55, -0.6, 0.58], np.float32)
    l /= np.linalg.norm(l)
    lam = np.clip(dx * l[0] + dy * l[1] + nz * l[2], 0, 1)
    hv = l + np.array([0, 0, 1], np.float32)
    hv /= np.linalg.norm(hv)
    spec = np.clip(dx * hv[0] + dy * hv[1] + nz * hv[2], 0, 1) ** 40
    return lam, spec, nz, d2


def _outline(m, px):
    """Ring of width px (final pixels) around a supersampled coverage m."""
    grown = np.clip(box_blur(m, px * SS * 0.6) * 3.0, 0, 1)
    grown = np.maximum(grown, m)
    return grown


def bomb(rng):
    n = CELL
    N = n * SS
    x, y = grid(N, N)
    cx, cy, r = 60, 72, 40
    body = shape(n, n, lambda d, s: ellipse(d, s, cx - r, cy - r, cx + r, cy + r))
    lam, spec, nz, d2 = _sphere_shade(x / SS, y / SS, cx, cy, r)
    iron = mix(col("iron0"), col("iron2"), lam ** 1.3)
    iron = iron + (col("moon1") * 0.55) * spec[..., None]
    # Rim light: cold moonlight on the lower right edge.
    rim = smoothstep(0.75, 1.0, d2) * smoothstep(0.0, 0.6, ((x / SS - cx) + (y / SS - cy)) / r)
    iron = iron + col("moon0")[None, None] * 0.25 * rim[..., None]
    # Cast-iron pitting.
    pit = value_noise(N, N, 40, 40, rng, wrap=False)
    iron = iron * (0.9 + 0.15 * pit)[..., None]
    lay = Layer(N, N)
    # Fuse collar: a short iron cylinder on top right.
    collar_pts = [(cx + 14, cy - r - 4), (cx + 30, cy - r + 6), (cx + 24, cy - r + 16),
                  (cx + 8, cy - r + 6)]
    collar = shape(n, n, lambda d, s: polygon(d, s, collar_pts))
    outline_m = np.maximum(body, collar)
    # Fuse: a curved cord from the collar.
    fuse = shape(n, n, lambda d, s: _fuse_curve(d, s, cx + 20, cy - r - 0))
    outl = _outline(np.maximum(outline_m, fuse), 1.5)
    lay.over(col("iron0") * 0.6, outl)
    lay.over(iron, body)
    cc = mix(col("iron1"), col("iron2"), smoothstep(N * 0.1, N * 0.3, N - y) * 0.0 + 0.5)
    cc = np.broadcast_to(cc, (N, N, 3)) * np.clip(1.3 - (x / SS - (cx + 8)) / 24, 0.5, 1.4)[..., None]
    lay.over(cc, collar)
    fc = mix(col("wood1"), col("sand2"), 0.45) * (0.85 + 0.3 * value_noise(N, N, 30, 30, rng, False))[..., None]
    lay.over(fc, fuse)
    # Spark at the end of the fuse: a lantern-yellow star with a soft glow.
    sx, sy = cx + 46, cy - r - 22
    dist = np.sqrt((x / SS - sx) ** 2 + (y / SS - sy) ** 2)
    ang = np.arctan2(y / SS - sy, x / SS - sx)
    star = np.clip(1 - dist / (6 + 7 * np.abs(np.cos(ang * 4)) ** 8), 0, 1)
    glow = np.exp(-(dist / 9) ** 2)
    lay.over(col("lamp1"), glow * 0.9)
    lay.over(col("lamp3"), np.clip(star * 1.6, 0, 1))
    return lay.reduce()


def _fuse_curve(d, s, x0, y0):
    pts = []
    for i in range(24):
        t = i / 23
        pts.append((x0 + 26 * t, y0 - 6 - 16 * math.sin(t * 2.2) + 4 * t))
    d.line([(px * s, py * s) for px, py in pts], fill=255, width=int(5 * s), joint="curve")


def nuggets(rng):
    """Treasure: a heap of gold nuggets with glints."""
    n = CELL
    N = n * SS
    x, y = grid(N, N)
    lay = Layer(N, N)
    spots = [(40, 84, 22, 17), (82, 86, 24, 18), (61, 62, 22, 18), (30, 60, 14, 11),
             (94, 60, 15, 12), (62, 100, 20, 12), (62, 36, 13, 10)]
    spots.sort(key=lambda t: t[1] - t[3] * 0.2)
    allm = np.zeros((N, N), np.float32)
    parts = []
    for (cx, cy, rx, ry) in spots:
        pts = []
        k = rng.integers(7, 10)
        for i in range(k):
            a = 2 * math.pi * i / k + rng.uniform(-0.2, 0.2)
            rr = rng.uniform(0.78, 1.05)
            pts.append((cx + math.cos(a) * rx * rr, cy + math.sin(a) * ry * rr))
        m = shape(n, n, lambda d, s: polygon(d, s, pts))
        m = np.clip(box_blur(m, 6) * 1.25 - 0.12, 0, 1)  # lumpy, rounded
        parts.append((cx, cy, rx, ry, m))
        allm = np.maximum(allm, m)
    # Dark shadow under the heap on the floor.
    shadow = np.exp(-(((x / SS - 64) / 34) ** 2 + ((y / SS - 104) / 9) ** 2))
    lay.over(col("iron0"), shadow * 0.55)
    lay.over(col("gold0") * 0.35, _outline(allm, 1.5))
    for (cx, cy, rx, ry, m) in parts:
        hgt = box_blur(m, 10) + value_noise(N, N, 26, 26, rng, False) * 0.12
        sh = bump(hgt * 30, 1.6)
        lam, spec, nz, d2 = _sphere_shade(x / SS, y / SS, cx, cy, max(rx, ry) * 1.1)
        v = np.clip(0.25 + 0.55 * sh + 0.35 * lam - 0.25, 0, 1.4)
        c = mix(col("gold0"), col("gold1"), np.clip(v, 0, 1))
        c = mix(c, col("gold2"), smoothstep(0.85, 1.25, v))
        c = c + col("lamp3")[None, None] * (spec ** 0.5 * 0.7 * smoothstep(0.9, 1.2, v))[..., None]
        edge = np.clip(m - box_blur(m, 4), 0, 1)
        c = mix(c, col("gold0") * 0.6, np.clip(edge * 1.8, 0, 1))
        lay.over(np.clip(c, 0, 1), m)
    # Glints.
    for (gx, gy, sz) in [(52, 54, 9), (90, 78, 7), (34, 78, 5)]:
        dist = np.sqrt((x / SS - gx) ** 2 + (y / SS - gy) ** 2)
        ang = np.arctan2(y / SS - gy, x / SS - gx)
        star = np.clip(1 - dist / (1.5 + sz * np.abs(np.cos(ang * 2)) ** 30), 0, 1)
        lay.over(col("lamp3"), star)
    return lay.reduce()


def _flask_outline(d, s, grow=0.0):
    cx = 64
    # Round-bottomed body, a neck and a cork.
    ellipse(d, s, cx - 38 - grow, 48 - grow, cx + 38 + grow, 122 + grow)
    rrect(d, s, cx - 12 - grow, 20 - grow, cx + 12 + grow, 62, 3)
    rrect(d, s, cx - 16 - grow, 17 - grow, cx + 16 + grow, 25 + grow, 3)
    rrect(d, s, cx - 11 - grow, 4 - grow, cx + 11 + grow, 19, 4)


def flask(rng, liquid):
    """A glass flask of glowing liquid; liquid = 'red' or 'blue'."""
    n = CELL
    N, _, x, y, X, Y, lay = _canvas(n, n)
    outer = shape(n, n, lambda d, s: _flask_outline(d, s, 2.0))
    glass = shape(n, n, _flask_outline)
    cork = shape(n, n, lambda d, s: rrect(d, s, 64 - 11, 4, 64 + 11, 19, 4))
    body = shape(n, n, lambda d, s: ellipse(d, s, 64 - 34, 52, 64 + 34, 118))
    neck = shape(n, n, lambda d, s: rrect(d, s, 64 - 8, 24, 64 + 8, 58, 2))
    inner = np.maximum(body, neck)
    level = 66 + 3 * np.sin(X / 9.0)
    liq = inner * smoothstep(level - 0.8, level + 0.8, Y)
    c0, c1, c2 = col(liquid + "0"), col(liquid + "1"), col(liquid + "2")
    lay.over(col("iron0") * 0.8, outer)
    # Glass: dark cold tint with the backdrop seen through.
    lam, spec, nz, d2 = _sphere_shade(X, Y, 64, 86, 36)
    gl = mix(col("night1"), col("moon0") * 0.6, lam * 0.6)
    lay.over(gl, glass)
    # Liquid: bright core (it glows), darker towards the glass wall.
    core = np.exp(-(((X - 64) / 26) ** 2 + ((Y - 92) / 22) ** 2))
    lc = mix(c0, c1, np.clip(0.35 + 0.65 * lam, 0, 1))
    lc = mix(lc, c2, core * 0.75)
    bubbles = np.zeros((N, N), np.float32)
    for _ in range(6):
        bx, by = rng.uniform(44, 84), rng.uniform(74, 110)
        br = rng.uniform(1.5, 3.2)
        bubbles = np.maximum(bubbles, shape(n, n, lambda d, s: ellipse(d, s, bx - br, by - br, bx + br, by + br)))
    lc = mix(lc, c2 * 0.6 + 0.4, bubbles * 0.7)
    lay.over(np.clip(lc, 0, 1), liq)
    # Surface line of the liquid.
    surf = inner * np.exp(-((Y - level) / 1.2) ** 2)
    lay.over(c2, surf * 0.8)
    # Glass highlights: a long curved streak on the upper left and a small dot.
    hl = shape(n, n, lambda d, s: d.arc([40 * s, 60 * s, 88 * s, 112 * s], 150, 230, fill=255, width=int(5 * s)))
    lay.over(col("moon2"), hl * 0.85)
    dot = shape(n, n, lambda d, s: ellipse(d, s, 78, 64, 84, 70))
    lay.over(col("moon2"), dot * 0.7)
    nh = shape(n, n, lambda d, s: rrect(d, s, 57, 27, 60, 54, 1))
    lay.over(col("moon2"), nh * 0.5)
    # Cork: wood with a lighter top.
    cc = mix(col("wood1"), col("wood2"), smoothstep(19, 5, Y))
    cc = cc * (0.85 + 0.3 * value_noise(N, N, 20, 8, rng, False))[..., None]
    lay.over(cc, cork)
    return lay.reduce()


def _plus_shapes():
    n = CELL
    N = n * SS
    arm, half = 15, 44
    m = shape(n, n, lambda d, s: (rrect(d, s, 64 - arm, 64 - half, 64 + arm, 64 + half, 6),
                                  rrect(d, s, 64 - half, 64 - arm, 64 + half, 64 + arm, 6)))
    glow = box_blur(m, 9 * SS)
    glow = np.clip(glow * 1.6, 0, 1) ** 1.2
    return m, np.maximum(m, glow * 0.85)


def plus(rng, hue):
    """A glowing plus of light: 'red', 'green' or 'blue'."""
    n = CELL
    N = n * SS
    x, y = grid(N, N)
    X, Y = x / SS, y / SS
    m, total = _plus_shapes()
    c0, c1, c2 = col(hue + "0"), col(hue + "1"), col(hue + "2")
    lay = Layer(N, N)
    lay.over(c1, total)
    # Bevelled crystal body: bright centre line, light on the upper left faces.
    h = box_blur(m, 7 * SS)
    sh = bump(h * 40, 1.0)
    core = np.clip(h * 1.6 - 0.3, 0, 1)
    c = mix(c1, c2, np.clip(core * 0.55 + (sh - 1) * 0.8, 0, 1))
    c = mix(c, c2 * 0.5 + 0.5, smoothstep(0.8, 1.0, core) * 0.5)
    edge = np.clip(m - box_blur(m, 2 * SS), 0, 1)
    c = mix(c, c0, np.clip(edge * 1.6, 0, 0.9))
    lay.over(np.clip(c, 0, 1), m)
    return lay.reduce()


# --- Bottom bar -------------------------------------------------------------------------------

def charge(rng, hue):
    """A glass capsule of glowing charge in brass caps, 64 x 32 (drawn at 32 x 16).
    Returns the layer; its alpha is the full mask, `charge_empty_mask` the empty slot's."""
    w, h = 64, 32
    W, H, x, y, X, Y, lay = _canvas(w, h)
    body = shape(w, h, lambda d, s: rrect(d, s, 2, 3, w - 2, h - 3, 12))
    glass = shape(w, h, lambda d, s: rrect(d, s, 11, 6, w - 11, h - 6, 9))
    c0, c1, c2 = col(hue + "0"), col(hue + "1"), col(hue + "2")
    # Brass caps and frame.
    t = np.clip(1 - np.abs(Y - 12) / 16, 0, 1)
    brass = mix(col("gold0"), col("gold1"), t) + col("lamp3") * (np.exp(-((Y - 9) / 2.2) ** 2) * 0.35)[..., None]
    lay.over(np.clip(brass, 0, 1), body)
    ring = np.clip(body - box_blur(body, SS), 0, 1) * 2
    lay.over(col("gold0") * 0.45, np.clip(ring, 0, 1))
    # Glowing liquid inside the glass.
    core = np.exp(-(((X - 32) / 18) ** 2 + ((Y - 15) / 6) ** 2))
    lc = mix(c0, c1, np.clip(0.4 + 0.6 * (1 - np.abs(Y - 16) / 10), 0, 1))
    lc = mix(lc, c2, core * 0.85)
    lay.over(np.clip(lc, 0, 1), glass)
    hl = shape(w, h, lambda d, s: rrect(d, s, 15, 8.5, w - 15, 11, 1.2))
    lay.over(col("moon2"), hl * 0.7)
    gring = np.clip(glass - box_blur(glass, SS), 0, 1) * 2
    lay.over(c0 * 0.5, np.clip(gring, 0, 1))
    for bx in (6.5, w - 6.5):
        rv = shape(w, h, lambda d, s: ellipse(d, s, bx - 2, 14, bx + 2, 18))
        lay.over(col("gold2"), rv)
    return lay.reduce()


def charge_empty_mask():
    """The empty slot: brass frame opaque, the glass a faint ghost."""
    w, h = 64, 32
    body = shape(w, h, lambda d, s: rrect(d, s, 2, 3, w - 2, h - 3, 12))
    glass = shape(w, h, lambda d, s: rrect(d, s, 11, 6, w - 11, h - 6, 9))
    return down(body * (1 - glass * 0.82))


def spell_icon(rng, state):
    """Round stone medallion with a carved eye: state 'idle', 'hover' or 'armed'."""
    n = 64
    N, _, x, y, X, Y, lay = _canvas(n, n)
    disc = shape(n, n, lambda d, s: ellipse(d, s, 2, 2, n - 2, n - 2))
    face = shape(n, n, lambda d, s: ellipse(d, s, 8, 8, n - 8, n - 8))
    st = fbm(N, N, 4, 4, rng, wrap=False)
    rim_h = box_blur(disc, 4 * SS) + st * 0.2
    sh = bump(rim_h * 30, 1.2)
    stone = mix(col("rock1"), col("rock3"), np.clip(0.2 + 0.6 * st, 0, 1))
    stone = stone * np.clip(0.5 + 0.55 * sh, 0.25, 1.6)[..., None]
    lay.over(col("rock0") * 0.5, disc)
    lay.over(np.clip(stone, 0, 1), np.clip(disc - np.clip(disc - box_blur(disc, SS), 0, 1) * 1.6, 0, 1))
    # Sunken face, shaded the other way round (light on its lower right wall).
    sh2 = bump(-box_blur(face, 2 * SS) * 20 + st * 2, 1.0)
    fc = mix(col("rock0"), col("rock2"), st) * np.clip(0.6 + 0.5 * sh2, 0.3, 1.5)[..., None]
    glow_col = {"idle": col("moon0") * 0.75, "hover": col("moon1"), "armed": col("lamp2")}[state]
    glow_amt = {"idle": 0.18, "hover": 0.45, "armed": 0.75}[state]
    r = np.sqrt((X - 32) ** 2 + (Y - 32) ** 2)
    fc = mix(fc, glow_col, (np.exp(-(r / 16) ** 2) * glow_amt))
    lay.over(np.clip(fc, 0, 1), face)
    # The eye: almond outline, iris and pupil, carved and lit by the spell.
    eye = shape(n, n, lambda d, s: _almond(d, s, 32, 32, 19, 10))
    eye_in = shape(n, n, lambda d, s: _almond(d, s, 32, 32, 15.5, 7.2))
    iris = shape(n, n, lambda d, s: ellipse(d, s, 25.5, 25.5, 38.5, 38.5)) * eye_in
    pupil = shape(n, n, lambda d, s: ellipse(d, s, 29.5, 27.5, 34.5, 36.5))
    line_col = {"idle": col("moon0"), "hover": col("moon2"), "armed": col("lamp3")}[state]
    lay.over(np.clip(line_col * 0.9, 0, 1), np.clip(eye - eye_in, 0, 1))
    white = {"idle": col("rock2"), "hover": col("moon0") * 0.8, "armed": col("lamp1") * 0.8}[state]
    lay.over(white, eye_in)
    ic = {"idle": col("blue1") * 0.8, "hover": col("blue2"), "armed": col("lamp3")}[state]
    lay.over(mix(ic, ic * 0.5, np.clip((r - 3) / 6, 0, 1)), iris)
    lay.over(col("night0"), pupil)
    spark = shape(n, n, lambda d, s: ellipse(d, s, 27.5, 27.5, 30.5, 30.5))
    lay.over(col("moon2"), spark * 0.9)
    if state != "idle":
        # Rays from the eye.
        ang = np.arctan2(Y - 32, X - 32)
        rays = (np.abs(np.cos(ang * 6)) ** 16) * smoothstep(13, 18, r) * smoothstep(25, 19, r)
        lay.over(line_col, np.clip(rays * face * (0.5 if state == "hover" else 0.9), 0, 1))
    return lay.reduce()


def _almond(d, s, cx, cy, rx, ry):
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        px = cx + rx * math.cos(t)
        py = cy + ry * math.sin(t) * (abs(math.sin(t)) ** 0.35)
        pts.append((px * s, py * s))
    d.polygon(pts, fill=255)


# --- Moon -------------------------------------------------------------------------------------

def moon(rng, lit):
    """128 x 128: the disc with maria and craters inside a halo; `lit` is the bright moon,
    otherwise the dim one that fades away to uncover it."""
    n = 128
    N = n * SS
    x, y = grid(N, N)
    X, Y = x / SS, y / SS
    cx = cy = 64
    R = 40
    r = np.sqrt((X - cx) ** 2 + (Y - cy) ** 2)
    disc = shape(n, n, lambda d, s: ellipse(d, s, cx - R, cy - R, cx + R, cy + R))
    halo = np.exp(-np.clip(r - R, 0, None) / 10.0) * (r > R - 2)
    alpha = np.maximum(disc, np.clip(halo, 0, 1) * 0.85)
    alpha = alpha * smoothstep(63, 56, r)
    mar = fbm(N, N, 3, 5, rng, wrap=False)
    maria = smoothstep(0.5, 0.62, mar)
    craters = np.zeros((N, N), np.float32)
    for _ in range(14):
        px, py = rng.uniform(cx - 32, cx + 32, 2)
        cr = rng.uniform(2, 6)
        dd = np.sqrt((X - px) ** 2 + (Y - py) ** 2) / cr
        craters += np.where(dd < 1, -(1 - dd ** 2) * 0.6, np.exp(-((dd - 1.05) / 0.15) ** 2) * 0.3)
    lam, spec, nz, d2 = _sphere_shade(X, Y, cx, cy, R)
    limb = 0.72 + 0.28 * nz
    base = mix(col("moon2"), col("moon0") * 0.9, maria * 0.75)
    surf = base * (limb * (1 + craters * 0.35))[..., None]
    if lit:
        surf = np.clip(surf * 1.05 + 0.04, 0, 1)
        halo_c = mix(col("moon1"), col("moon0") * 0.7, smoothstep(R, 62, r))
    else:
        # Veiled by cloud and shadow: grey-blue and dim.
        surf = surf * (0.28 + 0.22 * lam)[..., None] * col("moon0") + 0.02
        surf = np.clip(surf, 0, 1)
        halo_c = np.broadcast_to(col("night1") * 1.2, (N, N, 3))
    lay = Layer(N, N)
    lay.over(halo_c, np.clip(alpha - disc, 0, 1) / np.maximum(1e-6, 1 - disc * 0.999))
    lay.over(surf, disc)
    lay.a = alpha
    return lay.reduce()


# --- Menu and intro -----------------------------------------------------------------------

def _text_mask(w, h, text, fnt, cx, cy, ss=SS):
    img = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(img)
    f = font(fnt[0], fnt[1] * ss)
    d.text((cx * ss, cy * ss), text, font=f, fill=255, anchor="mm")
    return np.asarray(img, np.float32) / 255.0


def lantern_logo(rng):
    """The author's mark, 128 x 256: a miner's lantern with the name on its base."""
    w, h = 128, 256
    W, H, x, y, X, Y, lay = _canvas(w, h)
    cx = 64
    ring_m = shape(w, h, lambda d, s: d.ellipse([(cx - 20) * s, 8 * s, (cx + 20) * s, 48 * s],
                                                outline=255, width=int(6 * s)))
    ring_m = ring_m * (Y < 34)
    cap = shape(w, h, lambda d, s: polygon(d, s, [(cx - 18, 34), (cx + 18, 34), (cx + 40, 64),
                                                  (cx - 40, 64)]))
    cap2 = shape(w, h, lambda d, s: rrect(d, s, cx - 44, 60, cx + 44, 72, 4))
    glass = shape(w, h, lambda d, s: polygon(d, s, [(cx - 34, 72), (cx + 34, 72), (cx + 38, 160),
                                                    (cx - 38, 160)]))
    bars = np.zeros((H, W), np.float32)
    for bx in (-36, 0, 36):
        bars = np.maximum(bars, shape(w, h, lambda d, s: polygon(
            d, s, [(cx + bx * 0.95 - 3.5, 72), (cx + bx * 0.95 + 3.5, 72),
                   (cx + bx * 1.05 + 3.5, 160), (cx + bx * 1.05 - 3.5, 160)])))
    # The base carries the name: the lower quarter of the picture stays clear, for the
    # line that the intro writes under the lantern.
    base = shape(w, h, lambda d, s: rrect(d, s, cx - 50, 156, cx + 50, 182, 6))
    foot = shape(w, h, lambda d, s: rrect(d, s, cx - 40, 180, cx + 40, 190, 4))
    allm = np.maximum.reduce([ring_m, cap, cap2, glass, base, foot])
    # Glow of the flame through the glass and around the lantern.
    fr = np.sqrt(((X - cx) / 1.0) ** 2 + ((Y - 118) / 1.3) ** 2)
    glow = np.exp(-(fr / 34) ** 2) * smoothstep(64, 40, np.abs(X - cx)) * smoothstep(190, 160, Y)
    out = _outline(allm, 2)
    alpha = np.maximum(out, np.clip(glow * 0.9, 0, 1) * (Y < 192))
    lay.over(col("lamp0") * 0.8, np.clip(glow * 0.9, 0, 1) * (Y < 192))
    lay.over(col("iron0"), out)
    # Iron parts: dark metal lit from the upper left.
    metal_t = np.clip(0.5 - (X - cx) / 110 - (Y - 60) / 400, 0, 1)
    metal = mix(col("iron1"), col("iron2") * 1.4, metal_t)
    lay.over(np.clip(metal, 0, 1), np.maximum.reduce([ring_m, cap, cap2, base, foot]))
    # Glass with the flame inside.
    gl = mix(col("lamp1"), col("lamp0"), np.clip(np.abs(X - cx) / 40, 0, 1))
    gl = mix(gl, col("lamp3"), np.exp(-(fr / 22) ** 2))
    lay.over(gl, glass)
    flame = shape(w, h, lambda d, s: polygon(d, s, [(cx, 92), (cx + 9, 118), (cx + 7, 132),
                                                    (cx, 137), (cx - 7, 132), (cx - 9, 118)]))
    lay.over(np.ones(3, np.float32), box_blur(flame, 2 * SS))
    lay.over(metal * 0.9, bars)
    # The name cast into the base, lit by the flame above it.
    txt = _text_mask(w, h, "qorvin", ("DejaVuSerif-Bold.ttf", 17), cx, 168)
    sh = np.roll(np.roll(txt, SS, 0), SS, 1)
    lay.over(col("iron0") * 0.5, sh * 0.9)
    lay.over(col("lamp2"), txt)
    lay.a = np.maximum(lay.a * 0 + alpha, allm)
    return lay.reduce()


def title(rng, name="Тихая шахта"):
    """512 x 128: the game's name in gold letters on a dark outline, a moonlit rim."""
    w, h = 512, 128
    W, H, x, y, X, Y, lay = _canvas(w, h)
    txt = _text_mask(w, h, name, ("DejaVuSerif-Bold.ttf", 60), 254, 60)
    outline = np.clip(box_blur(txt, 2 * SS) * 4, 0, 1)
    outline = np.maximum(outline, txt)
    shadow = np.clip(box_blur(np.roll(np.roll(outline, 4 * SS, 0), 4 * SS, 1), 3 * SS) * 1.3, 0, 1)
    lay.over(col("night0"), shadow * 0.75)
    lay.over(col("wood0") * 0.5, outline)
    # Gold with a bevel: height from the blurred letter, lit from the upper left.
    hgt = box_blur(txt, 2 * SS)
    sh = bump(hgt * 60, 1.0)
    tex = fbm(H, W, 6, 4, rng, wrap=False)
    grad = smoothstep(20, 100, Y)
    gold = mix(col("lamp3"), col("lamp0"), grad)
    gold = gold * np.clip(0.55 + 0.5 * sh + 0.15 * (tex - 0.5), 0.3, 1.5)[..., None]
    lay.over(np.clip(gold, 0, 1), txt)
    # A cold moonlit edge on the top of the letters.
    top = np.clip(txt - np.roll(txt, 2 * SS, 0), 0, 1)
    lay.over(col("moon2"), top * 0.45)
    return lay.reduce()


def button(rng, hover):
    """256 x 64 stone slab, stretched by the menu; hover is lit by a lantern glow."""
    w, h = 256, 64
    W, H, x, y, X, Y, lay = _canvas(w, h)
    slab = shape(w, h, lambda d, s: rrect(d, s, 2, 2, w - 2, h - 2, 12))
    st = fbm(H, W, 3, 6, rng, wrap=False, aspect=4)
    speck = value_noise(H, W, 40, 160, rng, wrap=False)
    hgt = box_blur(slab, 6 * SS) * 3 + st * 0.6 + speck * 0.08
    sh = bump(hgt, 8.0)
    stone = mix(col("rock1"), col("rock2") * 1.15, smoothstep(0.25, 0.8, st))
    stone = stone * np.clip(0.55 + 0.5 * sh, 0.3, 1.6)[..., None]
    stone = stone * (1.08 - 0.2 * (Y / h))[..., None]
    fine = value_noise(H, W, 64, 256, rng, wrap=False)
    stone = stone * (0.86 + 0.28 * fine)[..., None]
    chips = smoothstep(0.03, 0.0, cells_noise(h, w, 26, rng, wrap=False))
    chips = np.kron(chips, np.ones((SS, SS), np.float32))
    stone = mix(stone, col("rock3"), chips * 0.35)
    if hover:
        g = np.exp(-(((X - 128) / 150) ** 2 + ((Y - 32) / 36) ** 2))
        stone = mix(stone, col("lamp1") * 0.55, g * 0.45) * 1.1
    lay.over(np.clip(stone, 0, 1), slab)
    lip = np.clip(slab - box_blur(slab, 3 * SS), 0, 1) * 2.5
    side = np.clip((W * 0.25 - x) / W * 2 + (H * 0.5 - y) / H, -1, 1)
    lay.over(np.where(side[..., None] > 0, col("rock3") * 1.3, col("rock0")), np.clip(lip * np.abs(side), 0, 0.8))
    edge = np.clip(slab - box_blur(slab, SS), 0, 1) * 2
    rim = col("lamp2") if hover else col("rock0")
    lay.over(rim * (1.0 if hover else 0.6), np.clip(edge, 0, 1))
    # Thin engraved border line inset from the edge.
    inset = shape(w, h, lambda d, s: d.rounded_rectangle([8 * s, 8 * s, (w - 8) * s, (h - 8) * s],
                                                         radius=7 * s, outline=255, width=int(1.5 * s)))
    lay.over(col("lamp2") * 0.9 if hover else col("rock0") * 0.8, inset * 0.8)
    lo = np.roll(np.roll(inset, SS, 0), SS, 1) * (1 - inset)
    lay.over(col("rock3") * (1.5 if hover else 1.0), np.clip(lo * 0.6, 0, 1))
    return lay.reduce()


def pointer(rng, pressed):
    """32 x 32 pointer; the hot spot is the top-left corner. Both share one silhouette."""
    n = 32
    N, _, x, y, X, Y, lay = _canvas(n, n)
    pts = [(1.2, 1.2), (1.2, 24), (7.5, 18.5), (12, 28.5), (16.5, 26.5), (12.2, 17), (20.5, 16.5)]
    m = shape(n, n, lambda d, s: polygon(d, s, pts))
    out = shape(n, n, lambda d, s: (polygon(d, s, pts), d.line(
        [(px * s, py * s) for px, py in pts + [pts[0]]], fill=255, width=int(2.4 * s),
        joint="curve")))
    out = np.maximum(out, m)
    lay.over(col("iron0") * 0.6, out)
    t = np.clip((X + Y) / 36, 0, 1)
    if pressed:
        c = mix(col("lamp3"), col("lamp0"), t)
    else:
        c = mix(col("moon2"), col("moon0") * 0.75, t)
    inner = box_blur(m, 2 * SS)
    c = c * np.clip(0.75 + 0.45 * inner, 0, 1.2)[..., None]
    lay.over(np.clip(c, 0, 1), m)
    return lay.reduce()


def bar_tile(rng):
    """128 x 64, tiled across the bottom: a timber beam with an iron strap, seamless."""
    w, h = 128, 64
    x, y = np.meshgrid(np.arange(w) + 0.5, np.arange(h) + 0.5)
    grain = fbm(h, w, 2, 5, rng, wrap=True, aspect=0.5)
    fib = value_noise(h, w, 32, 4, rng, wrap=True)
    rings = 0.5 + 0.5 * np.sin(y * 0.9 + grain * 14 + fib * 4)
    wood = mix(col("wood0"), col("wood2"), np.clip(rings * 0.45 + grain * 0.55, 0, 1))
    wood = wood * (0.9 + 0.2 * fib)[..., None]
    # Beam bevel: light on top, dark underside; moonlight along the top edge.
    v = y / h
    wood = wood * (1.0 + 0.35 * smoothstep(0.12, 0.0, v) - 0.35 * smoothstep(0.85, 1.0, v))[..., None]
    c = wood.copy()
    top_line = np.exp(-((y - 1.5) / 1.2) ** 2)
    c = mix(c, col("moon1") * 0.7, top_line * 0.6)
    # Iron strap with two rivets at the tile seam, so repeats look like joints.
    strap = (np.abs(x - 0.5) < 7) | (np.abs(x - w + 0.5) < 7)
    sc = mix(col("iron1"), col("iron2"), np.clip(1 - v * 1.4, 0, 1))
    c = np.where(strap[..., None], sc, c)
    for ry in (14, 50):
        for rx in (0.0, float(w)):
            d = np.sqrt((x - rx) ** 2 + (y - ry) ** 2)
            lam = np.clip(1 - d / 3.5, 0, 1)
            c = mix(c, mix(col("iron2") * 1.6, col("iron0"), np.clip((x - rx + y - ry) / 5 + 0.5, 0, 1)), lam > 0)
    return np.clip(c, 0, 1)


# --- Backdrop and sky ---------------------------------------------------------------------

def _ridge(w, rng, base, amp, cells, octaves=5):
    """A skyline: y of the ridge for every column (1-D fbm)."""
    n = fbm(1, w, cells, octaves, rng, wrap=False)[0]
    return base - amp * (n - 0.5) * 2


def backdrop(rng):
    """1024 x 768 night scene: a mine in the hills under a moonlit sky, fog in the valley.
    The game shows the middle two thirds across and the middle five sixths down."""
    w, h = 1024, 768
    ss = 2
    W, H = w * ss, h * ss
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    X, Y = (xx + 0.5) / ss, (yy + 0.5) / ss
    img = Layer(H, W)
    # Sky.
    t = smoothstep(0, 470, Y)
    sky = mix(col("night0"), col("night2"), t ** 1.4)
    glow = np.exp(-(((X - 512) / 260) ** 2 + ((Y - 330) / 200) ** 2))
    sky = mix(sky, col("moon0") * 0.55, glow * 0.35)
    clouds = fbm(H, W, 4, 6, rng, wrap=False, aspect=0.45)
    sky = mix(sky, col("night2") * 1.3, smoothstep(0.55, 0.8, clouds) * 0.35 * (1 - t * 0.5))
    img.over(sky, np.ones((H, W), np.float32))
    # Stars.
    star = np.zeros((H, W), np.float32)
    for _ in range(260):
        sx, sy = rng.uniform(0, w), rng.uniform(0, 400) ** 1.0
        b = rng.uniform(0.25, 1.0) * (1 - sy / 430)
        r = 0.6 + 1.1 * b
        x0, y0 = int(sx * ss), int(sy * ss)
        rr = int(r * ss * 2) + 2
        ys, xs = slice(max(0, y0 - rr), y0 + rr), slice(max(0, x0 - rr), x0 + rr)
        d = np.sqrt((X[ys, xs] - sx) ** 2 + (Y[ys, xs] - sy) ** 2)
        star[ys, xs] = np.maximum(star[ys, xs], np.clip(1.2 - d / r, 0, 1) * b)
    img.over(col("moon2"), star * (1 - glow * 0.6))
    # Far mountains, lit on their upper edges.
    ridge = _ridge(W, rng, 392, 110, 4)[None, :] / 1
    far = smoothstep(-1, 1, Y - ridge)
    fc = mix(col("night2") * 1.25, col("night1"), smoothstep(0, 80, Y - ridge))
    fc = mix(fc, col("moon0") * 0.65, np.exp(-((Y - ridge) / 3) ** 2) * 0.8)
    img.over(fc, far)
    # Fog in the valley: the pale band the intro line sits on.
    fogn = fbm(H, W, 2, 5, rng, wrap=False, aspect=3)
    fog = np.exp(-((Y - 468) / 30) ** 2) * (0.7 + 0.5 * fogn)
    img.over(col("moon0") * 0.82, np.clip(fog, 0, 0.85))
    # Near hills left and right, darker, leaving the valley in the middle.
    hill = _ridge(W, rng, 0, 26, 5)
    hx = np.arange(W, dtype=np.float32) / ss
    side = 560 - 150 * np.exp(-((hx - 820) / 190) ** 2) - 120 * np.exp(-((hx - 150) / 170) ** 2)
    near = (side + hill)[None, :]
    rock = fbm(H, W, 8, 5, rng, wrap=False)
    nc = mix(col("rock1") * 0.9, col("night1") * 0.8, smoothstep(0, 140, Y - near))
    nc = nc * (0.8 + 0.4 * rock)[..., None]
    nc = mix(nc, col("moon0") * 0.5, np.exp(-((Y - near) / 2.5) ** 2) * 0.9)
    img.over(nc, smoothstep(-1, 1, Y - near))
    # Headframe of the shaft on the right hill: timber legs, braces and the wheel.
    hf = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(hf)
    s = ss
    top = 300
    base_y = float(near[0, int(780 * ss)]) + 10
    legs = [((742, top), (700, base_y)), ((778, top), (820, base_y)), ((760, top - 10), (860, base_y))]
    for (a, b) in legs:
        d.line([(a[0] * s, a[1] * s), (b[0] * s, b[1] * s)], fill=255, width=7 * s)
    for k in range(4):
        yk = top + 30 + k * (base_y - top - 30) / 4
        f = (yk - top) / (base_y - top)
        xl = 742 + (700 - 742) * f
        xr = 778 + (820 - 778) * f
        d.line([(xl * s, yk * s), (xr * s, yk * s)], fill=255, width=4 * s)
        yk2 = top + 30 + (k + 1) * (base_y - top - 30) / 4
        f2 = (yk2 - top) / (base_y - top)
        d.line([(xl * s, yk * s), ((778 + (820 - 778) * f2) * s, yk2 * s)], fill=255, width=3 * s)
    d.ellipse([(760 - 26) * s, (top - 36) * s, (760 + 26) * s, (top + 16) * s], outline=255, width=5 * s)
    for k in range(6):
        a = k * math.pi / 3
        d.line([(760 * s, (top - 10) * s), ((760 + 24 * math.cos(a)) * s, (top - 10 + 24 * math.sin(a)) * s)],
               fill=255, width=2 * s)
    d.rectangle([732 * s, (top - 2) * s, 790 * s, (top + 8) * s], fill=255)
    # Shed at the foot of the headframe with a lit window.
    shed_y = float(near[0, int(660 * ss)]) + 8
    d.polygon([(630 * s, (shed_y + 6) * s), (630 * s, (shed_y - 30) * s), (660 * s, (shed_y - 50) * s),
               (692 * s, (shed_y - 30) * s), (692 * s, (shed_y + 6) * s)], fill=255)
    hfm = np.asarray(hf, np.float32) / 255.0
    img.over(col("wood0") * 0.55, hfm)
    rim = np.clip(hfm - np.roll(np.roll(hfm, 2, 0), 2, 1), 0, 1)
    img.over(col("moon0") * 0.7, rim * 0.7)
    win = shape(w, h, lambda dd, sc: dd.rectangle([654 * sc, (shed_y - 22) * sc, 666 * sc, (shed_y - 10) * sc], fill=255), ss)
    img.over(col("lamp2"), win)
    wg = np.exp(-(((X - 660) / 30) ** 2 + ((Y - shed_y + 16) / 24) ** 2))
    img.over(col("lamp1"), wg * 0.25)
    # Mine portal on the left: a dark mouth framed by timber, a lantern hanging in it.
    px, py = 300, 575
    mouth = shape(w, h, lambda dd, sc: dd.ellipse([(px - 60) * sc, (py - 70) * sc, (px + 60) * sc, (py + 90) * sc], fill=255), ss)
    mouth = mouth * (Y < py + 40)
    outcrop = []
    for k in range(40):
        a_ = math.pi + math.pi * k / 39
        rr = rng.uniform(0.85, 1.1)
        outcrop.append((px + math.cos(a_) * 150 * rr, py + 60 + math.sin(a_) * 150 * rr))
    rockface = shape(w, h, lambda dd, sc: polygon(dd, sc, outcrop), ss)
    rh = fbm(H, W, 10, 5, rng, wrap=False)
    rsh = bump(rh * 14 + box_blur(rockface, 20) * 3, 6.0)
    rf = mix(col("rock0"), col("rock2") * 0.8, rh) * np.clip(0.45 + 0.5 * rsh, 0.2, 1.4)[..., None]
    img.over(rf, rockface)
    lg = np.exp(-(((X - px) / 90) ** 2 + ((Y - py + 10) / 70) ** 2))
    img.over(col("lamp0"), lg * 0.22 * rockface)
    img.over(col("night0") * 0.35, mouth)
    mg = np.exp(-(((X - px) / 26) ** 2 + ((Y - py + 24) / 24) ** 2))
    img.over(col("lamp0"), mg * 0.8 * mouth)
    frame = shape(w, h, lambda dd, sc: (dd.rectangle([(px - 62) * sc, (py - 64) * sc, (px - 48) * sc, (py + 40) * sc], fill=255),
                                       dd.rectangle([(px + 48) * sc, (py - 64) * sc, (px + 62) * sc, (py + 40) * sc], fill=255),
                                       dd.rectangle([(px - 74) * sc, (py - 78) * sc, (px + 74) * sc, (py - 60) * sc], fill=255)), ss)
    grain = fbm(H, W, 4, 4, rng, wrap=False, aspect=0.3)
    wood = mix(col("wood0"), col("wood1"), grain) * (0.8 + 0.6 * np.clip(lg, 0, 1))[..., None]
    img.over(wood, frame)
    fedge = np.clip(frame - np.roll(np.roll(frame, 3, 0), 3, 1), 0, 1)
    img.over(col("moon0") * 0.5, fedge * 0.6)
    lamp = shape(w, h, lambda dd, sc: dd.ellipse([(px - 5) * sc, (py - 34) * sc, (px + 5) * sc, (py - 20) * sc], fill=255), ss)
    img.over(col("lamp3"), lamp)
    img.over(col("iron1"), shape(w, h, lambda dd, sc: dd.line([(px * sc, (py - 60) * sc), (px * sc, (py - 34) * sc)], fill=255, width=2 * sc), ss))
    # Foreground ground, rails leading out of the portal, scattered rocks.
    ground_y = 640 + 12 * (fbm(1, W, 6, 4, rng, wrap=False)[0] - 0.5)
    gm = smoothstep(-1, 1, Y - ground_y[None, :] + 40 * np.exp(-((X - 512) / 300) ** 2))
    gc = mix(col("rock1"), col("rock0"), smoothstep(600, 768, Y)) * (0.75 + 0.5 * rock)[..., None]
    img.over(gc, gm)
    rails = Image.new("L", (W, H), 0)
    d = ImageDraw.Draw(rails)
    for off in (-26, 26):
        d.line([((px + off * 0.6) * s, (py + 40) * s), ((px + off * 3.2 + 80) * s, 768 * s)], fill=255, width=3 * s)
    for k in range(9):
        f = k / 8
        yk = py + 46 + f * (768 - py - 46)
        xc = px + 80 * f
        half = 24 + 80 * f
        d.line([((xc - half) * s, yk * s), ((xc + half) * s, yk * s)], fill=180, width=int((2 + 6 * f) * s))
    rm = np.asarray(rails, np.float32) / 255.0
    img.over(col("wood0") * 0.9, rm * (rm < 0.9))
    img.over(col("iron2") * 1.2 + col("moon0") * 0.2, (rm > 0.9).astype(np.float32))
    for _ in range(28):
        rx, ry = rng.uniform(60, 980), rng.uniform(640, 760)
        r = rng.uniform(6, 22) * (0.6 + (ry - 640) / 200)
        rm2 = shape(w, h, lambda dd, sc: dd.ellipse([(rx - r) * sc, (ry - r * 0.6) * sc, (rx + r) * sc, (ry + r * 0.6) * sc], fill=255), ss)
        lam, spec, nz, d2 = _sphere_shade(X, Y, rx, ry, r)
        rc = mix(col("rock0") * 0.8, col("rock2") * 0.8 + col("moon0") * 0.08, lam ** 1.5)
        img.over(rc, rm2)
    out = img.reduce(ss)
    # Vignette keeps the eye in the middle.
    vy, vx = np.mgrid[0:h, 0:w].astype(np.float32)
    v = ((vx - 512) / 620) ** 2 + ((vy - 400) / 500) ** 2
    return np.clip(out.rgb * (1 - 0.45 * smoothstep(0.4, 1.2, v))[..., None], 0, 1)


def sky_mask(rng):
    """512 x 512, 2 columns x 4 rows of 256 x 128 frames: eight soft night clouds."""
    w, h = 512, 512
    out = np.zeros((h, w), np.float32)
    fw, fh = 256, 128
    for k in range(8):
        cx0, cy0 = (k % 2) * fw, (k // 2) * fh
        yy, xx = np.mgrid[0:fh, 0:fw].astype(np.float32)
        X, Y = xx + 0.5, yy + 0.5
        blob = np.zeros((fh, fw), np.float32)
        for _ in range(rng.integers(6, 10)):
            bx = rng.uniform(56, 200)
            by = rng.uniform(54, 76)
            rx = rng.uniform(30, 64)
            ry = rng.uniform(12, 24)
            blob += np.exp(-(((X - bx) / rx) ** 2 + ((Y - by) / ry) ** 2))
        n = fbm(fh, fw, 3, 6, rng, wrap=False, aspect=2.5)
        n2 = fbm(fh, fw, 6, 4, rng, wrap=False, aspect=3)
        c = smoothstep(0.1, 1.8, blob * (0.3 + 1.2 * n)) * (0.55 + 0.6 * n2)
        c = c * (1 - 0.35 * smoothstep(50, 100, Y))  # thinner underside
        # Keep a margin free so filtering never reaches the next frame.
        edge = smoothstep(2, 14, np.minimum(np.minimum(X, fw - X), np.minimum(Y, fh - Y)))
        out[cy0:cy0 + fh, cx0:cx0 + fw] = c * edge
    return out


# --- Bursts and digits (white pictures tinted by the game; the masks carry the shapes) -----

def burst_sheet(rng):
    """256 x 256, 4 x 4 frames of 64 x 64 in reading order. The first frame is a compact
    star (the rocket in flight); the others are a puff that swells, breaks up and fades.
    Returns (grey picture, mask)."""
    n = 64
    pic = np.zeros((256, 256), np.float32)
    mask = np.zeros((256, 256), np.float32)
    yy, xx = np.mgrid[0:n, 0:n].astype(np.float32)
    X, Y = xx + 0.5 - 32, yy + 0.5 - 32
    r = np.sqrt(X * X + Y * Y)
    ang = np.arctan2(Y, X)
    puff = fbm(n, n, 3, 4, rng, wrap=False)
    wisps = fbm(n, n, 5, 3, rng, wrap=False)
    sparks = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.6, 1.0)) for _ in range(14)]
    for k in range(16):
        m = np.zeros((n, n), np.float32)
        if k == 0:
            star = np.clip(1 - r / (4 + 10 * np.abs(np.cos(ang * 2)) ** 12), 0, 1)
            m = np.maximum(np.exp(-(r / 7) ** 2), star)
            p = np.clip(1.2 - r / 14, 0.7, 1)
        else:
            t = (k - 1) / 14.0
            rad = 6 + 22 * (1 - (1 - t) ** 2)
            body = np.exp(-(r / rad) ** 4 * 1.5)
            breakup = smoothstep(0.25 + 0.5 * t, 0.6 + 0.4 * t, puff + (wisps - 0.5) * 0.6 + (1 - r / 30) * 0.3)
            # The puff stays dense for most of its swell so that it reads over the light
            # floor of an opened cell, then thins out quickly at the end.
            m = body * (breakup * t + (1 - t)) * np.clip(1.25 * (1 - t) ** 0.6, 0, 1)
            for a, sp in sparks:
                sx, sy = math.cos(a) * rad * 1.1 * sp, math.sin(a) * rad * 1.1 * sp
                d = np.sqrt((X - sx) ** 2 + (Y - sy) ** 2)
                m = np.maximum(m, np.clip(1 - d / (2.2 * (1 - t) + 0.4), 0, 1) * (1 - t))
            p = np.clip(1.05 - 0.5 * r / max(rad, 1) + 0.15 * puff, 0.5, 1)
        # 1 px free margin in every frame.
        m = m * smoothstep(1, 3, np.minimum(np.minimum(xx + 0.5, n - xx - 0.5),
                                            np.minimum(yy + 0.5, n - yy - 0.5)))
        fx, fy = (k % 4) * n, (k // 4) * n
        mask[fy:fy + n, fx:fx + n] = np.clip(m, 0, 1)
        pic[fy:fy + n, fx:fx + n] = p
    return pic, mask


def digit_mask():
    """512 x 64, eight 64 x 64 frames: the digits 1 to 8 in reading order."""
    out = np.zeros((64, 512), np.float32)
    for k in range(8):
        m = _text_mask(64, 64, str(k + 1), ("DejaVuSans-Bold.ttf", 54), 32, 33)
        m = np.clip(box_blur(m, 1) * 1.0, 0, 1)
        out[:, k * 64:(k + 1) * 64] = down(m)
    return out
