#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Generates assets/minebot: the tile set and its list, the menu and bar pictures, the
cursor, the splash picture, the sound effects, the font, the configuration files and the
campaign levels; under lang/LANG/ the pictures with lettering in other languages. Fixed
seeds: the same command makes the same files."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import gui  # noqa: E402
import levels  # noqa: E402
import paint  # noqa: E402
import sounds  # noqa: E402
import tiles  # noqa: E402

REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(REPO, "assets", "minebot")

# The tile list, in the order of the game's tile indices. Tile 15 is never drawn; the
# list still needs a line for it, so it names the backdrop again.
TILE_FILES = [
    "closed.tga", "ground.tga", "closed_far.tga", "mine.tga", "crater.tga", "hover.tga",
    "wall.tga", "pad.tga", "exit.tga", "robot.tga", "blast.tga", "glow.tga", "flag.tga",
    "border_corner.tga", "backdrop.tga", "backdrop.tga", "border_side.tga", "border_edge.tga",
]
TILE_DIR = "data/sprites/map"


def path(rel):
    p = os.path.join(OUT, *rel.replace("\\", "/").split("/"))
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def save_tga(a, rel):
    paint.to_image(a).save(path(rel), compression=None)


def write_text(rel, text, encoding="cp1251"):
    with open(path(rel), "wb") as f:
        f.write(text.replace("\n", "\r\n").encode(encoding))


def make_tiles():
    made = {
        "closed.tga": tiles.steel_plate(11, paint.PAL["steel3"], 1.0, rim=paint.PAL["yellow"]),
        "ground.tga": tiles.floor_tile(12),
        "closed_far.tga": tiles.steel_plate(11, paint.PAL["steel2"], 0.72),
        "mine.tga": tiles.mine_tile(12),
        "crater.tga": tiles.crater_tile(12),
        "hover.tga": tiles.hover_tile(),
        "wall.tga": tiles.wall_tile(14),
        "pad.tga": tiles.pad_tile(15),
        "exit.tga": tiles.exit_tile(16),
        "robot.tga": tiles.robot_tile(17),
        "blast.tga": tiles.blast_sheet(100),
        "glow.tga": tiles.glow_tile(),
        "flag.tga": tiles.flag_tile(),
        "border_corner.tga": tiles.corner_tile(18),
        "backdrop.tga": tiles.backdrop_tile(19),
        "border_side.tga": tiles.edge_tile(True),
        "border_edge.tga": tiles.edge_tile(False),
    }
    for name, a in made.items():
        save_tga(a, TILE_DIR + "/" + name)
    lines = [str(len(TILE_FILES))] + ["data\\sprites\\map\\" + n for n in TILE_FILES]
    write_text("data/sprites/map_sprites.txt", "\n".join(lines) + "\n", "ascii")
    return made


def make_configs():
    write_text("data/configs/Option.ini",
               "[PLAYER]\nNAME=Сапёр\n\n[SOUND]\nENABLE=true\n\n[RES]\nFULLSCR=false\n")
    # Decimal 0xRRGGBB values: steel fill, black border, dark disabled, light focus ring,
    # hazard yellow under the mouse, bright yellow while pressed.
    colours = [("COLOR", 0x5C636C), ("BORDER", 0x16150F), ("DISABLED", 0x3A3F46),
               ("FOCUSED", 0xC4CAD0), ("MOUSEIN", 0xC89A1C), ("PRESSED", 0xFFD65A)]
    write_text("data/configs/Colors.ini",
               "[GUICOLOR]\n" + "".join("%s=%d\n" % kv for kv in colours))
    names = ["Гайка", "Шуруп", "Болт", "Винтик", "Шестерня", "Пружина", "Заклёпка", "Шайба"]
    values = [400, 320, 250, 190, 140, 100, 60, 30]
    body = "[SCORE]\n"
    for i, (n, v) in enumerate(zip(names, values), 1):
        body += "SCORE%dNAME=%s\nSCORE%dVALUE=%d\n" % (i, n, i, v)
    write_text("data/configs/Scores.ini", body)
    events = "[EVENTS]\nCOUNT=%d\n" % len(levels.LEVELS)
    for i, (name, time, picture) in enumerate(levels.LEVELS, 1):
        rel = "data/maps/level%02d.txt" % i
        with open(path(rel), "wb") as f:
            f.write(levels.level_text(picture, time).encode("ascii"))
        events += "%d=data\\maps\\level%02d.txt\n" % (i, i)
    write_text("data/configs/Events.ini", events)


def make_font():
    try:
        import fontgen
    except ImportError:
        print("  fontgen.py missing: no GUI font")
        return
    fontgen.make_text_font(os.path.join(fontgen.DEJAVU, "DejaVuSans-Bold.ttf"), 20,
                           path("data/GUI/fonts/GUIFont.tga"),
                           path("data/GUI/fonts/GUIFontInfo.ofi"), outline=2,
                           outline_color=(20, 20, 18))


def main():
    only = set(sys.argv[1:])
    if not only or "tiles" in only:
        make_tiles()
    if not only or "gui" in only:
        gui.make_all(path, save_tga)
        gui.make_translated(path, save_tga)
    if not only or "font" in only:
        make_font()
    if not only or "sounds" in only:
        sounds.make_all(path)
    if not only or "configs" in only:
        make_configs()


if __name__ == "__main__":
    main()
