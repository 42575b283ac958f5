#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Everything krt loads from assets/krt/Data (except the maps and their list): pictures with
their masks, the menu font, the sound effects, the intro tune and the seven MIDI pieces.

Each picture, sound and tune draws from its own generator seeded from a fixed number and
its name, so the same command writes the same bytes, and changing one picture leaves the
others alone.

Usage: generate.py [--only pictures|font|sounds|music] [--preview DIR]
"""
import argparse
import os
import sys
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import paint  # noqa: E402
import pictures as P  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
DATA = os.path.join(ROOT, "assets", "krt", "Data")
SEED = 1409  # the game's date, 14.09


def rng_for(name):
    return np.random.default_rng([SEED, zlib.crc32(name.encode())])


def out(name):
    return os.path.join(DATA, *name.split("\\"))


class Writer:
    def __init__(self, preview):
        self.preview = preview

    def _prev(self, name, rgb, a=None):
        if not self.preview:
            return
        base = name.replace("\\", "_")
        paint.save_png(os.path.join(self.preview, base + ".png"), rgb, a)
        from PIL import Image
        img = Image.open(os.path.join(self.preview, base + ".png"))
        img.resize((img.width * 2, img.height * 2), Image.NEAREST).save(
            os.path.join(self.preview, base + "@2x.png"))

    def jpg(self, name, rgb, a=None):
        """A JPG picture; where a mask hides it, the colour of the nearest visible texel is
        carried outwards so filtering and compression never bring in a foreign colour."""
        if a is not None:
            rgb = paint.extend_colour(rgb, a)
        paint.save_jpg(out(name), rgb)
        self._prev(name, rgb, a)

    def gif(self, name, rgb, a=None):
        if a is not None:
            rgb = paint.extend_colour(rgb, a)
        paint.save_gif(out(name), rgb)
        self._prev(name, rgb, a)

    def mask_gif(self, name, a):
        paint.save_mask_gif(out(name), a)
        self._prev(name, np.dstack([a] * 3))

    def mask_jpg(self, name, a):
        paint.save_mask_jpg(out(name), a)
        self._prev(name, np.dstack([a] * 3))


def make_pictures(w):
    # Cells.
    w.jpg("t.JPG", P.floor(rng_for("t")).rgb)
    w.jpg("ct.JPG", P.floor(rng_for("t"), hot=True).rgb)
    c = P.cover(rng_for("dt"))
    w.jpg("dt.JPG", c.rgb, c.a)
    w.mask_gif("dt_m.GIF", c.a)
    # Items by kind; kinds that share a mask share a silhouette.
    b = P.bomb(rng_for("mine"))
    w.jpg("mine.JPG", b.rgb, b.a)
    w.mask_gif("m_m.GIF", b.a)
    g = P.nuggets(rng_for("gb"))
    w.jpg("gb.JPG", g.rgb, g.a)
    w.mask_gif("gb_m.GIF", g.a)
    for name, hue in (("uc1.JPG", "red"), ("uc2.JPG", "blue")):
        f = P.flask(rng_for("uc"), hue)
        w.jpg(name, f.rgb, f.a)
    w.mask_gif("uc_m.GIF", f.a)
    for name, hue in (("up1.JPG", "red"), ("up2.JPG", "green"), ("up3.JPG", "blue")):
        p = P.plus(rng_for("up"), hue)
        w.jpg(name, p.rgb, p.a)
    w.mask_gif("up_m.GIF", p.a)
    # Bursts and digits: white-ish pictures, tinted when drawn.
    pic, mask = P.burst_sheet(rng_for("Expl"))
    w.gif("w_256.GIF", np.dstack([pic] * 3))
    w.mask_jpg("Expl.JPG", mask)
    w.gif("w_512_64.GIF", np.ones((64, 512, 3), np.float32))
    w.mask_gif("FontC.GIF", P.digit_mask())
    # Pointer.
    cu = P.pointer(rng_for("Cur"), False)
    cd = P.pointer(rng_for("Cur"), True)
    w.gif("Cur.GIF", cu.rgb, cu.a)
    w.gif("Cur_d.GIF", cd.rgb, cd.a)
    w.mask_gif("Cur_m.GIF", cu.a)
    # Bottom bar: charges, empty slots, spell icon, the beam.
    for name, hue in (("Red.JPG", "red"), ("Blue.JPG", "blue")):
        ch = P.charge(rng_for("charge"), hue)
        w.jpg(name, ch.rgb, ch.a)
    w.mask_jpg("m.JPG", ch.a)
    w.mask_jpg("nl_m.JPG", P.charge_empty_mask())
    for name, state in (("gl.JPG", "idle"), ("gld.JPG", "hover"), ("gla.JPG", "armed")):
        s = P.spell_icon(rng_for("gl"), state)
        w.jpg(name, s.rgb, s.a)
    w.mask_jpg("gl_m.JPG", s.a)
    w.jpg("Top.JPG", P.bar_tile(rng_for("Top")))
    # Intro and menu.
    lm = P.moon(rng_for("moon"), True)
    dm = P.moon(rng_for("moon"), False)
    w.jpg("lmoon.JPG", lm.rgb, lm.a)
    w.jpg("moon.JPG", dm.rgb, dm.a)
    w.mask_gif("moon.GIF", lm.a)
    lg = P.lantern_logo(rng_for("logo"))
    w.gif("logo.GIF", lg.rgb, lg.a)
    w.mask_gif("logo_m.GIF", lg.a)
    t = P.title(rng_for("Name"))
    w.gif("Name.GIF", t.rgb, t.a)
    w.mask_gif("Name_m.GIF", t.a)
    b1 = P.button(rng_for("Button"), False)
    b2 = P.button(rng_for("Button"), True)
    w.gif("Button.GIF", b1.rgb, b1.a)
    w.gif("Button2.GIF", b2.rgb, b2.a)
    w.mask_gif("Button_m.GIF", b1.a)
    # Backdrop and sky. The sky's picture is the font's page: plain white, the masks give
    # the glyphs and the clouds their shapes.
    w.jpg("bg.JPG", P.backdrop(rng_for("bg")))
    w.mask_jpg("Sky_m.JPG", P.sky_mask(rng_for("Sky")))


def make_font(w):
    import fontgen
    atlas = fontgen.build_atlas(os.path.join(paint.DEJAVU, "DejaVuSans-Bold.ttf"), 19,
                                outline=0, shadow=None, bold=0, padding=1, page_width=512,
                                pow2_height=False)
    a = np.asarray(atlas.page)[..., 3].astype(np.float32) / 255.0
    if a.shape[0] > 512:
        raise SystemExit("the menu font does not fit its 512 x 512 page")
    mask = np.zeros((512, 512), np.float32)
    mask[:a.shape[0]] = a
    w.gif("w_512.GIF", np.ones((512, 512, 3), np.float32))
    w.mask_gif("Font1.gif", mask)
    paint.write_bytes(out("Font1.ofi"), fontgen.description_text(atlas).encode("ascii"))
    if w.preview:
        fontgen.preview_text_font(out("Font1.ofi"), out("w_512.GIF"),
                                  os.path.join(w.preview, "font.png"), out("Font1.gif"), 2)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", choices=["pictures", "font", "sounds", "music"])
    ap.add_argument("--preview", default=None)
    args = ap.parse_args()
    w = Writer(args.preview)
    if args.only in (None, "pictures"):
        make_pictures(w)
    if args.only in (None, "font"):
        make_font(w)
    if args.only in (None, "sounds", "music"):
        import audio
        if args.only in (None, "sounds"):
            audio.make_sounds(DATA)
        if args.only in (None, "music"):
            audio.make_music(DATA)


if __name__ == "__main__":
    main()
