# SPDX-License-Identifier: GPL-3.0-or-later
"""Menu background and shading, splash picture, cursor and the pictures of the bottom bar."""
import math

import numpy as np
from PIL import Image

from paint import (PAL, SS, blur, disc, down, flat, layer, light, mask, noise, over, rounded,
                   shade, stripes, text_mask, to_image)
import tiles

W, H = 1024, 768


def riveted_wall(w, h, seed, panel=256):
    """Steel wall panels with seams and rivets, at final size (no supersampling needed)."""
    a = layer(w, h)
    n = noise(w, h, 128, seed, 5)
    col = np.broadcast_to(PAL["steel1"], (h, w, 3)).copy() * (1 + 0.12 * n)[..., None]
    over(a, col, np.ones((h, w), np.float32))
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    seam = (((x % panel) < 3) | ((y % (panel * 3 // 4)) < 3)).astype(np.float32)
    light(a, -0.55 * seam)
    hi = ((((x - 3) % panel) < 2) | (((y - 3) % (panel * 3 // 4)) < 2)).astype(np.float32)
    light(a, 0.18 * hi)
    rv = np.zeros((h, w), np.float32)
    ph = panel * 3 // 4
    for py in range(0, h + ph, ph):
        for px in range(0, w + panel, panel):
            for ox in (14, panel - 14):
                for oy in (14, ph - 14):
                    cx, cy = px + ox, py + oy
                    if 0 <= cx < w and 0 <= cy < h:
                        rv = np.maximum(rv, np.clip(5 - np.hypot(x - cx, y - cy), 0, 1))
    over(a, PAL["steel3"], rv)
    light(a, np.clip(shade(blur(rv, 2), 3.0), -0.5, 0.5), rv)
    return a


def hazard_band(a, y0, y1, period=48, slot=None):
    """A striped band across the picture; `slot` (x0, x1) leaves a dark recessed channel in
    it, out of which a panel of the menu slides."""
    h, w = a.shape[:2]
    band = np.zeros((h, w), np.float32)
    band[y0:y1] = 1
    over(a, PAL["black"], band)
    st = stripes(w, h, period)
    if slot is not None:
        st = st * ((np.arange(w) < slot[0]) | (np.arange(w) >= slot[1]))[None, :]
    over(a, PAL["yellow"], band * st)
    light(a, -0.5 * band * (np.abs(np.mgrid[0:h, 0:w][0] - (y0 + y1) / 2) > (y1 - y0) / 2 - 3))
    if slot is None:
        return
    x0, x1 = slot
    ch = np.zeros((h, w), np.float32)
    ch[y0:y1, x0:x1] = 1
    over(a, PAL["steel0"], ch)
    y, x = np.mgrid[0:h, 0:w]
    # Lit from the upper left: the channel's upper and left walls in shadow, the lower
    # and right ones catching light.
    light(a, -0.45 * ch * ((y < y0 + 3) | (x < x0 + 3)))
    light(a, 0.18 * ch * ((y >= y1 - 2) | (x >= x1 - 2)))


# Where the menu's top and bottom panels slide out: the width of the longer check box
# caption in the GUI font plus the panels' margins, centred.
PANEL_SLOT = (341, 684)

# The lettering of the pictures in other languages, read by the game in place of the
# originals (under lang/LANG/): the subtitles, the painted bar buttons and the panels' slot
# for that language's check box captions ("Full screen" is the longer in English).
TRANSLATIONS = {
    "en": {"subtitle": "ROBOT SAPPER", "splash": "robot sapper", "slot": (376, 649),
           "buttons": {"В меню": "Menu", "Пауза": "Pause", "Начать заново": "Restart",
                       "Выход": "Exit"}},
}


def background(subtitle="РОБОТ-САПЁР", slot=PANEL_SLOT):
    a = riveted_wall(W, H, 31)
    # Light from a lamp at the upper left, falling off to the corners.
    y, x = np.mgrid[0:H, 0:W].astype(np.float32)
    lamp = np.clip(1 - np.hypot((x - 330) / 900, (y - 180) / 700), 0, 1)
    light(a, 0.35 * lamp - 0.25)
    hazard_band(a, 0, 26, slot=slot)
    hazard_band(a, H - 26, H, slot=slot)
    # A big robot stencil on the right, faded into the wall.
    big = down(tiles.robot_layer(1024, 3))  # 256 x 256
    img = to_image(big).rotate(-18, resample=Image.BICUBIC, expand=True)
    big = np.asarray(img, np.float32) / 255.0
    bh, bw = big.shape[:2]
    ox, oy = W - bw - 40, H - bh - 90
    region = a[oy:oy + bh, ox:ox + bw]
    over(region, big[..., :3] * 0.85, big[..., 3] * 0.55)
    # Title stencil, in the room between the name panel at its fullest (110 pixels from
    # the top) and the panel behind the menu buttons (from y 234).
    t = text_mask(W, H, "MINEBOT", "DejaVuSans-Bold.ttf", 74, (W // 2, 162))
    over(a, PAL["black"], np.clip(blur(t, 4) * 2, 0, 1) * 0.7)
    over(a, PAL["yellow"], t)
    light(a, np.clip(shade(blur(t, 2), 3.0), -0.4, 0.4), t)
    sub = text_mask(W, H, subtitle, "DejaVuSans-Bold.ttf", 22, (W // 2, 210))
    over(a, PAL["black"], np.clip(blur(sub, 3) * 2, 0, 1) * 0.7)
    over(a, PAL["steel4"], sub)
    out = flat(a, PAL["steel0"])
    # The picture is colour-keyed on pure white: keep every pixel clear of it.
    out[..., :3] = np.minimum(out[..., :3], 0.92)
    return out


def shadow():
    """Shading over the menu background: dark edges, clear middle."""
    n = 64
    a = np.zeros((n, n, 4), np.float32)
    y, x = np.mgrid[0:n, 0:n].astype(np.float32)
    d = np.hypot((x - n / 2 + 0.5) / (n / 2), (y - n / 2 + 0.5) / (n / 2))
    a[..., 3] = np.clip((d - 0.45) / 0.9, 0, 1) ** 1.4 * 0.85
    return a


def splash(subtitle="робот-сапёр"):
    S2 = 512
    a = riveted_wall(S2, S2, 41, panel=128)
    y, x = np.mgrid[0:S2, 0:S2].astype(np.float32)
    glow = np.clip(1 - np.hypot(x - 256, y - 230) / 260, 0, 1)
    light(a, 0.3 * glow - 0.2)
    hazard_band(a, 0, 22, 40)
    hazard_band(a, S2 - 22, S2, 40)
    bot = down(tiles.robot_layer(1280, 5))  # 320 x 320
    over(a[50:370, 96:416], bot[..., :3], bot[..., 3])
    t = text_mask(S2, S2, "MINEBOT", "DejaVuSans-Bold.ttf", 72, (256, 405))
    over(a, PAL["black"], np.clip(blur(t, 4) * 2, 0, 1) * 0.8)
    over(a, PAL["yellow"], t)
    light(a, np.clip(shade(blur(t, 2), 3.0), -0.4, 0.4), t)
    s = text_mask(S2, S2, subtitle, "DejaVuSans-Bold.ttf", 26, (256, 458))
    over(a, PAL["black"], np.clip(blur(s, 3) * 2, 0, 1) * 0.8)
    over(a, PAL["steel4"], s)
    return flat(a, PAL["steel0"])


def cursor():
    """32 x 32 arrow on the colour key 0x808080; its edge pixels are outline, never a blend
    towards the key."""
    n = 32 * SS
    arrow = [(2, 2), (2, 24), (8, 19), (12, 28), (16, 26), (12, 17), (20, 17)]
    pts = [(x * SS, y * SS) for x, y in arrow]
    body = mask(n, n, lambda d: d.polygon(pts, fill=255))
    out = mask(n, n, lambda d: (d.polygon(pts, fill=255), d.line(pts + [pts[0]], fill=255,
                                                                  width=int(2.2 * SS))))
    a = layer(n, n)
    over(a, PAL["black"], out)
    y, x = np.mgrid[0:n, 0:n].astype(np.float32)
    col = PAL["yellow2"] * (1 - 0.25 * (y / n))[..., None]
    shrink = np.clip(blur(body, SS) * 2 - 1, 0, 1)
    over(a, col, shrink)
    small = down(a)
    rgb = np.where(small[..., 3:4] >= 0.5, small[..., :3], 128 / 255.0)
    img = Image.fromarray(np.clip(np.round(rgb * 255), 0, 255).astype(np.uint8), "RGB")
    return img


# The bottom bar: 128 px high pieces whose lower 70 px are the panel the buttons lie on.
BAR_H = 128
PANEL_TOP = 54


def bar_piece(width, kind, focus):
    """kind: 'l' left end, 'r' right end, 'm' middle. The upper part is transparent."""
    w, h = width * SS, BAR_H * SS
    a = layer(w, h)
    top = PANEL_TOP * SS
    if kind == "m":
        shape = mask(w, h, lambda d: d.rectangle((0, top, w, h), fill=255))
    else:
        # The ends slope up towards the middle.
        if kind == "l":
            pts = [(0, top + 28 * SS), (28 * SS, top), (w, top), (w, h), (0, h)]
        else:
            pts = [(0, top), (w - 28 * SS, top), (w, top + 28 * SS), (w, h), (0, h)]
        shape = mask(w, h, lambda d: d.polygon(pts, fill=255))
    # The middle piece is stretched sideways up to 14 times: everything on it varies
    # only from top to bottom, so the pieces meet without a seam at any width.
    n = np.broadcast_to(noise(w, h, 64, 7 if focus else 5, 4).mean(axis=1, keepdims=True),
                        (h, w))
    base = PAL["steel2"] if not focus else PAL["steel3"]
    col = np.broadcast_to(base, (h, w, 3)).copy() * (1 + 0.07 * n)[..., None]
    over(a, col, shape)
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    # A yellow safety rail with black edges along the upper edge, a bevel below it.
    strip = shape * ((y >= top) & (y < top + 10 * SS))
    over(a, PAL["black"], strip)
    over(a, PAL["yellow"], strip * ((y >= top + 2 * SS) & (y < top + 8 * SS)))
    light(a, 0.3 * ((y >= top + 10 * SS) & (y < top + 13 * SS)), shape)
    light(a, -0.25 * np.clip((y - (h - 20 * SS)) / (20 * SS), 0, 1), shape)
    outline = np.clip(blur(shape, SS) * 2, 0, 1) - shape
    over(a, PAL["steel0"], np.clip(outline * 3, 0, 1))
    if focus:
        # A green status glow along the panel.
        g = np.clip(1 - np.abs(y - (top + 40 * SS)) / (30 * SS), 0, 1) ** 2 * shape
        over(a, PAL["green1"], g * 0.45)
        lamp = (y >= top + 14 * SS) & (y < top + 17 * SS)
        over(a, PAL["green2"], shape * lamp * 0.9)
    return down(a)


BUTTONS = [("В меню", 10, 140), ("Пауза", 160, 105), ("Начать заново", 275, 220),
           ("Выход", 895, 119)]


def label_strip(names=None):
    """W x 64 strip over the lower half of the bar: the painted button captions, the
    separators between the buttons and the light plate under the time display."""
    w, h = W * SS, 64 * SS
    a = layer(w, h)
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    # Time plate: the number is drawn in black at x 515 and the bar at 580..860.
    plate = rounded(w, h, (505 * SS, 8 * SS, 872 * SS, 50 * SS), 6 * SS)
    over(a, PAL["black"], np.clip(blur(plate, 2 * SS) * 2, 0, 1) * 0.8)
    over(a, PAL["steel4"] * 0.96, plate)
    light(a, -0.3 * np.clip(shade(blur(plate, 3 * SS), -6.0), -1, 1), plate)
    # Button captions: light text with a dark outline, centred in each button.
    for caption, bx, bw in BUTTONS:
        t = text_mask(w, h, (names or {}).get(caption, caption), "DejaVuSans-Bold.ttf", 22 * SS,
                      ((bx + bw / 2) * SS, 30 * SS))
        over(a, PAL["black"], np.clip(blur(t, 2 * SS) * 4, 0, 1) * 0.95)
        over(a, PAL["steel4"], t)
    # Thin separators between the button fields.
    for sx in (155, 270, 500, 885):
        sep = ((x >= sx * SS) & (x < (sx + 2) * SS) & (y > 10 * SS) & (y < 56 * SS))
        over(a, PAL["steel0"], sep.astype(np.float32) * 0.8)
    return down(a)


def make_all(path, save_tga):
    img = to_image(background(), "RGB")
    img.save(path("data/GUI/fon/Robofon_4.jpg"), quality=92, subsampling=0)
    save_tga(shadow(), "data/sprites/effects/Shadow_64.tga")
    to_image(splash(), "RGB").save(path("data/GUI/logo/splash1.jpg"), quality=92, subsampling=0)
    cursor().save(path("data/GUI/cursor.bmp"))
    for kind, name in (("r", "Menu_board_r"), ("l", "Menu_board_l"), ("m", "Menu_body")):
        width = 64
        save_tga(bar_piece(width, kind, False), "data/GUI/menu/%s.tga" % name)
    save_tga(bar_piece(64, "r", True), "data/GUI/menu/Menu_board_focus_r.tga")
    save_tga(bar_piece(64, "l", True), "data/GUI/menu/Menu_board_focus_l.tga")
    save_tga(bar_piece(64, "m", True), "data/GUI/menu/Menu_body_focus.tga")
    save_tga(label_strip(), "data/GUI/menu/Menu_normal.tga")


def make_translated(path, save_tga):
    """The pictures with lettering in each language of TRANSLATIONS, under lang/LANG/."""
    for lang, t in sorted(TRANSLATIONS.items()):
        def at(rel, lang=lang):
            return path("lang/%s/%s" % (lang, rel))
        to_image(background(t["subtitle"], t["slot"]), "RGB").save(
            at("data/GUI/fon/Robofon_4.jpg"), quality=92, subsampling=0)
        to_image(splash(t["splash"]), "RGB").save(at("data/GUI/logo/splash1.jpg"), quality=92,
                                                  subsampling=0)
        save_tga(label_strip(t["buttons"]), "lang/%s/data/GUI/menu/Menu_normal.tga" % lang)
