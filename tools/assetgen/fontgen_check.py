#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the bitmap fonts made by fontgen.py (run by hand after regenerating).

    fontgen_check.py                 checks the shipped fonts and that they are up to date
    fontgen_check.py --nfa F --bmp T checks one sparkfuse font
    fontgen_check.py --desc D --page P [--mask M]   checks one .ofi/.zfi font

For every font: all codes 32..255 present once; rectangles inside the page, apart from each
other, and ringed by transparent texels; the unassigned and control codes empty; every
printable character has ink. For .nfa also: 4484 bytes, zero filler bytes, each rectangle
exactly glyphWidth x height whole texels, a 32-bit BMP texture with alpha. The shipped fonts
are rebuilt into a scratch folder and must match the committed files byte for byte, which
also proves the generator reproducible.
"""

import argparse
import filecmp
import os
import struct
import sys
import tempfile

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fontgen  # noqa: E402

EMPTY_CODES = {0x7F, 0x98}
BLANK_CODES = {0x20, 0xA0}


class Report:
    def __init__(self, name):
        self.name = name
        self.errors = []

    def fail(self, msg):
        self.errors.append(msg)

    def done(self):
        if self.errors:
            print("FAIL %s" % self.name)
            for e in self.errors[:20]:
                print("   ", e)
            if len(self.errors) > 20:
                print("    ... %d more" % (len(self.errors) - 20))
            return False
        print("ok   %s" % self.name)
        return True


def check_rects(rep, rects, alpha):
    """rects: {code: (x, y, w, h)} with w, h > 0. Inside, disjoint, transparent ring."""
    ph, pw = alpha.shape
    owner = np.full((ph, pw), -1, np.int32)
    for code, (x, y, w, h) in sorted(rects.items()):
        if x < 0 or y < 0 or x + w > pw or y + h > ph:
            rep.fail("glyph %d (%d,%d %dx%d) leaves the %dx%d page" % (code, x, y, w, h, pw, ph))
            continue
        taken = owner[y:y + h, x:x + w]
        if (taken >= 0).any():
            rep.fail("glyph %d overlaps glyph %d" % (code, taken[taken >= 0][0]))
        taken[...] = code
    # A one-texel ring around every rectangle must be transparent and belong to no glyph,
    # so that filtering at the glyph's edge pulls in nothing.
    for code, (x, y, w, h) in sorted(rects.items()):
        x0, y0, x1, y1 = max(0, x - 1), max(0, y - 1), min(pw, x + w + 1), min(ph, y + h + 1)
        ring = np.ones((y1 - y0, x1 - x0), bool)
        ring[y - y0:y - y0 + h, x - x0:x - x0 + w] = False
        if (alpha[y0:y1, x0:x1][ring] != 0).any():
            rep.fail("glyph %d: ink in the margin around it" % code)
        if (owner[y0:y1, x0:x1][ring] >= 0).any():
            rep.fail("glyph %d: no free margin to its neighbour" % code)


def printable_codes():
    return [c for c in range(32, 256)
            if fontgen.cp1251_char(c) is not None and c not in BLANK_CODES]


def check_nfa(nfa_path, bmp_path):
    rep = Report(os.path.relpath(nfa_path))
    with open(nfa_path, "rb") as f:
        data = f.read()
    if len(data) != fontgen.NFA_SIZE:
        rep.fail("file is %d bytes, not %d" % (len(data), fontgen.NFA_SIZE))
        return rep.done()
    if data[1:4] != b"\0\0\0":
        rep.fail("filler after the height is not zero")
    height = data[0]
    if height == 0:
        rep.fail("height 0")
    with open(bmp_path, "rb") as f:
        bmp = f.read()
    if bmp[:2] != b"BM" or struct.unpack_from("<H", bmp, 28)[0] != 32:
        rep.fail("texture is not a 32-bit BMP")
        return rep.done()
    page = fontgen.read_bmp32(bmp_path)
    pw, ph = page.size
    alpha = np.asarray(page)[..., 3]
    rects = {}
    for k in range(fontgen.GLYPH_COUNT):
        code = 32 + k
        off = 4 + 20 * k
        l, t, r, b, gw = struct.unpack_from("<ffffB", data, off)
        if data[off + 17:off + 20] != b"\0\0\0":
            rep.fail("glyph %d: filler bytes not zero" % code)
        x, y, x1, y1 = l * pw, t * ph, r * pw, b * ph
        ix, iy, ix1, iy1 = (int(round(v)) for v in (x, y, x1, y1))
        if max(abs(x - ix), abs(y - iy), abs(x1 - ix1), abs(y1 - iy1)) > 1e-3:
            rep.fail("glyph %d: corners off the texel grid" % code)
        if not (0 <= l < r <= 1 and 0 <= t < b <= 1):
            rep.fail("glyph %d: texture coordinates out of order or range" % code)
            continue
        if ix1 - ix != gw or iy1 - iy != height:
            rep.fail("glyph %d: rectangle %dx%d, glyph %dx%d" % (code, ix1 - ix, iy1 - iy, gw,
                                                                height))
        rects[code] = (ix, iy, ix1 - ix, iy1 - iy)
        inked = (alpha[iy:iy1, ix:ix1] > 0).any()
        step = gw + fontgen.NFA_SPACING
        if code in EMPTY_CODES and (inked or step != 0):
            rep.fail("glyph %d should be empty and take no room" % code)
        if code in BLANK_CODES and (inked or step <= 0):
            rep.fail("blank %d should be empty and step forward" % code)
    for code in printable_codes():
        if code in rects:
            x, y, w, h = rects[code]
            if not (alpha[y:y + h, x:x + w] > 0).any() or w + fontgen.NFA_SPACING <= 0:
                rep.fail("glyph %d has no ink or no step" % code)
    check_rects(rep, rects, alpha)
    return rep.done()


def check_desc(desc_path, page_path, mask_path=None):
    rep = Report(os.path.relpath(desc_path))
    try:
        height, gap, base, glyphs = fontgen.read_description(desc_path)
    except ValueError as e:
        rep.fail(str(e))
        return rep.done()
    if height is None or gap is None or base is None:
        rep.fail("height, gap or base missing")
        return rep.done()
    if not 0 < base <= height:
        rep.fail("base %d outside the line of %d" % (base, height))
    if sorted(glyphs) != list(range(32, 256)):
        rep.fail("codes present: %d of 224" % len(glyphs))
    page = Image.open(page_path)
    if mask_path:
        mask = Image.open(mask_path).convert("L")
        if mask.size != page.size:
            rep.fail("mask %s, page %s" % (mask.size, page.size))
            return rep.done()
        alpha = np.asarray(mask)
        rgb = np.asarray(page.convert("RGB"))
        if (rgb[alpha == 0] != 0).any():
            rep.fail("page not black where the mask is transparent")
    else:
        if page.mode != "RGBA":
            rep.fail("page has no alpha (%s)" % page.mode)
            return rep.done()
        alpha = np.asarray(page)[..., 3]
    rects = {}
    for code, g in glyphs.items():
        if (g.w == 0) != (g.h == 0) or g.w < 0 or g.h < 0:
            rep.fail("glyph %d: size %dx%d" % (code, g.w, g.h))
        elif g.w:
            rects[code] = (g.x, g.y, g.w, g.h)
            # Ink that starts far outside the line points at a wrong baseline.
            if g.yoff < -height // 2 or g.yoff + g.h > height + height // 2:
                rep.fail("glyph %d drawn far off its line (yoff %d, h %d)" % (code, g.yoff,
                                                                              g.h))
    for code in EMPTY_CODES:
        g = glyphs.get(code)
        if g and (g.w or g.advance):
            rep.fail("glyph %d should be empty and take no room" % code)
    for code in BLANK_CODES:
        g = glyphs.get(code)
        if g and (g.w or g.advance <= 0):
            rep.fail("blank %d should be empty and step forward" % code)
    for code in printable_codes():
        g = glyphs.get(code)
        if g and (not g.w or g.advance <= 0):
            rep.fail("glyph %d has no ink or no advance" % code)
        elif g and not (alpha[g.y:g.y + g.h, g.x:g.x + g.w] > 0).any():
            rep.fail("glyph %d: its rectangle is blank" % code)
    check_rects(rep, rects, alpha)
    return rep.done()


def check_project():
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        made = fontgen.project_fonts(tmp)
        for name, paths in made.items():
            for role, path in sorted(paths.items()):
                committed = os.path.join(fontgen.REPO, os.path.relpath(path, tmp))
                if not os.path.exists(committed):
                    print("FAIL %s missing" % os.path.relpath(committed, fontgen.REPO))
                    ok = False
                elif not filecmp.cmp(path, committed, shallow=False):
                    print("FAIL %s differs from a fresh build" %
                          os.path.relpath(committed, fontgen.REPO))
                    ok = False
        again = tempfile.mkdtemp(dir=tmp)
        fontgen.project_fonts(again)
        for paths in made.values():
            for path in paths.values():
                twin = os.path.join(again, os.path.relpath(path, tmp))
                if not filecmp.cmp(path, twin, shallow=False):
                    print("FAIL two builds of %s differ" % os.path.relpath(path, tmp))
                    ok = False
    for name, form, _, _, outputs, _ in fontgen.PROJECT_FONTS:
        p = {k: os.path.join(fontgen.REPO, v) for k, v in outputs.items()}
        if not all(os.path.exists(v) for v in p.values()):
            continue
        if form == "nfa":
            ok &= check_nfa(p["nfa"], p["bmp"])
        else:
            ok &= check_desc(p["desc"], p["page"], p.get("mask"))
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--nfa")
    ap.add_argument("--bmp")
    ap.add_argument("--desc")
    ap.add_argument("--page")
    ap.add_argument("--mask")
    a = ap.parse_args()
    if a.nfa:
        ok = check_nfa(a.nfa, a.bmp)
    elif a.desc:
        ok = check_desc(a.desc, a.page, a.mask)
    else:
        ok = check_project()
    print("all fonts ok" if ok else "FONT CHECK FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
