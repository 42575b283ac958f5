#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures and font of the engine sample: a signal lamp in four frames, meadow tiles in
four variants, a small locomotive seen from above, and a bold text font.

    /usr/bin/python3 engines/zengl/samples/make_data.py
Same run, same bytes.
"""
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
DATA = os.path.join(HERE, "data")
sys.path.insert(0, os.path.join(ROOT, "tools", "assetgen"))
import fontgen  # noqa: E402

S = 4  # drawn at 4x, scaled down


def save(img, name):
    img.save(os.path.join(DATA, name), optimize=True)
    print("  data/" + name)


def lamp(hue):
    """A brass-rimmed signal lamp, lit in the given colour."""
    n = 32 * S
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = n / 2
    # Soft drop shadow to the lower right.
    sh = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ImageDraw.Draw(sh).ellipse((c - 48 + 8, c - 48 + 10, c + 48 + 8, c + 48 + 10),
                               fill=(0, 0, 0, 120))
    img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(6)))
    d = ImageDraw.Draw(img)
    d.ellipse((c - 52, c - 52, c + 52, c + 52), fill=(60, 40, 16, 255))  # outline
    for i in range(44, -1, -1):  # brass rim, lit from the upper left
        t = i / 44
        col = (int(150 + 90 * (1 - t)), int(110 + 70 * (1 - t)), int(40 + 30 * (1 - t)), 255)
        d.ellipse((c - 48 + (44 - i) * 0.2 - 4, c - 48 + (44 - i) * 0.2 - 4,
                   c + 48 - (44 - i) * 0.9, c + 48 - (44 - i) * 0.9), fill=col)
    r, g, b = hue
    for i in range(36, 0, -1):  # the glass, brighter towards the centre
        t = i / 36
        col = (int(r * (1 - 0.6 * t) + 255 * 0.15 * (1 - t)),
               int(g * (1 - 0.6 * t) + 255 * 0.15 * (1 - t)),
               int(b * (1 - 0.6 * t) + 255 * 0.15 * (1 - t)), 255)
        d.ellipse((c - i, c - i, c + i, c + i), fill=col)
    d.ellipse((c - 26, c - 28, c - 8, c - 14), fill=(255, 255, 255, 200))  # glint
    return img.resize((32, 32), Image.LANCZOS)


def lamp_sheet():
    sheet = Image.new("RGBA", (128, 32), (0, 0, 0, 0))
    for i, hue in enumerate([(230, 40, 30), (250, 170, 30), (60, 220, 80), (70, 150, 255)]):
        sheet.alpha_composite(lamp(hue), (32 * i, 0))
    save(sheet, "lamp.png")


def meadow_tiles():
    rnd = random.Random(47)
    sheet = Image.new("RGBA", (64, 16), (0, 0, 0, 255))
    px = sheet.load()
    for v in range(4):
        base = [(86, 150, 60), (80, 142, 56), (92, 156, 64), (76, 136, 54)][v]
        for y in range(16):
            for x in range(16):
                k = rnd.uniform(-12, 12)
                px[16 * v + x, y] = (int(base[0] + k), int(base[1] + k), int(base[2] + k * 0.5), 255)
        d = ImageDraw.Draw(sheet)
        for _ in range(9):  # grass blades: a dark stroke with a light tip
            x, y = rnd.randrange(1, 15), rnd.randrange(3, 15)
            d.line((16 * v + x, y, 16 * v + x + rnd.choice((-1, 0, 1)), y - 2), fill=(50, 100, 36, 255))
            px[16 * v + x, y - 3] = (150, 200, 100, 255)
        if v == 1:  # a flower
            d.ellipse((16 * v + 5, 5, 16 * v + 9, 9), fill=(250, 240, 250, 255))
            px[16 * v + 7, 7] = (250, 200, 40, 255)
        if v == 2:  # a pebble, lit from the upper left
            d.ellipse((16 * v + 8, 8, 16 * v + 13, 12), fill=(120, 116, 110, 255))
            px[16 * v + 9, 9] = (200, 196, 190, 255)
    save(sheet, "meadow.png")


def loco():
    n = 48 * S
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    sh = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    ImageDraw.Draw(sh).rounded_rectangle((30, 58, 178, 150), 18, fill=(0, 0, 0, 130))
    img.alpha_composite(sh.filter(ImageFilter.GaussianBlur(8)))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((20, 48, 170, 140), 18, fill=(20, 50, 24, 255))  # outline
    for i in range(40):  # green boiler, rounded by light from the top
        t = i / 40
        col = (int(40 + 70 * (1 - t)), int(120 + 80 * (1 - t)), int(50 + 50 * (1 - t)), 255)
        d.rectangle((28, 56 + i, 150, 57 + i), fill=col)
        d.rectangle((28, 132 - i, 150, 133 - i), fill=col)
    for x in (72, 104, 136):  # boiler bands
        d.rectangle((x, 56, x + 5, 132), fill=(200, 170, 70, 255))
    d.rectangle((28, 60, 62, 128), fill=(60, 36, 24, 255))  # cab roof at the back
    d.rectangle((30, 62, 60, 70), fill=(110, 70, 46, 255))
    d.polygon(((170, 60), (188, 94), (170, 128)), fill=(200, 40, 30, 255))  # cowcatcher
    d.ellipse((142, 78, 168, 104), fill=(30, 30, 34, 255))  # smoke stack at the front
    d.ellipse((146, 82, 162, 98), fill=(70, 70, 76, 255))
    return save(img.resize((48, 48), Image.LANCZOS), "loco.png")


def main():
    os.makedirs(DATA, exist_ok=True)
    lamp_sheet()
    meadow_tiles()
    loco()
    fontgen.make_zengl_font(os.path.join(fontgen.DEJAVU, "DejaVuSans-Bold.ttf"), 16,
                            os.path.join(DATA, "font.png"), os.path.join(DATA, "font.zfi"),
                            outline=1, shadow=(1, 1, 1.0, 0.5))
    print("  data/font.zfi, data/font.png")


if __name__ == "__main__":
    main()
