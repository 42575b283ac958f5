#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Bitmap fonts for the games: glyph atlases of code page 1251 (characters 32..255).

Glyphs are rasterised from a TrueType font (the DejaVu family is on every machine) with
FreeType antialiasing, optionally made bolder, ringed with a dark outline that keeps white
text readable on any background, and given a soft drop shadow. Glyphs are white so that the
engine's current drawing colour tints them; every glyph keeps a transparent margin in the
page so that texture filtering never pulls in a neighbour.

Three forms are written:

1. ZETRA font: a page picture plus a text description ".ofi". PNG and TGA pages carry alpha.
   GIF has none, so a GIF page is white glyphs (outline baked in) on black, and a separate
   greyscale GIF mask (white = opaque) is written beside it; the engine loads the mask first.

2. ZenGL font: the same text description, named ".zfi", plus its PNG page with alpha.

   Description (both forms), one record per line, '#' starts a comment:
       MFFONT 1
       height <line height>
       gap <extra letter step>
       base <baseline from the top of a line>
       glyph <code> <x> <y> <w> <h> <xoff> <yoff> <advance>
   (x, y, w, h) is the glyph rectangle in the page; it is drawn at pen + (xoff, yoff), the pen
   sitting at the top-left of the line. Glyphs without ink have w = h = 0.

3. sparkfuse font: "font.nfa", 4484 bytes, little-endian: byte 0 the line height, three zero
   bytes, then for codes 32..255 a 20-byte entry: texLeft, texTop, texRight, texBottom as
   32-bit floats in 0..1 of the texture (top-left origin), glyphWidth as one byte and three
   zero bytes. The game draws every glyph as a quad glyphWidth wide and `height` high and
   steps glyphWidth + spacing (always -2), so each glyph owns a full-height cell of exactly
   glyphWidth x height texels; glyphWidth is the letter step (advance plus outline) plus two,
   so the -2 step lands on the letter step while the outline hangs into the neighbour's cell.
   The height is even so that the half-height centring stays on whole texels. Its texture
   is a 32-bit BMP with alpha ("font.bmp").

Code 0x98 is unassigned in code page 1251 and 0x7F is a control code: both get empty glyphs
that take no room. A character the TrueType font lacks also gets an empty glyph, never a
substitute such as '?'.

Same arguments, same bytes: nothing depends on time, locale or dictionary order.

Usage:
    fontgen.py zetra  --font F --size N --page out.png|.tga|.gif [--mask m.gif] --desc out.ofi
    fontgen.py zengl  --font F --size N --page out.png --desc out.zfi
    fontgen.py nfa    --font F --size N --nfa font.nfa --bmp font.bmp
    fontgen.py preview --desc out.ofi --page out.png --out preview.png [--scale 2]
    fontgen.py preview --nfa font.nfa --bmp font.bmp --out preview.png
    fontgen.py project      (rebuilds the fonts this repository ships)
Common options: --outline PX --outline-color RRGGBB --shadow DX,DY,BLUR,OPACITY --bold PX
    --padding PX --page-width PX --gap PX --extra PX (nfa: extra letter spacing)
"""

import argparse
import io
import math
import os
import struct
import sys
import unicodedata
from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

FIRST_CODE = 32
LAST_CODE = 255
GLYPH_COUNT = LAST_CODE - FIRST_CODE + 1  # 224
NFA_SIZE = 4 + 20 * GLYPH_COUNT  # 4484

DEJAVU = "/usr/share/fonts/truetype/dejavu"
PREVIEW_TEXT = ("Съешь же ещё этих мягких французских булок — "
                "The quick brown fox 0123456789")


def cp1251_char(code):
    """The Unicode character of a code page 1251 code, or None if the code is unassigned."""
    try:
        ch = bytes([code]).decode("cp1251")
    except UnicodeDecodeError:
        return None
    if unicodedata.category(ch) == "Cc":
        return None
    return ch


# --- TrueType character map ------------------------------------------------------------
# PIL draws the font's .notdef box for characters it lacks, so coverage is read from the
# font's own cmap instead of guessed from pixels.

def font_charset(path):
    with open(path, "rb") as f:
        data = f.read()
    num_tables = struct.unpack_from(">H", data, 4)[0]
    cmap_off = None
    for i in range(num_tables):
        tag, _, off, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
        if tag == b"cmap":
            cmap_off = off
    if cmap_off is None:
        return set()
    chars = set()
    n = struct.unpack_from(">H", data, cmap_off + 2)[0]
    for i in range(n):
        pid, eid, sub = struct.unpack_from(">HHI", data, cmap_off + 4 + 8 * i)
        if not ((pid == 3 and eid in (1, 10)) or pid == 0):
            continue
        base = cmap_off + sub
        fmt = struct.unpack_from(">H", data, base)[0]
        if fmt == 4:
            segx2 = struct.unpack_from(">H", data, base + 6)[0]
            seg = segx2 // 2
            ends = struct.unpack_from(">%dH" % seg, data, base + 14)
            starts = struct.unpack_from(">%dH" % seg, data, base + 16 + segx2)
            deltas = struct.unpack_from(">%dh" % seg, data, base + 16 + 2 * segx2)
            ro_pos = base + 16 + 3 * segx2
            ranges = struct.unpack_from(">%dH" % seg, data, ro_pos)
            for s in range(seg):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if ranges[s] == 0:
                        gid = (c + deltas[s]) & 0xFFFF
                    else:
                        p = ro_pos + 2 * s + ranges[s] + 2 * (c - starts[s])
                        gid = struct.unpack_from(">H", data, p)[0]
                        if gid:
                            gid = (gid + deltas[s]) & 0xFFFF
                    if gid:
                        chars.add(c)
        elif fmt == 12:
            ngroups = struct.unpack_from(">I", data, base + 12)[0]
            for g in range(ngroups):
                s, e, gid = struct.unpack_from(">III", data, base + 16 + 12 * g)
                for c in range(s, e + 1):
                    if gid + (c - s):
                        chars.add(c)
    return chars


# --- Glyph rendering --------------------------------------------------------------------

@dataclass
class Style:
    font: str
    size: int
    outline: int = 1
    outline_color: tuple = (0, 0, 0)
    shadow: tuple = None  # (dx, dy, blur radius, opacity 0..1)
    bold: int = 0
    padding: int = 1


@dataclass
class RenderedGlyph:
    code: int
    rgba: np.ndarray  # float32 h x w x 4, straight alpha 0..1; empty when no ink
    left: int  # ink box relative to the glyph origin (x right, y down from the baseline)
    top: int
    advance: int
    empty: bool


def _disc_weights(radius):
    """Coverage of a disc of radius r + 0.5 over each neighbour pixel (8 x 8 subsamples):
    used as a max-filter so the outline is round and antialiased rather than square."""
    r = radius + 0.5
    n = int(math.ceil(r))
    sub = (np.arange(8) + 0.5) / 8 - 0.5
    weights = []
    for dy in range(-n, n + 1):
        for dx in range(-n, n + 1):
            xs = dx + sub[None, :]
            ys = dy + sub[:, None]
            w = float(np.mean((xs * xs + ys * ys) <= r * r))
            if w > 0.01:
                weights.append((dx, dy, w))
    return weights


def _shift(a, dx, dy):
    out = np.zeros_like(a)
    h, w = a.shape
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = a[ys, xs]
    return out


class GlyphRenderer:
    def __init__(self, style):
        self.style = style
        self.font = ImageFont.truetype(style.font, style.size,
                                       layout_engine=ImageFont.Layout.BASIC)
        self.ascent, self.descent = self.font.getmetrics()
        self.charset = font_charset(style.font)
        s = style
        self.margin = s.outline + s.bold + 2 + (
            (abs(s.shadow[0]) + abs(s.shadow[1]) + 3 * int(math.ceil(s.shadow[2])))
            if s.shadow else 0)
        self.disc = _disc_weights(s.outline) if s.outline > 0 else []

    def render(self, code):
        s = self.style
        ch = cp1251_char(code)
        if ch is None or (ch != " " and ord(ch) not in self.charset):
            return RenderedGlyph(code, np.zeros((0, 0, 4), np.float32), 0, 0, 0, True)
        advance = int(round(self.font.getlength(ch))) + s.bold
        if ch.isspace():
            return RenderedGlyph(code, np.zeros((0, 0, 4), np.float32), 0, 0, advance, True)
        m = self.margin
        width = 3 * s.size + 2 * m
        height = 2 * s.size + 2 * m
        ox, oy = m + s.size, m + self.ascent + s.size // 2
        img = Image.new("L", (width, height), 0)
        ImageDraw.Draw(img).text((ox, oy), ch, font=self.font, fill=255, anchor="ls")
        cov = np.asarray(img, np.float32) / 255.0
        if s.bold:
            base = cov
            for i in range(1, s.bold + 1):
                cov = np.maximum(cov, _shift(base, i, 0))
        if s.outline:
            ring = np.zeros_like(cov)
            for dx, dy, w in self.disc:
                ring = np.maximum(ring, _shift(cov, dx, dy) * w)
        else:
            ring = cov
        # Glyph over outline, straight alpha.
        alpha = cov + ring * (1 - cov)
        oc = np.array(s.outline_color, np.float32) / 255.0
        col = np.empty(cov.shape + (3,), np.float32)
        safe = np.where(alpha > 0, alpha, 1)
        for c in range(3):
            col[..., c] = (cov + ring * (1 - cov) * oc[c]) / safe
        if s.shadow:
            dx, dy, blur, opacity = s.shadow
            sh = Image.fromarray(np.clip(_shift(alpha, int(dx), int(dy)) * 255 + 0.5, 0, 255)
                                 .astype(np.uint8), "L")
            if blur > 0:
                sh = sh.filter(ImageFilter.GaussianBlur(blur))
            sa = np.asarray(sh, np.float32) / 255.0 * opacity
            total = alpha + sa * (1 - alpha)
            safe = np.where(total > 0, total, 1)
            for c in range(3):
                col[..., c] = (col[..., c] * alpha) / safe  # shadow colour is black
            alpha = total
        a8 = np.floor(alpha * 255 + 0.5)
        ys, xs = np.nonzero(a8 > 0)
        if len(xs) == 0:
            return RenderedGlyph(code, np.zeros((0, 0, 4), np.float32), 0, 0, advance, True)
        x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
        rgba = np.dstack([col, alpha])[y0:y1, x0:x1].astype(np.float32)
        return RenderedGlyph(code, rgba, int(x0 - ox), int(y0 - oy), advance, False)


def _to_rgba8(rgba, empty_rgb):
    """Quantise straight-alpha floats; fully transparent texels take `empty_rgb` so that a
    filtered edge fades towards the outline colour instead of an arbitrary one."""
    a = np.floor(rgba[..., 3] * 255 + 0.5)
    out = np.empty(rgba.shape[:2] + (4,), np.uint8)
    for c in range(3):
        v = np.floor(rgba[..., c] * 255 + 0.5)
        out[..., c] = np.where(a > 0, v, empty_rgb[c])
    out[..., 3] = a
    return out


def _empty_rgb(style):
    return tuple(style.outline_color) if style.outline else (255, 255, 255)


# --- Text atlas (ZETRA .ofi / ZenGL .zfi) ------------------------------------------------

@dataclass
class Glyph:
    code: int
    x: int = 0
    y: int = 0
    w: int = 0
    h: int = 0
    xoff: int = 0
    yoff: int = 0
    advance: int = 0


@dataclass
class Atlas:
    page: Image.Image  # RGBA
    glyphs: list  # 224 Glyph, index = code - 32
    height: int
    base: int
    gap: int
    style: Style = None
    comment: str = ""


def _next_pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def _shelf_pack(sizes, page_width, padding):
    """Packs (key, w, h) boxes tallest first into shelves; returns positions and height.
    Every box keeps `padding` transparent texels on each side."""
    order = sorted(sizes, key=lambda t: (-t[2], -t[1], t[0]))
    pos = {}
    x = y = shelf_h = 0
    for key, w, h in order:
        cw, ch = w + 2 * padding, h + 2 * padding
        if cw > page_width:
            raise ValueError("glyph %d (%d px) is wider than the page" % (key, w))
        if x + cw > page_width:
            y += shelf_h
            x = shelf_h = 0
        pos[key] = (x + padding, y + padding)
        x += cw
        shelf_h = max(shelf_h, ch)
    return pos, y + shelf_h


def build_atlas(font, size, outline=1, outline_color=(0, 0, 0), shadow=None, bold=0,
                padding=1, page_width=256, gap=0, pow2_height=True):
    style = Style(font, size, outline, tuple(outline_color), shadow, bold, padding)
    r = GlyphRenderer(style)
    rendered = [r.render(c) for c in range(FIRST_CODE, LAST_CODE + 1)]
    # The line box holds the font's ascent and descent plus the outline on both sides;
    # the pen's origin sits `base` below the top of the line.
    base = r.ascent + outline
    height = r.ascent + r.descent + 2 * outline
    inked = [g for g in rendered if not g.empty]
    pos, used_h = _shelf_pack([(g.code, g.rgba.shape[1], g.rgba.shape[0]) for g in inked],
                              page_width, padding)
    page_h = _next_pow2(used_h) if pow2_height else used_h
    page = np.zeros((page_h, page_width, 4), np.uint8)
    page[..., :3] = _empty_rgb(style)
    glyphs = []
    for g in rendered:
        if g.empty:
            glyphs.append(Glyph(g.code, advance=g.advance + (outline if g.advance else 0)))
            continue
        x, y = pos[g.code]
        h, w = g.rgba.shape[:2]
        page[y:y + h, x:x + w] = _to_rgba8(g.rgba, _empty_rgb(style))
        # The glyph's origin sits `outline` right of the pen, and the step grows by the
        # outline: neighbours then share one ring between them, and a ring never covers the
        # white of the glyph before it.
        glyphs.append(Glyph(g.code, x, y, w, h, g.left + outline, g.top + base,
                            g.advance + outline))
    name = os.path.splitext(os.path.basename(font))[0]
    comment = "%s %d px, outline %d, bold %d%s" % (
        name, size, outline, bold, ", shadow %s" % (shadow,) if shadow else "")
    return Atlas(Image.fromarray(page, "RGBA"), glyphs, height, base, gap, style, comment)


def description_text(atlas):
    lines = ["MFFONT 1", "# " + atlas.comment, "height %d" % atlas.height,
             "gap %d" % atlas.gap, "base %d" % atlas.base]
    for g in atlas.glyphs:
        lines.append("glyph %d %d %d %d %d %d %d %d" % (g.code, g.x, g.y, g.w, g.h, g.xoff,
                                                      g.yoff, g.advance))
    return "\n".join(lines) + "\n"


def _write_bytes(path, data):
    d = os.path.dirname(os.path.abspath(path))
    os.makedirs(d, exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def _save_image(img, path, fmt, **kw):
    buf = io.BytesIO()
    img.save(buf, fmt, **kw)
    _write_bytes(path, buf.getvalue())


def save_page(atlas, page_path, mask_path=None):
    """Writes the page in the format of its extension; a GIF page needs a mask path."""
    ext = os.path.splitext(page_path)[1].lower()
    arr = np.asarray(atlas.page)
    if ext == ".png":
        _save_image(atlas.page, page_path, "PNG", optimize=False, compress_level=9)
    elif ext == ".tga":
        _save_image(atlas.page, page_path, "TGA", compression=None)
    elif ext == ".gif":
        if not mask_path:
            raise ValueError("a GIF page has no alpha: give a mask path")
        a = arr[..., 3].astype(np.float32) / 255.0
        # Glyphs on black: the colour is what shows where the mask is opaque.
        rgb = np.floor(arr[..., :3].astype(np.float32) * (a[..., None] > 0) + 0.5)
        rgb = rgb.astype(np.uint8)
        _save_image(_to_gif(rgb), page_path, "GIF")
        _save_image(Image.fromarray(arr[..., 3].copy(), "L"), mask_path, "GIF")
    else:
        raise ValueError("unknown page format: " + page_path)


def _to_gif(rgb):
    """A palette picture without dithering; grey pictures map exactly."""
    if np.all(rgb[..., 0] == rgb[..., 1]) and np.all(rgb[..., 1] == rgb[..., 2]):
        return Image.fromarray(rgb[..., 0].copy(), "L")
    return Image.fromarray(rgb, "RGB").quantize(256, method=Image.Quantize.MEDIANCUT,
                                                dither=Image.Dither.NONE)


def make_text_font(font, size, page_path, desc_path, mask_path=None, **opts):
    atlas = build_atlas(font, size, **opts)
    save_page(atlas, page_path, mask_path)
    _write_bytes(desc_path, description_text(atlas).encode("ascii"))
    return atlas


make_zetra_font = make_text_font


def make_zengl_font(font, size, page_path, desc_path, **opts):
    if not page_path.lower().endswith(".png"):
        raise ValueError("the ZenGL page is a PNG")
    return make_text_font(font, size, page_path, desc_path, **opts)


def read_description(path):
    """Parses a description; returns (height, gap, base, {code: Glyph})."""
    height = gap = base = None
    glyphs = {}
    with open(path, encoding="ascii") as f:
        lines = [ln.strip() for ln in f]
    if not lines or lines[0] != "MFFONT 1":
        raise ValueError("%s: not a font description" % path)
    for ln in lines[1:]:
        if not ln or ln.startswith("#"):
            continue
        p = ln.split()
        if p[0] == "height":
            height = int(p[1])
        elif p[0] == "gap":
            gap = int(p[1])
        elif p[0] == "base":
            base = int(p[1])
        elif p[0] == "glyph" and len(p) == 9:
            g = Glyph(*map(int, p[1:]))
            if g.code in glyphs:
                raise ValueError("%s: glyph %d twice" % (path, g.code))
            glyphs[g.code] = g
        else:
            raise ValueError("%s: bad line %r" % (path, ln))
    return height, gap, base, glyphs


# --- sparkfuse font (.nfa + 32-bit BMP) -------------------------------------------------

@dataclass
class NfaFont:
    height: int
    rects: list  # 224 (x, y, w) in texels; every cell is w x height
    page: Image.Image  # RGBA
    style: Style = None


NFA_SPACING = -2  # what the game always passes


def build_nfa(font, size, outline=1, outline_color=(0, 0, 0), shadow=None, bold=0,
              padding=1, page_width=512, extra=0, pow2_height=True):
    style = Style(font, size, outline, tuple(outline_color), shadow, bold, padding)
    r = GlyphRenderer(style)
    rendered = [r.render(c) for c in range(FIRST_CODE, LAST_CODE + 1)]
    inked = [g for g in rendered if not g.empty]
    # Cell rows: from the highest ink to the lowest over the whole set (so accents and
    # descenders are never cut), evened up so that half the height is a whole texel.
    top = min(g.top for g in inked)
    bottom = max(g.top + g.rgba.shape[0] for g in inked)
    height = bottom - top
    if height % 2:
        height += 1
    if height > 255:
        raise ValueError("line height %d does not fit one byte" % height)
    cells = []
    for g in rendered:
        step = g.advance + outline + extra if g.advance else 0
        w = step - NFA_SPACING  # the game steps glyphWidth - 2
        if g.empty:
            cells.append((g.code, w, None, 0))
            continue
        ink_w = g.rgba.shape[1]
        # The pen sits `outline` texels into the cell; a glyph that overhangs its advance
        # is moved inside (or its cell widened) rather than cut.
        left = g.left + outline
        if left < 0:
            left = 0
        if left + ink_w > w:
            left = max(0, w - ink_w)
        w = max(w, left + ink_w)
        if w > 255:
            raise ValueError("glyph %d too wide" % g.code)
        cells.append((g.code, w, g, left))
    pos, used_h = _shelf_pack([(c[0], c[1], height) for c in cells], page_width, padding)
    page_h = _next_pow2(used_h) if pow2_height else used_h
    page = np.zeros((page_h, page_width, 4), np.uint8)
    page[..., :3] = _empty_rgb(style)
    rects = []
    for code, w, g, left in cells:
        x, y = pos[code]
        rects.append((x, y, w))
        if g is None:
            continue
        gh, gw = g.rgba.shape[:2]
        gy = y + g.top - top
        page[gy:gy + gh, x + left:x + left + gw] = _to_rgba8(g.rgba, _empty_rgb(style))
    return NfaFont(height, rects, Image.fromarray(page, "RGBA"), style)


def nfa_bytes(nfa):
    pw, ph = nfa.page.size
    out = bytearray(NFA_SIZE)
    out[0] = nfa.height
    for k, (x, y, w) in enumerate(nfa.rects):
        struct.pack_into("<ffffB", out, 4 + 20 * k, x / pw, y / ph, (x + w) / pw,
                         (y + nfa.height) / ph, w)
    return bytes(out)


def bmp32_bytes(img):
    """32-bit BMP with an alpha channel (BITMAPV5HEADER, BI_BITFIELDS, bottom-up rows): the
    header form that common loaders read with alpha rather than as a padding byte."""
    arr = np.asarray(img.convert("RGBA"))
    h, w = arr.shape[:2]
    bgra = arr[::-1, :, [2, 1, 0, 3]].tobytes()
    header_size = 124
    off = 14 + header_size
    file_header = struct.pack("<2sIHHI", b"BM", off + len(bgra), 0, 0, off)
    info = struct.pack("<IiiHHIIiiII", header_size, w, h, 1, 32, 3, len(bgra), 2835, 2835,
                       0, 0)
    info += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += b"sRGB"[::-1]  # LCS_sRGB, stored as the little-endian 'sRGB' tag
    info += bytes(36)  # endpoints (unused for sRGB)
    info += struct.pack("<III", 0, 0, 0)  # gamma
    info += struct.pack("<IIII", 4, 0, 0, 0)  # LCS_GM_IMAGES, no profile
    assert len(info) == header_size
    return file_header + info + bgra


def make_nfa_font(font, size, nfa_path, bmp_path, **opts):
    nfa = build_nfa(font, size, **opts)
    _write_bytes(nfa_path, nfa_bytes(nfa))
    _write_bytes(bmp_path, bmp32_bytes(nfa.page))
    return nfa


make_sparkfuse_font = make_nfa_font


def read_nfa(path):
    """Returns (height, [(texLeft, texTop, texRight, texBottom, glyphWidth)] * 224)."""
    with open(path, "rb") as f:
        data = f.read()
    data = data[:NFA_SIZE].ljust(NFA_SIZE, b"\0")
    entries = [struct.unpack_from("<ffffB", data, 4 + 20 * k) for k in range(GLYPH_COUNT)]
    return data[0], entries


def read_bmp32(path):
    with open(path, "rb") as f:
        data = f.read()
    off = struct.unpack_from("<I", data, 10)[0]
    hsize, w, h, _, bpp, comp = struct.unpack_from("<IiiHHI", data, 14)
    if bpp != 32 or comp != 3:
        raise ValueError("%s: not a 32-bit bitfield BMP" % path)
    masks = struct.unpack_from("<IIII", data, 54)
    if masks != (0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000):
        raise ValueError("%s: unexpected channel masks" % path)
    arr = np.frombuffer(data, np.uint8, abs(w) * abs(h) * 4, off).reshape(abs(h), abs(w), 4)
    if h > 0:
        arr = arr[::-1]
    return Image.fromarray(arr[..., [2, 1, 0, 3]].copy(), "RGBA")


# --- Previews, composed from the written files ------------------------------------------

def _encode(text):
    return text.encode("cp1251")


def _load_page(page_path, mask_path=None):
    img = Image.open(page_path)
    img.load()
    if mask_path:
        rgb = img.convert("RGB")
        mask = Image.open(mask_path).convert("L")
        rgb.putalpha(mask)
        return rgb
    return img.convert("RGBA")


def _compose(canvas, glyph_img, x, y, tint):
    g = np.asarray(glyph_img, np.float32) / 255.0
    if g.size == 0:
        return
    h, w = g.shape[:2]
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(canvas.shape[1], x + w), min(canvas.shape[0], y + h)
    if x1 <= x0 or y1 <= y0:
        return
    src = g[y0 - y:y1 - y, x0 - x:x1 - x]
    a = src[..., 3:4]
    col = src[..., :3] * np.array(tint, np.float32)[None, None, :] / 255.0
    dst = canvas[y0:y1, x0:x1]
    canvas[y0:y1, x0:x1] = col * a + dst * (1 - a)


def _backdrop(w, h):
    """Half dark, half bright checks: the text must read on both."""
    yy, xx = np.mgrid[0:h, 0:w]
    checks = ((xx // 16 + yy // 16) % 2).astype(np.float32)
    dark = np.stack([0.16 + 0.04 * checks, 0.20 + 0.04 * checks, 0.28 + 0.04 * checks], -1)
    light = np.stack([0.86 + 0.08 * checks, 0.90 + 0.06 * checks, 0.80 + 0.06 * checks], -1)
    return np.where((xx < w // 2)[..., None], dark, light)


def preview_text_font(desc_path, page_path, out_path, mask_path=None, scale=1,
                      text=PREVIEW_TEXT):
    height, gap, base, glyphs = read_description(desc_path)
    page = _load_page(page_path, mask_path)
    lines = [text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
             "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
             "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ №«»…–—‘’“”•€ Level 3: 120 s"]
    tints = [(255, 255, 255), (255, 220, 90), (140, 220, 255), (255, 255, 255)]

    def glyph(c):
        g = glyphs[c]
        box = (g.x, g.y, g.x + g.w, g.y + g.h) if g.w and g.h else None
        return box, g.xoff, g.yoff, g.advance + gap

    _preview(page, lines, tints, height, glyph, out_path, scale)


def preview_nfa_font(nfa_path, bmp_path, out_path, scale=1, text=PREVIEW_TEXT,
                     spacing=NFA_SPACING):
    height, entries = read_nfa(nfa_path)
    page = read_bmp32(bmp_path)
    pw, ph = page.size
    lines = [text, "Reset  Menu  Best times  Easy 9x9  Medium 16x16  Expert 30x16",
             "You won! Time: 123  Flags: 40  Loading... Please wait.",
             "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя"]
    # The tints the game draws its text in: white, red under the mouse, orange titles.
    tints = [(255, 255, 255), (255, 0, 0), (210, 120, 30), (255, 255, 255)]

    def glyph(c):
        l, t, r, b, gw = entries[c - 32]
        return (round(l * pw), round(t * ph), round(r * pw), round(b * ph)), 0, 0, gw + spacing

    _preview(page, lines, tints, height, glyph, out_path, scale)


def _preview(page, lines, tints, height, glyph, out_path, scale):
    """Writes each line in its tint on the checked backdrop and saves the picture.
    `glyph(code)` is the character's box on `page` (None: nothing to draw), its offset
    from the pen and the pen's advance."""
    w = max(sum(glyph(c)[3] for c in _encode(s)) for s in lines) + 20
    h = height * len(lines) + 20
    canvas = _backdrop(w, h)
    for i, (s, tint) in enumerate(zip(lines, tints)):
        pen_x, pen_y = 10, 10 + i * height
        for c in _encode(s):
            box, dx, dy, advance = glyph(c)
            if box is not None:
                _compose(canvas, page.crop(box), pen_x + dx, pen_y + dy, tint)
            pen_x += advance
    _save_preview(canvas, out_path, scale)


def _save_preview(canvas, out_path, scale):
    img = Image.fromarray(np.clip(canvas * 255 + 0.5, 0, 255).astype(np.uint8), "RGB")
    if scale != 1:
        img = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
    img.save(out_path)


# --- The fonts this repository ships ---------------------------------------------------

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# (name, form, TrueType file, pixel size, outputs relative to the repository, style)
PROJECT_FONTS = [
    ("sans16", "zetra", "DejaVuSans.ttf", 16,
     {"page": "engines/core/tests/data/fonts/sans16.png",
      "desc": "engines/core/tests/data/fonts/sans16.ofi"},
     dict(outline=1)),
    ("serif24_outline", "zetra", "DejaVuSerif-Bold.ttf", 24,
     {"page": "engines/core/tests/data/fonts/serif24_outline.png",
      "desc": "engines/core/tests/data/fonts/serif24_outline.ofi"},
     dict(outline=2)),
    # Bold sans at 15 px: a 20 px line, compact enough for captions beside 24 px cells.
    ("sparkfuse", "nfa", "DejaVuSans-Bold.ttf", 15,
     {"nfa": "assets/sparkfuse/data/font.nfa",
      "bmp": "tools/assetgen/sparkfuse/texpack/font.bmp"},
     dict(outline=1, outline_color=(24, 30, 46), padding=1, page_width=512, extra=0)),
]


def project_fonts(root=REPO, preview_dir=None):
    """Builds the fonts of PROJECT_FONTS under `root`; returns {name: {role: path}}."""
    made = {}
    for name, form, ttf, size, outputs, style in PROJECT_FONTS:
        paths = {k: os.path.join(root, v) for k, v in outputs.items()}
        font = os.path.join(DEJAVU, ttf)
        if form == "nfa":
            make_nfa_font(font, size, paths["nfa"], paths["bmp"], **style)
        else:
            make_text_font(font, size, paths["page"], paths["desc"], paths.get("mask"),
                           **style)
        made[name] = paths
        if preview_dir:
            for sc in (1, 2):
                out = os.path.join(preview_dir, "fontpreview-%s-%dx.png" % (name, sc))
                if form == "nfa":
                    preview_nfa_font(paths["nfa"], paths["bmp"], out, scale=sc)
                else:
                    preview_text_font(paths["desc"], paths["page"], out, paths.get("mask"),
                                      scale=sc)
    return made


# --- Command line -----------------------------------------------------------------------

def _colour(s):
    s = s.lstrip("#")
    if len(s) != 6:
        raise argparse.ArgumentTypeError("colour is RRGGBB")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def _shadow(s):
    p = [float(v) for v in s.split(",")]
    if len(p) != 4:
        raise argparse.ArgumentTypeError("shadow is DX,DY,BLUR,OPACITY")
    return (int(p[0]), int(p[1]), p[2], p[3])


def _font_path(s):
    if os.path.exists(s):
        return s
    p = os.path.join(DEJAVU, s if s.endswith(".ttf") else s + ".ttf")
    if os.path.exists(p):
        return p
    raise argparse.ArgumentTypeError("no font " + s)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="cmd", required=True)

    def style_args(p, page_width):
        p.add_argument("--font", type=_font_path, required=True,
                       help="TTF path or DejaVu name (e.g. DejaVuSans-Bold)")
        p.add_argument("--size", type=int, required=True, help="pixel size")
        p.add_argument("--outline", type=int, default=1)
        p.add_argument("--outline-color", type=_colour, default=(0, 0, 0))
        p.add_argument("--shadow", type=_shadow, default=None)
        p.add_argument("--bold", type=int, default=0)
        p.add_argument("--padding", type=int, default=1)
        p.add_argument("--page-width", type=int, default=page_width)

    for name in ("zetra", "zengl"):
        p = sub.add_parser(name)
        style_args(p, 256)
        p.add_argument("--gap", type=int, default=0)
        p.add_argument("--page", required=True)
        p.add_argument("--desc", required=True)
        if name == "zetra":
            p.add_argument("--mask", default=None)
    p = sub.add_parser("nfa")
    style_args(p, 512)
    p.add_argument("--extra", type=int, default=0)
    p.add_argument("--nfa", required=True)
    p.add_argument("--bmp", required=True)
    p = sub.add_parser("preview")
    p.add_argument("--desc")
    p.add_argument("--page")
    p.add_argument("--mask")
    p.add_argument("--nfa")
    p.add_argument("--bmp")
    p.add_argument("--out", required=True)
    p.add_argument("--scale", type=int, default=1)
    p = sub.add_parser("project")
    p.add_argument("--root", default=REPO, help="write under this folder instead")
    p.add_argument("--preview-dir", default=None)
    a = ap.parse_args(argv)

    if a.cmd in ("zetra", "zengl", "nfa"):
        style = dict(outline=a.outline, outline_color=a.outline_color, shadow=a.shadow,
                     bold=a.bold, padding=a.padding, page_width=a.page_width)
        if a.cmd == "nfa":
            make_nfa_font(a.font, a.size, a.nfa, a.bmp, extra=a.extra, **style)
        elif a.cmd == "zengl":
            make_zengl_font(a.font, a.size, a.page, a.desc, gap=a.gap, **style)
        else:
            make_zetra_font(a.font, a.size, a.page, a.desc, mask_path=a.mask, gap=a.gap,
                            **style)
    elif a.cmd == "preview":
        if a.nfa:
            preview_nfa_font(a.nfa, a.bmp, a.out, a.scale)
        else:
            preview_text_font(a.desc, a.page, a.out, a.mask, a.scale)
    else:
        project_fonts(a.root, a.preview_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
