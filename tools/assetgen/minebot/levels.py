# SPDX-License-Identifier: GPL-3.0-or-later
"""The campaign of minebot: hand-made levels, each teaching one rule, in the level file
format (width height / rows from the top / robot x y / time / count of opened cells / x y).

Legend of the pictures (top row first):
    -  closed ground        *  closed mine        .  ground opened from the start
    #  wall (crates)        P  landing pad        E  exit hatch
    R  robot on a pad       r  robot on opened ground
"""

KINDS = {"-": 0, ".": 0, "r": 0, "*": 1, "o": 2, "P": 9, "R": 9, "E": 10, "#": 11}

# (name, time budget, picture). Every level is proved winnable without a guess by the
# rules tests (shipped levels), which also check that the budget leaves time to think.
LEVELS = [
    # 1. Walking: the arrow keys move the robot over opened cells only.
    ("walk", 90, [
        "##########",
        "R...#.....",
        "###.#.###.",
        "P.....#E#.",
        "####.##.#.",
        "####......",
    ]),
    # 2. Digging: a click opens closed ground within two cells; empty ground opens wide.
    ("dig", 120, [
        "----P-----P-----",
        "----P-----P-----",
        "..--P.----P.----",
        "R.--P-----P---E-",
        "..--P-----P-----",
    ]),
    # 3. Numbers: an opened cell counts the mines around it.
    ("numbers", 180, [
        "-------*--",
        "--*-------",
        "--------*E",
        "----*-----",
        "..*-------",
        "R.----*---",
    ]),
    # 4. Flags: mark the mines you have found; each flag on a mine pays at the exit.
    ("flags", 200, [
        "--*----*----",
        "-----------E",
        "*---*-------",
        "........*---",
        "...*--------",
        "R..----*----",
    ]),
    # 5. Two mines: never stop on a cell that counts two or more mines.
    ("two mines", 220, [
        "------------",
        "..*---*-----",
        "r.-------*--",
        "..*---*-----",
        "---------*-E",
        "------------",
    ]),
    # 6. Walls and pads: crates block the way, pads are safe ground to stand on.
    ("walls and pads", 260, [
        "-----#---*---#----",
        "--*--#-------#-*E-",
        "-----#--*----#----",
        "--P------P--------",
        "-----#---*---#----",
        ".R.--#-*-----#-*--",
        "...--#-------#--*-",
    ]),
    # 7. Time: a long way and a short budget.
    ("time", 60, [
        "R.---*------*---------",
        "..------*------------E",
        "---*-----*--------*---",
        "------*----*---*----*-",
    ]),
    # 8. A dense field: read every number before you dig.
    ("minefield", 300, [
        "--*---*----*--*-",
        "-----*---*------",
        "..*------*-----E",
        "r.---*----------",
        "..------P---*---",
        "-*-------*---*--",
        "------*-----*---",
        "--*----*-*------",
    ]),
    # 9. A maze of crates with pads to rest on.
    ("maze", 320, [
        "...#-----#-------",
        ".R.#-*-#-#-##-##-",
        "...#---#---#---#-",
        "-###-#####-#-*-#-",
        "-----#-P---#---#E",
        "-*-#-#---*-#####-",
        "---#---#-------*-",
    ]),
    # 10. Everything together.
    ("final", 420, [
        "-----#-----------*----",
        "--*--#----------*-----",
        "-----#--------#####-*-",
        "--P-----*-----#-E-#---",
        "-*---#---*----#---#-*-",
        "####-#-*------##-##---",
        "...--#---------P---*--",
        ".R.--#--*---*-----*---",
        "...--#-----*----*-----",
    ]),
]


def level_text(picture, time):
    h = len(picture)
    w = len(picture[0])
    assert all(len(row) == w for row in picture), picture
    lines = ["%d %d" % (w, h)]
    robot = None
    opened = []
    for row_index, row in enumerate(picture):
        y = h - 1 - row_index
        kinds = []
        for x, ch in enumerate(row):
            kinds.append(str(KINDS[ch]))
            if ch in "Rr":
                robot = (x, y)
            if ch in ".r":
                opened.append((x, y))
        lines.append(" ".join(kinds))
    assert robot is not None, picture
    lines.append("%d %d" % robot)
    lines.append(str(time))
    lines.append(str(len(opened)))
    lines += ["%d %d" % xy for xy in opened]
    return "\r\n".join(lines) + "\r\n"
