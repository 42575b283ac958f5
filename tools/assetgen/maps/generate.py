#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The levels of krt: map files in the editor's format and the level list.

Each map is drawn by a small shape function (True = playable cell, False = hole) and
written as MaxX, MaxY (little-endian words), the hole bytes column by column and the
18-byte options record. Everything is fixed or seeded, so a run gives the same bytes.
Writes assets/krt/Data/Maps/ and a copy of the maps into assets/krt_zodud/Maps/, where
the editor's file dialogs start.
"""
import math
import os
import random
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
GAME_DIR = os.path.join(ROOT, "assets", "krt", "Data", "Maps")
EDITOR_DIR = os.path.join(ROOT, "assets", "krt_zodud", "Maps")

BOMB, TREASURE, RED_FLASK, BLUE_FLASK, RED_PLUS, GREEN_PLUS, BLUE_PLUS = range(1, 8)


def grid(w, h, inside):
    return [[bool(inside(x, y)) for y in range(h)] for x in range(w)]


def ring(w=11, h=11):
    cx, cy = (w - 1) / 2, (h - 1) / 2
    return grid(w, h, lambda x, y: 2.2 <= math.hypot(x - cx, y - cy) <= 5.4)


def cross(n=13):
    c = n // 2

    def inside(x, y):
        dx, dy = abs(x - c), abs(y - c)
        arm = dx <= 2 or dy <= 2
        tip = max(dx, dy) == c and min(dx, dy) == 2  # rounded arm ends
        return arm and not tip and not (dx + dy == 0)
    return grid(n, n, inside)


def diamond(n=15):
    c = n // 2

    def inside(x, y):
        d = abs(x - c) + abs(y - c)
        if d > c:
            return False
        # A cut gem: a hollow facet line with four gaps on the axes.
        if d == 4 and x != c and y != c:
            return False
        return True
    return grid(n, n, inside)


def islands(w=23, h=15):
    isles = [(4, 4, 3.3), (17, 3.5, 3.0), (11, 8, 3.6), (4.5, 11, 2.8), (18, 11, 3.2)]
    bridges = [((4, 4), (11, 8)), ((17, 3.5), (11, 8)), ((11, 8), (4.5, 11)),
               ((11, 8), (18, 11)), ((17, 3.5), (18, 11))]

    def on_bridge(x, y):
        for (ax, ay), (bx, by) in bridges:
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            if math.hypot(ax + t * vx - x, ay + t * vy - y) <= 0.55:
                return True
        return False

    def inside(x, y):
        if any(math.hypot(x - ix, y - iy) <= r for ix, iy, r in isles):
            return True
        return on_bridge(x, y)
    return grid(w, h, inside)


def skull(w=19, h=21):
    cx = (w - 1) / 2

    def inside(x, y):
        dx = x - cx
        cranium = math.hypot(dx / 9.2, (y - 8.5) / 8.6) <= 1.0
        jaw = 12 <= y <= 19 and abs(dx) <= 5.5 - max(0, y - 17) * 1.0
        if not (cranium or jaw):
            return False
        if math.hypot((abs(dx) - 4.0) / 2.3, (y - 9.0) / 2.0) <= 1.0:  # eye sockets
            return False
        if 12 <= y <= 14 and abs(dx) <= (y - 11) * 0.6:  # nose
            return False
        if y == 17 and abs(dx) <= 4 and int(abs(dx)) % 2 == 1:  # gaps between the teeth
            return False
        return True
    return grid(w, h, inside)


def tunnel(w=34, h=18):
    cells = [[False] * h for _ in range(w)]

    def dig(x0, y0, x1, y1):
        for x in range(min(x0, x1), max(x0, x1) + 1):
            for y in range(min(y0, y1), max(y0, y1) + 1):
                if 0 <= x < w and 0 <= y < h:
                    cells[x][y] = True

    # The main gallery winds down the mountain in three levels, joined by shafts.
    dig(0, 1, 25, 3)
    dig(23, 1, 25, 9)
    dig(6, 7, 25, 9)
    dig(6, 7, 8, 15)
    dig(6, 13, 33, 15)
    dig(30, 4, 32, 15)
    dig(14, 4, 15, 6)    # a narrow side passage between the first two levels
    dig(17, 10, 18, 12)  # and one between the second and third
    # Chambers where the miners worked the richest veins.
    for (cx, cy, r) in [(30, 3, 2.6), (14, 11.5, 1.6), (2, 11, 2.4), (20, 16, 1.2)]:
        for x in range(w):
            for y in range(h):
                if math.hypot(x - cx, y - cy) <= r:
                    cells[x][y] = True
    dig(2, 9, 6, 9)
    # Timber props: single holes standing in the widest halls.
    for (x, y) in [(10, 2), (19, 2), (12, 8), (18, 8), (12, 14), (24, 14)]:
        cells[x][y] = False
    return cells


def web(n=31):
    c = n // 2

    def inside(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        if r > c + 0.4:
            return False
        if r <= 1.6:
            return True
        angle = (math.degrees(math.atan2(dy, dx)) + 360) % 360
        spoke = min(abs(((angle + 22.5) % 45) - 22.5) * math.pi / 180 * r, 99) <= 0.75
        ring_index = r / 3.4
        strand = abs(ring_index - round(ring_index)) * 3.4 <= 0.7
        return spoke or strand
    return grid(n, n, inside)


def cavern(w=40, h=30, seed=4711):
    rng = random.Random(seed)
    cx, cy = (w - 1) / 2, (h - 1) / 2

    def edge(x, y):  # the cave fills a rough oval that touches every side
        return math.hypot((x - cx) / (w / 2 + 0.5), (y - cy) / (h / 2 + 0.5)) > 1.0

    rock = [[edge(x, y) or rng.random() < 0.40 for y in range(h)] for x in range(w)]
    for _ in range(4):
        nxt = [[False] * h for _ in range(w)]
        for x in range(w):
            for y in range(h):
                walls = 0
                for ddx in (-1, 0, 1):
                    for ddy in (-1, 0, 1):
                        xx, yy = x + ddx, y + ddy
                        if not (0 <= xx < w and 0 <= yy < h) or rock[xx][yy]:
                            walls += 1
                nxt[x][y] = edge(x, y) or walls >= 5
        rock = nxt
    # Pockets become halls of one cave: each is joined to the largest by a winding
    # passage one cell wide, dug towards it like a miner would.
    parts = []
    seen = [[False] * h for _ in range(w)]
    for x in range(w):
        for y in range(h):
            if rock[x][y] or seen[x][y]:
                continue
            part, stack = [], [(x, y)]
            seen[x][y] = True
            while stack:
                px, py = stack.pop()
                part.append((px, py))
                for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1),
                               (px + 1, py + 1), (px - 1, py - 1), (px + 1, py - 1), (px - 1, py + 1)):
                    if 0 <= nx < w and 0 <= ny < h and not rock[nx][ny] and not seen[nx][ny]:
                        seen[nx][ny] = True
                        stack.append((nx, ny))
            parts.append(part)
    parts.sort(key=len, reverse=True)
    main = set(parts[0])
    for part in parts[1:]:
        if len(part) < 4:
            for x, y in part:
                rock[x][y] = True
            continue
        px, py = part[len(part) // 2]
        tx, ty = min(main, key=lambda c: (c[0] - px) ** 2 + (c[1] - py) ** 2)
        while (px, py) != (tx, ty):
            if rng.random() < 0.5 and px != tx:
                px += 1 if tx > px else -1
            elif py != ty:
                py += 1 if ty > py else -1
            else:
                px += 1 if tx > px else -1
            rock[px][py] = False
        main.update(part)
    return [[not rock[x][y] for y in range(h)] for x in range(w)]


def trim(cells):
    """Drops empty outer rows and columns, so the map is no larger than its cells."""
    w, h = len(cells), len(cells[0])
    xs = [x for x in range(w) if any(cells[x])]
    ys = [y for y in range(h) if any(cells[x][y] for x in range(w))]
    return [[cells[x][y] for y in range(ys[0], ys[-1] + 1)] for x in range(xs[0], xs[-1] + 1)]


# (file name, title, cells, counts by kind 1..7). Bombs grow from about a tenth of the
# cells to a sixth; every level pays back with flasks, and the pluses raise the charges
# that carry over to the harder levels.
LEVELS = [
    ("Ring.map", "Кольцо", ring(), [6, 3, 1, 1, 1, 0, 1]),
    ("Cross.map", "Крест", cross(), [11, 4, 2, 1, 1, 0, 1]),
    ("Diamond.map", "Алмаз", diamond(), [14, 5, 2, 1, 0, 1, 0]),
    ("Islands.map", "Острова", islands(), [21, 6, 2, 2, 1, 1, 1]),
    ("Skull.map", "Череп", skull(), [34, 7, 3, 2, 1, 1, 1]),
    ("Tunnel.map", "Штольня", tunnel(), [44, 8, 3, 2, 1, 1, 1]),
    ("Web.map", "Паутина", web(), [56, 9, 4, 3, 1, 1, 1]),
    ("Cavern.map", "Сердце горы", cavern(), [105, 12, 6, 4, 2, 2, 2]),
]


def encode(cells, counts):
    w, h = len(cells), len(cells[0])
    out = bytearray(struct.pack("<HH", w - 1, h - 1))
    for x in range(w):
        for y in range(h):
            out.append(0 if cells[x][y] else 1)
    for count in counts:
        out += bytes([count, 0])          # Count, Found
    out += bytes([0, 0, 1, 0])            # only "collect all treasures" is ticked
    assert len(out) == 22 + w * h
    return bytes(out)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    show = "--show" in sys.argv  # also draw each map in the terminal
    listing = []
    for name, title, cells, counts in LEVELS:
        cells = trim(cells)
        w, h = len(cells), len(cells[0])
        free = sum(row.count(True) for row in cells)
        total = sum(counts)
        assert total * 3 <= free, f"{name}: {total} items on {free} cells"
        data = encode(cells, counts)
        write(os.path.join(GAME_DIR, name), data)
        write(os.path.join(EDITOR_DIR, name), data)
        listing.append(f"Data\\Maps\\{name}\r\n{title}\r\n")
        print(f"{name}: {w} x {h}, {free} cells, {counts[0]} bombs "
              f"({100 * counts[0] / free:.0f}%), {total} items")
        if show:
            for y in range(h):
                print("  " + "".join("[]" if cells[x][y] else "  " for x in range(w)))
    write(os.path.join(GAME_DIR, "Maps.TXT"), "".join(listing).encode("cp1251"))


if __name__ == "__main__":
    main()
