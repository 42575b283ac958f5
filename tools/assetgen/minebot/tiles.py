# SPDX-License-Identifier: GPL-3.0-or-later
"""The tile set of the field: 64 x 64 pictures (the blast sheet is 4 x 4 frames of 64 x 64)."""
import math

import numpy as np

from paint import (PAL, SS, blur, disc, down, layer, light, mask, noise, over, rounded, shade,
                   stripes)

T = 64
S = T * SS  # working size
PLATE_INSET = 4  # clear margin around a closed cell's plate, in final pixels


def steel_plate(seed, base, bright=1.0, rim=None, inset=PLATE_INSET):
    """A raised diamond-plate steel tile with four rivets, `inset` pixels clear of the
    cell's edge on every side. The field draws the hover highlight first and the closed
    cell over it, so the highlight shows in that clear margin."""
    S = (T - 2 * inset) * SS
    a = layer(S, S)
    m = rounded(S, S, (4, 4, S - 5, S - 5), 14)
    # Diamond plate: short raised bars at alternating diagonals.
    def bumps(d):
        step = 32
        for j in range(-1, S // step + 2):
            for i in range(-1, S // step + 2):
                cx = i * step + (step // 2 if j % 2 else 0)
                cy = j * step
                dx, dy = (9, -9) if (i + j) % 2 else (9, 9)
                d.line((cx - dx, cy - dy, cx + dx, cy + dy), fill=255, width=7)
    b = mask(S, S, bumps)
    height = blur(m, 10) * 1.0 + blur(b, 3) * 0.35
    col = np.broadcast_to(base, (S, S, 3)).copy()
    grain = noise(S, S, 64, seed, 5)
    brushed = blur(np.random.default_rng(seed + 1).uniform(-1, 1, (S, S)).astype(np.float32), 1)
    col *= (1 + 0.06 * grain + 0.05 * brushed)[..., None]
    col *= bright
    over(a, col, m)
    light(a, np.clip(shade(height, 9.0), -0.6, 0.6), m)
    # Rivets.
    for cx, cy in ((26, 26), (S - 27, 26), (26, S - 27), (S - 27, S - 27)):
        r = disc(S, S, cx, cy, 9)
        over(a, PAL["steel3"] * bright, r)
        light(a, np.clip(shade(blur(r, 3), 14.0), -0.7, 0.7), r)
    # Outline and an inner rim line.
    edge = np.clip(m - rounded(S, S, (10, 10, S - 11, S - 11), 10), 0, 1)
    light(a, -0.25 * np.ones((S, S), np.float32), edge * 0.6)
    outline = np.clip(rounded(S, S, (0, 0, S - 1, S - 1), 16) - m, 0, 1)
    over(a, PAL["steel0"], outline)
    if rim is not None:
        ring = np.clip(rounded(S, S, (6, 6, S - 7, S - 7), 12) -
                       rounded(S, S, (13, 13, S - 14, S - 14), 8), 0, 1)
        over(a, rim, ring * 0.85)
    plate = np.zeros((T, T, 4), np.float32)
    plate[inset:T - inset, inset:T - inset] = down(a)
    if inset == 0:
        return plate
    # The plate stands a little off the floor: a soft shadow to the lower right.
    out = layer(T, T)
    over(out, PAL["black"], np.roll(blur(plate[..., 3], 1), (2, 2), axis=(0, 1)) * 0.45)
    return over(out, plate[..., :3], plate[..., 3])


def concrete_floor(seed):
    """Opened ground: sunken concrete with grain, seams at the cell edges."""
    a = layer(S, S)
    n = noise(S, S, 48, seed, 5)
    speck = np.random.default_rng(seed).uniform(0, 1, (S, S)).astype(np.float32)
    col = np.broadcast_to(PAL["conc2"], (S, S, 3)).copy()
    col *= (1 + 0.10 * n)[..., None]
    col *= (1 - 0.18 * (speck > 0.985))[..., None]
    col *= (1 + 0.10 * (blur((speck < 0.006).astype(np.float32), 2) > 0.05))[..., None]
    over(a, col, np.ones((S, S), np.float32))
    # Sunken: the upper and left edges in shadow, the lower and right ones catch light.
    y, x = np.mgrid[0:S, 0:S].astype(np.float32)
    top = np.clip(1 - y / 26, 0, 1) ** 1.6
    left = np.clip(1 - x / 26, 0, 1) ** 1.6
    bottom = np.clip(1 - (S - 1 - y) / 14, 0, 1) ** 1.6
    right = np.clip(1 - (S - 1 - x) / 14, 0, 1) ** 1.6
    light(a, -0.45 * np.maximum(top, left) + 0.22 * np.maximum(bottom, right))
    seam = ((x < 4) | (y < 4)).astype(np.float32)
    light(a, -0.5 * seam)
    return a


def floor_tile(seed):
    return down(concrete_floor(seed))


def drop_shadow(shape_mask, dx, dy, r, strength):
    sh = np.roll(np.roll(blur(shape_mask, r), dy, axis=0), dx, axis=1)
    return sh * strength


def mine_tile(seed):
    a = concrete_floor(seed)
    c = S // 2
    body = disc(S, S, c, c, 78)
    over(a, PAL["black"], drop_shadow(body, 10, 12, 10, 0.55))
    over(a, PAL["steel0"], disc(S, S, c, c, 84))
    over(a, PAL["olive"], body)
    light(a, np.clip(shade(blur(body, 14), 10.0), -0.6, 0.6), body)
    # Hazard ring.
    ring = np.clip(disc(S, S, c, c, 62) - disc(S, S, c, c, 46), 0, 1)
    y, x = np.mgrid[0:S, 0:S].astype(np.float32)
    ang = (np.arctan2(y - c, x - c) / (2 * math.pi) * 12) % 1
    yb = np.clip((np.abs(ang - 0.5) - 0.25) * 12 + 0.5, 0, 1)
    over(a, PAL["black"], ring)
    over(a, PAL["yellow"], ring * yb)
    # Pressure plate and its bolts.
    plate = disc(S, S, c, c, 36)
    over(a, PAL["steel2"], plate)
    light(a, np.clip(shade(blur(plate, 6), 12.0), -0.6, 0.6), plate)
    for k in range(6):
        t = k / 6 * 2 * math.pi
        bolt = disc(S, S, c + 70 * math.cos(t), c + 70 * math.sin(t), 5)
        over(a, PAL["steel3"], bolt)
    led = disc(S, S, c, c, 10)
    over(a, PAL["red"], blur(led, 8) * 0.8)
    over(a, np.array([1.0, 0.5, 0.4], np.float32), led)
    return down(a)


def crater_tile(seed):
    a = concrete_floor(seed)
    c = S // 2
    y, x = np.mgrid[0:S, 0:S].astype(np.float32)
    d = np.hypot(x - c, y - c)
    n = noise(S, S, 32, seed + 5, 4)
    ang = np.arctan2(y - c, x - c)
    jag = 1 + 0.18 * np.sin(ang * 7 + 1.3) + 0.12 * n
    scorch = np.clip(1 - d / (120 * jag), 0, 1) ** 0.8
    over(a, PAL["black"], scorch * 0.75)
    pit_r = 64 * (1 + 0.12 * n)
    pit = np.clip((pit_r - d) / 6, 0, 1)
    over(a, np.array([0.09, 0.08, 0.07], np.float32), pit)
    # Inner wall: the far (lower right) side is lit, the near one in shadow.
    wall = np.clip(1 - np.abs(d - pit_r * 0.8) / 16, 0, 1) * pit
    facing = ((x - c) + (y - c)) / np.maximum(d, 1) / math.sqrt(2)
    light(a, 0.35 * facing * wall)
    rim = np.clip(1 - np.abs(d - pit_r - 8) / 10, 0, 1)
    light(a, -0.3 * facing * rim + 0.15 * rim)
    # Debris.
    rng = np.random.default_rng(seed + 9)
    for _ in range(14):
        t = rng.uniform(0, 2 * math.pi)
        rr = rng.uniform(70, 115)
        px, py = c + rr * math.cos(t), c + rr * math.sin(t)
        s = rng.uniform(3, 7)
        over(a, PAL["steel0"], disc(S, S, px, py, s))
    return down(a)


def hover_tile():
    """The cell under the mouse: a glowing hazard-yellow frame with bright corner brackets.
    The closed plate is drawn over it, so what shows is the frame in the plate's margin."""
    a = layer(S, S)
    m = PLATE_INSET * SS
    frame = np.clip(rounded(S, S, (0, 0, S - 1, S - 1), 18) -
                    rounded(S, S, (m + 6, m + 6, S - 7 - m, S - 7 - m), 12), 0, 1)
    over(a, PAL["yellow"], blur(rounded(S, S, (2, 2, S - 3, S - 3), 18), 4) * 0.30)
    over(a, PAL["yellow"], frame * 0.85)
    def brackets(d):
        L, w = 80, 4 * SS
        for (x0, y0, sx, sy) in ((0, 0, 1, 1), (S - 1, 0, -1, 1), (0, S - 1, 1, -1),
                                 (S - 1, S - 1, -1, -1)):
            d.rectangle(sorted((x0, x0 + sx * L))[:1] + sorted((y0, y0 + sy * w))[:1] +
                        sorted((x0, x0 + sx * L))[1:] + sorted((y0, y0 + sy * w))[1:], fill=255)
            d.rectangle(sorted((x0, x0 + sx * w))[:1] + sorted((y0, y0 + sy * L))[:1] +
                        sorted((x0, x0 + sx * w))[1:] + sorted((y0, y0 + sy * L))[1:], fill=255)
    b = mask(S, S, brackets) * rounded(S, S, (0, 0, S - 1, S - 1), 18)
    over(a, PAL["yellow2"], b)
    light(a, 0.35 * b * (np.mgrid[0:S, 0:S][0] < S / 2))
    # A thin dark line on the outer edge keeps the frame apart from a yellow neighbour.
    rim = np.clip(rounded(S, S, (0, 0, S - 1, S - 1), 18) -
                  rounded(S, S, (3, 3, S - 4, S - 4), 16), 0, 1)
    over(a, PAL["black"], rim * 0.7)
    return down(a)


def wall_tile(seed):
    """A concrete barrier block ringed with hazard stripes."""
    a = layer(S, S)
    m = rounded(S, S, (2, 2, S - 3, S - 3), 12)
    n = noise(S, S, 40, seed, 5)
    col = np.broadcast_to(PAL["conc1"], (S, S, 3)).copy() * (1 + 0.12 * n)[..., None]
    over(a, col, m)
    band = np.clip(m - rounded(S, S, (36, 36, S - 37, S - 37), 8), 0, 1)
    st = stripes(S, S, 56)
    over(a, PAL["black"], band)
    over(a, PAL["yellow"] * (1 + 0.06 * n)[..., None], band * st)
    top = rounded(S, S, (36, 36, S - 37, S - 37), 8)
    height = blur(m, 10) + blur(top, 8) * 0.6
    light(a, np.clip(shade(height, 10.0), -0.6, 0.6), m)
    # Cracks on the top face.
    def cracks(d):
        d.line((70, 90, 110, 120, 105, 160, 140, 190), fill=255, width=3)
        d.line((110, 120, 150, 112, 180, 80), fill=255, width=2)
    light(a, -0.45 * mask(S, S, cracks), top)
    over(a, PAL["steel0"], np.clip(rounded(S, S, (0, 0, S - 1, S - 1), 14) - m, 0, 1))
    return down(a)


def pad_tile(seed):
    a = layer(S, S)
    base = steel_plate(seed, PAL["steel1"], inset=0)  # final size; paint the rest at SS, merge
    up = np.repeat(np.repeat(base, SS, axis=0), SS, axis=1)
    a[:] = up
    c = S // 2
    ring = np.clip(disc(S, S, c, c, 96) - disc(S, S, c, c, 80), 0, 1)
    over(a, PAL["black"], np.clip(blur(ring, 5) * 2, 0, 1) * 0.6)
    over(a, PAL["yellow"], ring)
    inner = np.clip(disc(S, S, c, c, 56) - disc(S, S, c, c, 48), 0, 1)
    over(a, PAL["yellow"], inner * 0.9)
    # Four chevrons pointing at the middle.
    def chevrons(d):
        for k in range(4):
            t = k * math.pi / 2 + math.pi / 4
            px, py = c + 100 * math.cos(t), c + 100 * math.sin(t)
            ux, uy = -math.cos(t), -math.sin(t)
            vx, vy = -uy, ux
            pts = [(px + 16 * vx, py + 16 * vy), (px + 14 * ux, py + 14 * uy),
                   (px - 16 * vx, py - 16 * vy)]
            d.line(pts, fill=255, width=7, joint="curve")
    over(a, PAL["yellow2"], mask(S, S, chevrons))
    for k in range(4):
        t = k * math.pi / 2
        gx, gy = c + 68 * math.cos(t), c + 68 * math.sin(t)
        over(a, PAL["green1"], blur(disc(S, S, gx, gy, 9), 6) * 0.9)
        over(a, PAL["green2"], disc(S, S, gx, gy, 5))
    return down(a)


def exit_tile(seed):
    a = layer(S, S)
    m = rounded(S, S, (2, 2, S - 3, S - 3), 12)
    over(a, PAL["steel1"], m)
    band = np.clip(m - rounded(S, S, (26, 26, S - 27, S - 27), 10), 0, 1)
    over(a, PAL["black"], band)
    over(a, PAL["yellow"], band * stripes(S, S, 48, -1))
    light(a, np.clip(shade(blur(m, 8), 8.0), -0.5, 0.5), m)
    # The hatch: a recess glowing green from inside.
    c = S // 2
    y, x = np.mgrid[0:S, 0:S].astype(np.float32)
    d = np.hypot(x - c, y - c) / 88
    hatch = rounded(S, S, (36, 36, S - 37, S - 37), 30)
    glow = np.clip(1 - d, 0, 1)
    col = (PAL["green0"] * (1 - glow[..., None]) + PAL["green2"] * glow[..., None] ** 1.5)
    over(a, col, hatch)
    over(a, PAL["steel0"], np.clip(blur(hatch, 3) - hatch, 0, 1) * 2)
    # Inner shadow under the upper left lip.
    light(a, -0.6 * np.clip(shade(blur(hatch, 10), -14.0), 0, 1), hatch)
    def arrows(d):
        for k, off in enumerate((-26, 14)):
            d.line([(c - 34, c + off + 20), (c, c + off - 12), (c + 34, c + off + 20)], fill=255,
                   width=14, joint="curve")
    ar = mask(S, S, arrows)
    over(a, PAL["green0"], np.clip(blur(ar, 4) * 2, 0, 1) * 0.7)
    over(a, np.array([0.92, 1.0, 0.92], np.float32), ar)
    over(a, PAL["green2"], np.clip(blur(hatch, 18) - hatch, 0, 1) * 0.8)
    over(a, PAL["steel0"], np.clip(rounded(S, S, (0, 0, S - 1, S - 1), 14) - m, 0, 1))
    return down(a)


def robot_layer(size, seed):
    """A small tracked robot seen from above, front up: work at `size` (4x the final)."""
    R = size
    a = layer(R, R)
    k = R / 256.0

    def sc(*v):
        return tuple(x * k for x in v)

    tracks = mask(R, R, lambda d: (d.rounded_rectangle(sc(34, 30, 86, 226), radius=18 * k,
                                                       fill=255),
                                   d.rounded_rectangle(sc(170, 30, 222, 226), radius=18 * k,
                                                       fill=255)))
    hull = rounded(R, R, sc(70, 44, 186, 214), 22 * k)
    both = np.clip(tracks + hull, 0, 1)
    over(a, PAL["black"], drop_shadow(both, int(12 * k), int(14 * k), 10 * k, 0.5))
    # Tracks with treads.
    over(a, PAL["steel0"], tracks)
    y, x = np.mgrid[0:R, 0:R].astype(np.float32)
    tread = ((y / k) % 16 < 7).astype(np.float32)
    inner = mask(R, R, lambda d: (d.rounded_rectangle(sc(40, 36, 80, 220), radius=14 * k,
                                                      fill=255),
                                  d.rounded_rectangle(sc(176, 36, 216, 220), radius=14 * k,
                                                      fill=255)))
    over(a, PAL["steel2"], inner * tread)
    light(a, np.clip(shade(blur(tracks, 8 * k), 9.0), -0.5, 0.5), tracks)
    # Hull: hazard yellow with a striped front bumper.
    over(a, PAL["steel0"], np.clip(rounded(R, R, sc(64, 38, 192, 220), 26 * k) - hull, 0, 1))
    over(a, PAL["yellow"], hull)
    bumper = hull * (y < 86 * k)
    over(a, PAL["black"], bumper)
    over(a, PAL["yellow"], bumper * stripes(R, R, 40 * k))
    light(a, np.clip(shade(blur(hull, 12 * k), 10.0), -0.55, 0.55), hull)
    # Engine deck at the back with vents.
    deck = rounded(R, R, sc(92, 150, 164, 204), 8 * k)
    over(a, PAL["steel1"], deck)
    vents = deck * ((y / k) % 12 < 5) * (np.abs(x / k - 128) < 28)
    over(a, PAL["steel0"], vents)
    # Sensor mast: a turret disc with a lens looking forward.
    turret = disc(R, R, 128 * k, 112 * k, 34 * k)
    over(a, PAL["black"], drop_shadow(turret, int(6 * k), int(8 * k), 6 * k, 0.5))
    over(a, PAL["steel2"], turret)
    light(a, np.clip(shade(blur(turret, 8 * k), 12.0), -0.6, 0.6), turret)
    mast = rounded(R, R, sc(120, 60, 136, 112), 6 * k)
    over(a, PAL["steel1"], mast)
    lens = disc(R, R, 128 * k, 62 * k, 13 * k)
    over(a, PAL["steel0"], lens)
    over(a, np.array([0.35, 0.85, 1.0], np.float32), disc(R, R, 125 * k, 59 * k, 6 * k))
    # Green status lights.
    for cx in (106, 150):
        over(a, PAL["green1"], blur(disc(R, R, cx * k, 190 * k, 9 * k), 6 * k) * 0.9)
        over(a, PAL["green2"], disc(R, R, cx * k, 190 * k, 5 * k))
    return a


def robot_tile(seed):
    return down(robot_layer(S, seed))


def flag_tile():
    a = layer(S, S)
    pole = mask(S, S, lambda d: d.rectangle((118, 34, 130, 206), fill=255))
    cloth = mask(S, S, lambda d: d.polygon([(130, 36), (214, 64), (130, 100)], fill=255))
    base = disc(S, S, 124, 206, 22)
    shape = np.clip(pole + cloth + base, 0, 1)
    over(a, PAL["black"], drop_shadow(shape, 14, 10, 8, 0.55))
    over(a, PAL["black"], np.clip(blur(shape, 3) * 3, 0, 1))
    over(a, PAL["steel1"], base)
    light(a, np.clip(shade(blur(base, 5), 12.0), -0.5, 0.5), base)
    over(a, PAL["steel3"], pole)
    over(a, PAL["red"], cloth)
    y, x = np.mgrid[0:S, 0:S].astype(np.float32)
    over(a, PAL["yellow"], cloth * (np.abs(x - 160) < 8))
    light(a, 0.25 * np.clip(1 - (y - 36) / 64, 0, 1), cloth)
    over(a, PAL["red"], blur(disc(S, S, 124, 206, 8), 5))
    over(a, np.array([1.0, 0.6, 0.5], np.float32), disc(S, S, 124, 206, 5))
    return down(a)


def blast_frame(t, seed):
    """Frame at time t (0..1) of a blast, 64 x 64 with a transparent 1 px margin."""
    R = 64 * SS
    a = layer(R, R)
    c = R / 2
    y, x = np.mgrid[0:R, 0:R].astype(np.float32)
    d = np.hypot(x - c, y - c)
    n = noise(R, R, 24, seed, 4)
    grow = 1 - (1 - min(1.0, t * 1.6)) ** 3
    r = (20 + 96 * grow) * (1 + 0.22 * n)
    body = np.clip((r - d) / 10, 0, 1)
    heat = np.clip(1 - d / np.maximum(r, 1), 0, 1)
    temp = np.clip(heat * (1.4 - 1.5 * t) + 0.2 * n, 0, 1)
    smoke = np.array([0.16, 0.15, 0.14], np.float32)
    col = np.where(temp[..., None] > 0.66, PAL["fire3"] * 0 + PAL["fire2"] +
                   (PAL["fire3"] - PAL["fire2"]) * ((temp[..., None] - 0.66) / 0.34),
                   np.where(temp[..., None] > 0.33,
                            PAL["fire1"] + (PAL["fire2"] - PAL["fire1"]) *
                            ((temp[..., None] - 0.33) / 0.33),
                            smoke + (PAL["fire1"] - smoke) * (temp[..., None] / 0.33)))
    fade = 1.0 if t < 0.55 else max(0.0, 1 - (t - 0.55) / 0.45)
    density = np.clip(0.75 + 0.35 * n, 0, 1)
    over(a, col, body * density * fade)
    # Flying sparks early on.
    rng = np.random.default_rng(seed)
    if t < 0.6:
        for _ in range(10):
            ang = rng.uniform(0, 2 * math.pi)
            rr = (30 + 110 * t / 0.6) * rng.uniform(0.7, 1.0)
            if rr > 118:
                continue
            px, py = c + rr * math.cos(ang), c + rr * math.sin(ang)
            over(a, PAL["fire2"], disc(R, R, px, py, 4) * (1 - t / 0.6))
    edge = np.ones((R, R), np.float32)
    edge[:SS, :] = edge[-SS:, :] = 0
    edge[:, :SS] = edge[:, -SS:] = 0
    a[..., 3] *= edge
    return down(a)


def blast_sheet(seed):
    sheet = np.zeros((256, 256, 4), np.float32)
    for i in range(16):
        f = blast_frame(i / 15.0, seed + i)
        sheet[(i // 4) * 64:(i // 4) * 64 + 64, (i % 4) * 64:(i % 4) * 64 + 64] = f
    return sheet


def glow_tile():
    G = 128
    a = layer(G, G)
    y, x = np.mgrid[0:G, 0:G].astype(np.float32)
    d = np.hypot(x - G / 2 + 0.5, y - G / 2 + 0.5) / (G / 2 - 1)
    a[..., :3] = PAL["fire2"]
    a[..., 3] = np.clip(1 - d, 0, 1) ** 2 * 0.95
    return a


def rail_profile(n):
    """Brightness across the frame rail, outer edge first: a bevelled steel bar."""
    t = np.linspace(0, 1, n)
    return 0.55 + 0.35 * np.exp(-((t - 0.22) / 0.12) ** 2) - 0.3 * np.exp(-((t - 0.85) / 0.1) ** 2)


def edge_tile(vertical, floor=True):
    """Border edge: the outer half a steel rail with a yellow pinstripe, the inner half
    (under the field's outer cells) the dark floor of the backdrop, so that a field
    hidden by the pause shows no gap between rail and backdrop. Uniform along its
    length, as it is stretched."""
    a = np.zeros((T, T, 4), np.float32)
    if floor:
        a[..., :3] = PAL["steel0"]
        a[..., 3] = 1
    prof = rail_profile(32)
    col = PAL["steel2"][None, :] * (prof[:, None] * 1.4)
    col[20:23] = PAL["yellow"]
    col[0] = PAL["steel0"]
    col[31] = PAL["steel0"]
    if vertical:
        a[:, :32, :3] = col[None, :, :]
        a[:, :32, 3] = 1
    else:
        a[:32, :, :3] = col[:, None, :]
        a[:32, :, 3] = 1
    return np.clip(a, 0, 1)


def corner_tile(seed):
    """Top-left corner of the border: a hazard-striped steel block over the rails."""
    a = layer(S, S)
    v = np.repeat(np.repeat(edge_tile(True, False), SS, 0), SS, 1)
    h = np.repeat(np.repeat(edge_tile(False, False), SS, 0), SS, 1)
    over(a, PAL["steel0"], np.ones((S, S), np.float32))
    over(a, v[..., :3], v[..., 3])
    over(a, h[..., :3], h[..., 3])
    block = rounded(S, S, (2, 2, 150, 150), 14)
    over(a, PAL["black"], drop_shadow(block, 8, 8, 6, 0.5))
    over(a, PAL["black"], block)
    over(a, PAL["yellow"], block * stripes(S, S, 48))
    light(a, np.clip(shade(blur(block, 8), 9.0), -0.5, 0.5), block)
    bolt = disc(S, S, 76, 76, 16)
    over(a, PAL["steel3"], bolt)
    light(a, np.clip(shade(blur(bolt, 4), 12.0), -0.6, 0.6), bolt)
    over(a, PAL["steel0"], np.clip(rounded(S, S, (0, 0, 152, 152), 16) - block, 0, 1))
    return down(a)


def backdrop_tile(seed):
    """Under the field, seen where a cell draws nothing and while the game is paused. It
    is stretched over the whole field, so it has no fine pattern to smear: a dark floor
    whose middle is a little lighter, with soft cloudy wear."""
    a = layer(S, S)
    over(a, PAL["steel0"], np.ones((S, S), np.float32))
    y, x = np.mgrid[0:S, 0:S].astype(np.float32)
    r = np.hypot(x / S - 0.5, y / S - 0.5) * 2
    light(a, 0.10 * np.clip(1 - r, 0, 1))
    light(a, 0.05 * noise(S, S, 96, seed, 2))
    return down(a)
