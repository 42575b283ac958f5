#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Everything krt loads from assets/krt/Data (except the maps and their list): pictures with
their masks, the menu font, the sound effects, the intro tune, the seven MIDI pieces and the
soundfont they play with; and under assets/krt/lang/LANG/Data the pictures with lettering in
other languages, which the game reads in place of the originals when it speaks that language.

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
# The game's name on its title picture, by language (as its menu entry names it).
TITLES = {"en": "Silent Mine"}
SEED = 1409  # the game's date, 14.09


def rng_for(name):
    return np.random.default_rng([SEED, zlib.crc32(name.encode())])


def out(name, data=DATA):
    return os.path.join(data, *name.split("\\"))


class Writer:
    def __init__(self, preview, data=DATA):
        self.preview = preview
        self.data = data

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
        paint.save_jpg(out(name, self.data), rgb)
        self._prev(name, rgb, a)

    def gif(self, name, rgb, a=None):
        if a is not None:
            rgb = paint.extend_colour(rgb, a)
        paint.save_gif(out(name, self.data), rgb)
        self._prev(name, rgb, a)

    def mask_gif(self, name, a):
        paint.save_mask_gif(out(name, self.data), a)
        self._prev(name, np.dstack([a] * 3))

    def mask_jpg(self, name, a):
        paint.save_mask_jpg(out(name, self.data), a)
        self._prev(name, np.dstack([a] * 3))

    def picture(self, name, pic):
        """A picture with its alpha, a JPG or a GIF as the name says."""
        save = self.jpg if name.upper().endswith(".JPG") else self.gif
        save(name, pic.rgb, pic.a)

    def with_mask(self, mask_name, *pictures):
        """Pictures of one silhouette, given as (name, picture), and the mask they share."""
        for name, pic in pictures:
            self.picture(name, pic)
        save = self.mask_jpg if mask_name.upper().endswith(".JPG") else self.mask_gif
        save(mask_name, pictures[0][1].a)


def make_pictures(w):
    # Cells.
    w.jpg("t.JPG", P.floor(rng_for("t")).rgb)
    w.jpg("ct.JPG", P.floor(rng_for("t"), hot=True).rgb)
    w.with_mask("dt_m.GIF", ("dt.JPG", P.cover(rng_for("dt"))))
    # Items by kind; kinds that share a mask share a silhouette.
    w.with_mask("m_m.GIF", ("mine.JPG", P.bomb(rng_for("mine"))))
    w.with_mask("gb_m.GIF", ("gb.JPG", P.nuggets(rng_for("gb"))))
    w.with_mask("uc_m.GIF", *[(name, P.flask(rng_for("uc"), hue))
                              for name, hue in (("uc1.JPG", "red"), ("uc2.JPG", "blue"))])
    w.with_mask("up_m.GIF", *[(name, P.plus(rng_for("up"), hue))
                              for name, hue in (("up1.JPG", "red"), ("up2.JPG", "green"),
                                                ("up3.JPG", "blue"))])
    # Bursts and digits: white-ish pictures, tinted when drawn.
    pic, mask = P.burst_sheet(rng_for("Expl"))
    w.gif("w_256.GIF", np.dstack([pic] * 3))
    w.mask_jpg("Expl.JPG", mask)
    w.gif("w_512_64.GIF", np.ones((64, 512, 3), np.float32))
    w.mask_gif("FontC.GIF", P.digit_mask())
    # Pointer.
    w.with_mask("Cur_m.GIF", ("Cur.GIF", P.pointer(rng_for("Cur"), False)),
                ("Cur_d.GIF", P.pointer(rng_for("Cur"), True)))
    # Bottom bar: charges, empty slots, spell icon, the beam.
    w.with_mask("m.JPG", *[(name, P.charge(rng_for("charge"), hue))
                           for name, hue in (("Red.JPG", "red"), ("Blue.JPG", "blue"))])
    w.mask_jpg("nl_m.JPG", P.charge_empty_mask())
    w.with_mask("gl_m.JPG", *[(name, P.spell_icon(rng_for("gl"), state))
                              for name, state in (("gl.JPG", "idle"), ("gld.JPG", "hover"),
                                                  ("gla.JPG", "armed"))])
    w.jpg("Top.JPG", P.bar_tile(rng_for("Top")))
    # Intro and menu.
    w.with_mask("moon.GIF", ("lmoon.JPG", P.moon(rng_for("moon"), True)),
                ("moon.JPG", P.moon(rng_for("moon"), False)))
    w.with_mask("logo_m.GIF", ("logo.GIF", P.lantern_logo(rng_for("logo"))))
    w.with_mask("Name_m.GIF", ("Name.GIF", P.title(rng_for("Name"))))
    w.with_mask("Button_m.GIF", ("Button.GIF", P.button(rng_for("Button"), False)),
                ("Button2.GIF", P.button(rng_for("Button"), True)))
    # Backdrop and sky. The sky's picture is the font's page: plain white, the masks give
    # the glyphs and the clouds their shapes.
    w.jpg("bg.JPG", P.backdrop(rng_for("bg")))
    w.mask_jpg("Sky_m.JPG", P.sky_mask(rng_for("Sky")))


def make_translated_pictures(preview):
    """The title picture and its mask in each language of TITLES, drawn from the same seed
    as the original so only the letters differ."""
    for lang, name in sorted(TITLES.items()):
        data = os.path.join(ROOT, "assets", "krt", "lang", lang, "Data")
        os.makedirs(data, exist_ok=True)
        sub = os.path.join(preview, lang) if preview else None
        if sub:
            os.makedirs(sub, exist_ok=True)
        w = Writer(sub, data)
        w.with_mask("Name_m.GIF", ("Name.GIF", P.title(rng_for("Name"), name)))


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
        make_translated_pictures(args.preview)
    if args.only in (None, "font"):
        make_font(w)
    if args.only in (None, "sounds", "music"):
        import audio
        if args.only in (None, "sounds"):
            audio.make_sounds(DATA)
        if args.only in (None, "music"):
            audio.make_music(DATA)
            import soundfont
            soundfont.make_soundfont(DATA)


if __name__ == "__main__":
    main()
