#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The menu and window icons of the six programs, in each game's palette, written to
assets/icons/hicolor/SIZExSIZE/apps/ID.png for every size from 16 to 512.

Each icon is drawn once large and reduced with a good filter; the two smallest sizes
come from a bolder drawing of their own (thicker outlines, no fine detail) so that
the picture still reads at 16 px. Light comes from the upper left, as in the games.

Usage: generate.py [--preview DIR]
"""
import argparse
import math
import os

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "assets", "icons", "hicolor")
SIZES = [16, 24, 32, 48, 64, 128, 256, 512]
M = 1024  # the master drawing's side


def rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def rgba(h):
    """The colour, opaque."""
    return rgb(h) + (255,)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3])


def vgrad(size, top, bottom, box=None):
    """A vertical gradient image the size of `size`, from top to bottom colour."""
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    h = size[1]
    for y in range(h):
        t = y / max(1, h - 1)
        d.line([(0, y), (size[0], y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    return img


def paste_shape(base, mask_draw, fill_img):
    """Fills the shape that `mask_draw(draw)` draws with `fill_img`."""
    mask = Image.new("L", base.size, 0)
    mask_draw(ImageDraw.Draw(mask))
    base.paste(fill_img, (0, 0), mask)


TILE_R = int(M * 0.2)
TILE_BOX = [int(M * 0.04), int(M * 0.04), M - int(M * 0.04), M - int(M * 0.04)]
_frame = {}


def tile(top, bottom, outline):
    """A new drawing holding the rounded square every icon stands on, and a pen for it;
    `framed` later clips the drawing to the square and gives it its outline, bevel and
    shadow."""
    img = Image.new("RGBA", (M, M), (0, 0, 0, 0))
    paste_shape(img, lambda d: d.rounded_rectangle(TILE_BOX, TILE_R, fill=255),
                vgrad((M, M), top, bottom))
    _frame["outline"] = outline
    return img, ImageDraw.Draw(img)


def framed(content, bold):
    """The drawing clipped to the tile, outlined, with a highlight on the upper left
    edge and a soft shadow to the lower right."""
    box, r = TILE_BOX, TILE_R
    mask = Image.new("L", (M, M), 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, r, fill=255)
    clipped = Image.new("RGBA", (M, M), (0, 0, 0, 0))
    clipped.paste(content, (0, 0), mask)
    out = Image.new("RGBA", (M, M), (0, 0, 0, 0))
    shadow = Image.new("RGBA", (M, M), (0, 0, 0, 0))
    ImageDraw.Draw(shadow).rounded_rectangle([b + M * 0.02 for b in box], r, fill=(0, 0, 0, 110))
    out.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(M * 0.015)))
    out.alpha_composite(clipped)
    d = ImageDraw.Draw(out)
    w = int(M * (0.045 if bold else 0.022))
    d.rounded_rectangle(box, r, outline=_frame["outline"] + (255,), width=w)
    if not bold:
        hl = Image.new("RGBA", (M, M), (0, 0, 0, 0))
        ImageDraw.Draw(hl).arc([box[0] + w, box[1] + w, box[2] - w, box[3] - w], 180, 270,
                               fill=(255, 255, 255, 90), width=int(M * 0.012))
        out.alpha_composite(hl)
    return out


def bomb(d, cx, cy, r, body, spark, bold):
    """A round bomb with a fuse and a spark, lit from the upper left."""
    ol = int(M * (0.04 if bold else 0.018))
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=body + (255,), outline=(10, 10, 12, 255), width=ol)
    if not bold:
        hr = r * 0.35
        d.ellipse([cx - r * 0.55 - hr / 2, cy - r * 0.55 - hr / 2, cx - r * 0.55 + hr / 2,
                   cy - r * 0.55 + hr / 2], fill=(255, 255, 255, 120))
    # Neck and fuse.
    nx, ny = cx + r * 0.55, cy - r * 0.75
    nw = r * 0.28
    d.rectangle([nx - nw, ny - nw, nx + nw, ny + nw], fill=shade(body, 1.4) + (255,),
                outline=(10, 10, 12, 255), width=ol)
    d.line([(nx, ny - nw), (nx + r * 0.25, ny - r * 0.45), (nx + r * 0.5, ny - r * 0.5)],
           fill=(120, 90, 60, 255), width=int(M * (0.05 if bold else 0.025)))
    sx, sy = nx + r * 0.55, ny - r * 0.55
    sr = r * (0.42 if bold else 0.32)
    star(d, sx, sy, sr, spark)


def star(d, cx, cy, r, colour, points=8):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=colour + (255,))
    d.ellipse([cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3], fill=(255, 255, 230, 255))


def cryptfield(bold):
    img, d = tile(rgb("#3a2f78"), rgb("#141233"), rgb("#0b0a1e"))
    # Moon.
    d.ellipse([620, 130, 820, 330], fill=rgba("#e8ecff"))
    d.ellipse([680, 110, 880, 310], fill=rgba("#2f2766"))
    # Mossy ground.
    d.rectangle([60, 760, 964, 940], fill=rgba("#2f5a2a"))
    # The headstone: a rounded slab with a cross, moss at its foot.
    ol = int(M * (0.04 if bold else 0.02))
    slab = [300, 330, 700, 820]
    paste_shape(img, lambda m: (m.rounded_rectangle(slab, 190, fill=255)),
                vgrad((M, M), rgb("#b4b8c4"), rgb("#5d606c")))
    d.rounded_rectangle(slab, 190, outline=rgba("#24252c"), width=ol)
    cw = 46 if not bold else 60
    d.rectangle([500 - cw, 420, 500 + cw, 700], fill=rgba("#b6ff3a"), outline=rgba("#24252c"), width=ol // 2)
    d.rectangle([400, 500 - cw + 10, 600, 500 + cw + 10], fill=rgba("#b6ff3a"), outline=rgba("#24252c"), width=ol // 2)
    d.rectangle([400 + ol // 2, 500 - cw + 10 + ol // 2, 600 - ol // 2, 500 + cw + 10 - ol // 2], fill=rgba("#b6ff3a"))
    # A zombie hand rising from the grave.
    hand = rgb("#7fae5a")
    d.rectangle([170, 700, 230, 840], fill=hand + (255,), outline=rgba("#1d2a12"), width=ol // 2)
    for i, h in enumerate((110, 150, 140, 100)):
        x = 150 + i * 28
        d.rounded_rectangle([x, 700 - h, x + 24, 720], 12, fill=hand + (255,), outline=rgba("#1d2a12"), width=max(2, ol // 3))
    d.rectangle([60, 820, 964, 940], fill=rgba("#3a2a1e"))
    d.rectangle([60, 800, 964, 830], fill=rgba("#3f7a32"))
    return img


def sparkfuse(bold):
    img, d = tile(rgb("#eef3fb"), rgb("#aab8cc"), rgb("#56637a"))
    # A bevelled closed cell behind the bomb.
    c = [170, 170, 854, 854]
    d.rectangle(c, fill=rgba("#c9d3e3"))
    bev = 40 if not bold else 60
    d.polygon([(c[0], c[1]), (c[2], c[1]), (c[2] - bev, c[1] + bev), (c[0] + bev, c[1] + bev),
               (c[0] + bev, c[3] - bev), (c[0], c[3])], fill=(255, 255, 255, 255))
    d.polygon([(c[2], c[3]), (c[0], c[3]), (c[0] + bev, c[3] - bev), (c[2] - bev, c[3] - bev),
               (c[2] - bev, c[1] + bev), (c[2], c[1])], fill=rgba("#7d8aa0"))
    # Explosive with a burning fuse.
    bomb(d, 470, 560, 230 if not bold else 260, rgb("#26282e"), rgb("#ffb020"), bold)
    # The red flag in the corner.
    if not bold:
        d.line([(760, 250), (760, 470)], fill=rgba("#30343c"), width=18)
        d.polygon([(770, 250), (880, 300), (770, 350)], fill=rgba("#e02828"))
    return img


def krt(bold, editor=False):
    img, d = tile(rgb("#24304c"), rgb("#0a0d18"), rgb("#05060b"))
    # Moonlight and the timber of the mine's entrance.
    d.ellipse([640, 110, 860, 330], fill=rgba("#c7daf0"))
    wood = rgb("#6f4c2c")
    d.rectangle([110, 180, 190, 900], fill=wood + (255,), outline=rgba("#2d1c0f"), width=14)
    d.rectangle([834, 380, 914, 900], fill=wood + (255,), outline=rgba("#2d1c0f"), width=14)
    d.rectangle([110, 150, 600, 230], fill=wood + (255,), outline=rgba("#2d1c0f"), width=14)
    # Packed earth underfoot.
    d.rectangle([60, 820, 964, 960], fill=rgba("#4d3a2a"))
    if editor:
        # A map grid with a hole, and a pencil across it.
        g = [240, 330, 800, 850]
        d.rectangle(g, fill=rgba("#7a6046"), outline=rgba("#2d1c0f"), width=16)
        step = (g[2] - g[0]) / (3 if bold else 4)
        for i in range(1, 3 if bold else 4):
            x = g[0] + i * step
            y = g[1] + i * (g[3] - g[1]) / (3 if bold else 4)
            d.line([(x, g[1]), (x, g[3])], fill=rgba("#2d1c0f"), width=14 if not bold else 22)
            d.line([(g[0], y), (g[2], y)], fill=rgba("#2d1c0f"), width=14 if not bold else 22)
        d.rectangle([g[0] + 10, g[1] + 10, g[0] + step - 6, g[1] + step * (g[3] - g[1]) / (g[2] - g[0]) - 6],
                    fill=rgba("#0a0d18"))
        # Pencil.
        pts = [(880, 270), (950, 340), (560, 730), (470, 760), (500, 660)]
        d.polygon(pts, fill=rgba("#ffb030"), outline=rgba("#3a2408"))
        d.line(pts + [pts[0]], fill=rgba("#3a2408"), width=18 if not bold else 28)
        d.polygon([(470, 760), (500, 660), (560, 730)], fill=rgba("#f0dcb4"))
    else:
        bomb(d, 480, 590, 250 if not bold else 280, rgb("#2a2c34"), rgb("#ffc040"), bold)
    return img


def minebot(bold):
    img, d = tile(rgb("#8f98a3"), rgb("#4d545d"), rgb("#1d2024"))
    # Hazard stripes along the bottom.
    band = [60, 800, 964, 940]
    stripes = Image.new("RGBA", (M, M), (0, 0, 0, 0))
    sd = ImageDraw.Draw(stripes)
    sd.rectangle(band, fill=rgba("#f2c200"))
    for x in range(-200, M, 120):
        sd.polygon([(x, 940), (x + 60, 940), (x + 200, 800), (x + 140, 800)], fill=(20, 20, 20, 255))
    img.alpha_composite(stripes)
    # Rivets.
    if not bold:
        for x, y in ((130, 130), (894, 130)):
            d.ellipse([x - 22, y - 22, x + 22, y + 22], fill=rgba("#c3cad3"), outline=rgba("#2a2e33"), width=6)
    # The robot from above: two tracks, a body, the sensor mast with its green light.
    ol = 22 if not bold else 36
    for x in (230, 690):
        d.rounded_rectangle([x, 230, x + 110, 760], 40, fill=rgba("#2b2e33"), outline=(10, 10, 10, 255), width=ol)
        if not bold:
            for y in range(270, 740, 60):
                d.line([(x + 20, y), (x + 90, y)], fill=rgba("#5a5f66"), width=12)
    paste_shape(img, lambda m: m.rounded_rectangle([320, 270, 704, 720], 60, fill=255),
                vgrad((M, M), rgb("#ffd84a"), rgb("#c99a00")))
    d.rounded_rectangle([320, 270, 704, 720], 60, outline=(20, 20, 20, 255), width=ol)
    d.ellipse([430, 380, 594, 544], fill=rgba("#3a3f46"), outline=(20, 20, 20, 255), width=ol)
    d.ellipse([470, 420, 554, 504], fill=rgba("#3cff6a"))
    return img


def loco_z47(bold):
    img, d = tile(rgb("#9fd6f0"), rgb("#6cbf4a"), rgb("#24451c"))
    # Meadow and the track: sleepers and rails.
    d.rectangle([60, 700, 964, 960], fill=rgba("#5aa83c"))
    for x in range(90, 960, 110 if not bold else 160):
        d.rectangle([x, 800, x + 60, 900], fill=rgba("#7a5230"), outline=rgba("#3a240f"), width=8)
    d.rectangle([60, 815, 964, 835], fill=rgba("#b8bcc4"))
    d.rectangle([60, 865, 964, 885], fill=rgba("#b8bcc4"))
    # Smoke.
    if not bold:
        for i, (x, y, r) in enumerate(((330, 230, 60), (400, 170, 75), (500, 130, 90))):
            d.ellipse([x - r, y - r, x + r, y + r], fill=(245, 245, 245, 230))
    # The green locomotive from the side, its red cowcatcher to the right.
    ol = 20 if not bold else 34
    green = rgb("#2f8f3a")
    paste_shape(img, lambda m: m.rectangle([150, 430, 760, 760], fill=255),
                vgrad((M, M), rgb("#44b04e"), rgb("#1f6a28")))
    d.rectangle([150, 430, 760, 760], outline=(14, 30, 14, 255), width=ol)
    d.rectangle([150, 300, 420, 560], fill=green + (255,), outline=(14, 30, 14, 255), width=ol)
    d.rectangle([200, 340, 370, 460], fill=rgba("#fff2b0"), outline=(14, 30, 14, 255), width=ol // 2)
    d.rectangle([560, 300, 640, 440], fill=rgba("#2b2b2b"), outline=(10, 10, 10, 255), width=ol // 2)
    d.polygon([(760, 600), (900, 760), (760, 760)], fill=rgba("#d62a20"), outline=(40, 8, 8, 255))
    for x in (260, 470, 660):
        r = 85 if not bold else 95
        d.ellipse([x - r, 760 - r, x + r, 760 + r], fill=rgba("#c9a03a"), outline=(40, 30, 10, 255), width=ol)
        d.ellipse([x - 25, 735, x + 25, 785], fill=rgba("#5a4312"))
    return img


ICONS = {
    "org.minefieldcollection.Cryptfield": cryptfield,
    "org.minefieldcollection.Sparkfuse": sparkfuse,
    "org.minefieldcollection.Krt": krt,
    "org.minefieldcollection.KrtZodud": lambda bold: krt(bold, editor=True),
    "org.minefieldcollection.Minebot": minebot,
    "org.minefieldcollection.LocoZ47": loco_z47,
}


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # No text chunks or times: the same drawing gives the same bytes.
    img.save(path, optimize=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--preview")
    args = ap.parse_args()
    for name, draw in ICONS.items():
        full, small = framed(draw(False), False), framed(draw(True), True)
        for size in SIZES:
            src = small if size <= 24 else full
            img = src.resize((size, size), Image.LANCZOS)
            save_png(img, os.path.join(OUT, f"{size}x{size}", "apps", name + ".png"))
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            sheet = Image.new("RGBA", (16 + 24 + 32 + 48 + 64 + 128 + 60, 128), (60, 60, 60, 255))
            x = 0
            for size in (16, 24, 32, 48, 64, 128):
                icon = Image.open(os.path.join(OUT, f"{size}x{size}", "apps", name + ".png"))
                sheet.alpha_composite(icon, (x, 0))
                x += size + 10
            sheet.resize((sheet.width * 2, sheet.height * 2), Image.NEAREST).save(
                os.path.join(args.preview, name + ".png"))


if __name__ == "__main__":
    main()
