#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the ZETRA sample, drawn at 4x and scaled down (run with /usr/bin/python3).

  crate.bmp      riveted steel crate with hazard stripes on magenta (colour key 0xFF00FF)
  mine.jpg       sea mine on black, with mine_m.png as its mask (white = opaque)
  beacon.png     warning beacon, 4 x 2 frames of 48 x 48, the light turning round
  plate.png      tread-plate floor tile, 32 x 32, tiles without seams
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
S = 4  # supersampling
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def down(img, size):
    return img.resize((size, size), Image.LANCZOS)


def crate():
    n = 64 * S
    img = Image.new("RGB", (n, n), (255, 0, 255))
    d = ImageDraw.Draw(img)
    m = 3 * S
    # Body: vertical steel gradient, lit from the upper left.
    for y in range(m, n - m):
        t = (y - m) / (n - 2 * m)
        d.line([(m, y), (n - m - 1, y)], fill=lerp((178, 186, 196), (92, 98, 110), t))
    # Hazard band across the middle.
    band = Image.new("RGB", (n, 18 * S), (240, 196, 40))
    bd = ImageDraw.Draw(band)
    for k in range(-4, 12):
        x0 = k * 12 * S
        bd.polygon([(x0, 0), (x0 + 6 * S, 0), (x0 + 6 * S - 18 * S, 18 * S),
                    (x0 - 18 * S, 18 * S)], fill=(28, 28, 30))
    img.paste(band.crop((m, 0, n - m, 18 * S)), (m, 23 * S))
    # Frame: bevelled rim, dark outline.
    d.rectangle([m, m, n - m - 1, n - m - 1], outline=(24, 26, 30), width=2 * S)
    d.line([(m + 2 * S, m + 2 * S), (n - m - 3 * S, m + 2 * S)], fill=(230, 236, 242), width=S)
    d.line([(m + 2 * S, m + 2 * S), (m + 2 * S, n - m - 3 * S)], fill=(230, 236, 242), width=S)
    d.line([(m + 2 * S, n - m - 3 * S), (n - m - 3 * S, n - m - 3 * S)], fill=(60, 64, 72),
           width=S)
    d.line([(n - m - 3 * S, m + 2 * S), (n - m - 3 * S, n - m - 3 * S)], fill=(60, 64, 72),
           width=S)
    # Rivets in the corners.
    for cx, cy in [(10, 10), (54, 10), (10, 54), (54, 54)]:
        r = 3 * S
        d.ellipse([cx * S - r, cy * S - r, cx * S + r, cy * S + r], fill=(70, 74, 84))
        d.ellipse([cx * S - r + S, cy * S - r + S, cx * S + S, cy * S + S], fill=(220, 226, 234))
    small = img.resize((64, 64), Image.LANCZOS)
    # Pixels are either the key or fully the crate: no halo once the key is cut out.
    px = small.load()
    for y in range(64):
        for x in range(64):
            inside = 3 <= x < 61 and 3 <= y < 61
            if not inside:
                px[x, y] = (255, 0, 255)
    small.save(os.path.join(OUT, "crate.bmp"))


def mine():
    n = 64 * S
    c = n / 2
    body = Image.new("RGB", (n, n), (0, 0, 0))
    mask = Image.new("L", (n, n), 0)
    d, md = ImageDraw.Draw(body), ImageDraw.Draw(mask)
    # Horns around the shell.
    for i in range(8):
        a = i * math.pi / 4
        hx, hy = c + math.cos(a) * 24 * S, c + math.sin(a) * 24 * S
        r = 4 * S
        d.ellipse([hx - r, hy - r, hx + r, hy + r], fill=(90, 96, 108))
        md.ellipse([hx - r, hy - r, hx + r, hy + r], fill=255)
        d.ellipse([hx - r + S, hy - r + S, hx, hy], fill=(170, 178, 190))
    # Shell: shaded sphere, light from the upper left.
    R = 21 * S
    for y in range(n):
        for x in range(0, n, 1):
            dx, dy = x - c, y - c
            if dx * dx + dy * dy <= R * R:
                lx, ly = dx + 8 * S, dy + 8 * S
                t = min(1.0, math.hypot(lx, ly) / (34 * S))
                body.putpixel((x, y), lerp((150, 160, 176), (26, 30, 40), t))
    md.ellipse([c - R, c - R, c + R, c + R], fill=255)
    d.ellipse([c - R, c - R, c + R, c + R], outline=(14, 16, 20), width=S * 2)
    # Red lamp and a glint.
    d.ellipse([c + 6 * S, c + 6 * S, c + 12 * S, c + 12 * S], fill=(226, 44, 30))
    d.ellipse([c - 13 * S, c - 13 * S, c - 7 * S, c - 7 * S], fill=(244, 246, 250))
    down(body, 64).save(os.path.join(OUT, "mine.jpg"), quality=95)
    m = down(mask.filter(ImageFilter.GaussianBlur(S / 2)), 64)
    m = m.point(lambda v: 0 if v < 8 else 255 if v > 247 else v)
    m.save(os.path.join(OUT, "mine_m.png"))


def beacon_frame(k):
    n = 48 * S
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = n / 2
    # Base plate.
    d.rounded_rectangle([8 * S, 34 * S, 40 * S, 44 * S], radius=2 * S, fill=(52, 56, 64),
                        outline=(16, 18, 22), width=S)
    d.line([(10 * S, 36 * S), (38 * S, 36 * S)], fill=(120, 126, 138), width=S)
    # Dome: amber glass, brighter on the side the light faces.
    a = k * math.pi / 4
    dome = [11 * S, 10 * S, 37 * S, 36 * S]
    d.pieslice(dome, 180, 360, fill=(196, 120, 20), outline=(60, 34, 6), width=S)
    d.rectangle([11 * S, 23 * S, 37 * S, 34 * S], fill=(196, 120, 20), outline=(60, 34, 6),
                width=S)
    # The turning light: a bright band across the dome.
    bx = c + math.sin(a) * 11 * S
    w = (3 + 3 * abs(math.cos(a))) * S
    glow = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    gd.rectangle([bx - w, 12 * S, bx + w, 33 * S], fill=(255, 240, 170, 230))
    glow = glow.filter(ImageFilter.GaussianBlur(2 * S))
    dome_mask = Image.new("L", (n, n), 0)
    dm = ImageDraw.Draw(dome_mask)
    dm.pieslice(dome, 180, 360, fill=255)
    dm.rectangle([11 * S, 23 * S, 37 * S, 34 * S], fill=255)
    img.paste(glow, (0, 0), Image.composite(glow, Image.new("RGBA", (n, n)), dome_mask))
    # Glint on the glass.
    d.arc([14 * S, 13 * S, 26 * S, 30 * S], 200, 260, fill=(255, 246, 220), width=S)
    small = img.resize((48, 48), Image.LANCZOS)
    # Frame number in the corner, so the numbering shows.
    sd = ImageDraw.Draw(small)
    f = ImageFont.truetype(FONT, 11)
    sd.text((3, 1), str(k + 1), font=f, fill=(255, 255, 255, 255), stroke_width=1,
            stroke_fill=(0, 0, 0, 255))
    # Keep a transparent 1 px margin inside the cell.
    out = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    out.paste(small.crop((1, 1, 47, 47)), (1, 1))
    return out


def beacon():
    sheet = Image.new("RGBA", (4 * 48, 2 * 48), (0, 0, 0, 0))
    for k in range(8):
        sheet.paste(beacon_frame(k), ((k % 4) * 48, (k // 4) * 48))
    sheet.save(os.path.join(OUT, "beacon.png"))


def plate():
    n = 32 * S
    img = Image.new("RGB", (n, n), (74, 80, 90))
    d = ImageDraw.Draw(img)
    # Diagonal tread bumps, placed so the pattern wraps at the tile edge.
    for gy in range(4):
        for gx in range(4):
            cx, cy = (gx * 8 + 4) * S, (gy * 8 + 4) * S
            ang = 45 if (gx + gy) % 2 == 0 else -45
            r = math.radians(ang)
            dx, dy = math.cos(r) * 3 * S, math.sin(r) * 3 * S
            d.line([(cx - dx + S / 2, cy - dy + S / 2), (cx + dx + S / 2, cy + dy + S / 2)],
                   fill=(40, 44, 52), width=2 * S)
            d.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], fill=(140, 148, 160), width=2 * S)
    img = img.resize((32, 32), Image.LANCZOS)
    img.save(os.path.join(OUT, "plate.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    crate()
    mine()
    beacon()
    plate()


if __name__ == "__main__":
    main()
