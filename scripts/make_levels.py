#!/usr/bin/env python3
"""Writes the shipped level records and the target catalogue into Resources/Levels/.

Each level is described below by a few lines (size, fall direction, enter squares, holes,
blocks, obstacles, teleports, authored items); the script expands them to the cell-by-cell
records the game reads. Run it from anywhere: python3 scripts/make_levels.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources", "Levels")

DOWN, UP, LEFT, RIGHT = [0, -1], [0, 1], [-1, 0], [1, 0]


def field(rows=9, cols=9, direction=DOWN, enter=None, holes=(), blocks=None, obstacles=None,
          teleports=None, directions=None, items=None, bomb_timer=15):
    """A field: `enter` lists the enter cells (row, col), default the top row for a downward
    fall; blocks/obstacles map (row, col) to (kind, layers); teleports map (row, col) to the
    destination (row, col); items map (row, col) to (type, colour)."""
    blocks, obstacles = blocks or {}, obstacles or {}
    teleports, directions, items = teleports or {}, directions or {}, items or {}
    if enter is None:
        enter = {tuple(DOWN): [(0, c) for c in range(cols)],
                 tuple(UP): [(rows - 1, c) for c in range(cols)],
                 tuple(RIGHT): [(r, 0) for r in range(rows)],
                 tuple(LEFT): [(r, cols - 1) for r in range(rows)]}[tuple(direction)]
    enter = set(enter)
    cells = []
    for r in range(rows):
        for c in range(cols):
            if (r, c) in holes:
                # A hole keeps its direction where that is not down, or a fall into it could
                # lead straight back out.
                hole = {"block": "NONE"}
                d = directions.get((r, c), direction)
                if d != DOWN:
                    hole["direction"] = d
                cells.append(hole)
                continue
            kind, layers = blocks.get((r, c), ("EmptySquare", 1))
            cell = {"block": kind, "blockLayer": layers,
                    "direction": directions.get((r, c), direction),
                    "enterSquare": (r, c) in enter}
            if (r, c) in obstacles:
                cell["obstacle"], cell["obstacleLayer"] = obstacles[(r, c)]
            if (r, c) in teleports:
                dr, dc = teleports[(r, c)]
                cell["teleport"] = [dc, dr]
            if (r, c) in items:
                t, colour = items[(r, c)]
                cell["item"] = {"type": t, "color": colour}
                if t == "NONE":
                    # A plain authored item is placed only when it names its picture.
                    cell["item"]["sprite"] = "item_%d" % colour
            cells.append(cell)
    return {"maxRows": rows, "maxCols": cols, "bombTimer": bomb_timer, "cells": cells}


def level(n, target, fields, limit=25, limit_type="MOVES", colors=5, stars=(100, 300, 500),
          sub_targets=(), marmalade=False, tutorial=0):
    return {"levelNum": n, "limitType": limit_type, "limit": limit, "colorLimit": colors,
            "star1": stars[0], "star2": stars[1], "star3": stars[2],
            "enableMarmalade": marmalade, "selectedTutorial": tutorial, "target": target,
            "subTargets": [{"template": t, "count": k, "sprite": s} for t, k, s in sub_targets],
            "fields": fields}


def cells_where(rows, cols, pred):
    return [(r, c) for r in range(rows) for c in range(cols) if pred(r, c)]


def top_cells(rows, cols, holes):
    """The first cell that is not a hole in every column: where a downward fall enters."""
    return [next((r, c) for r in range(rows) if (r, c) not in holes) for c in range(cols)]


def items_goal(*pairs):
    return [("Item", k, "item_%d" % colour) for colour, k in pairs]


def obstacle_goal(kind, count):
    return [("Blocks/" + kind, count, kind.lower())]


def simple_move(r, c, colour):
    """Authored items of one plain move: (r, c) and (r, c + 1) wait for the item at
    (r + 1, c + 2) to come up into (r, c + 2)."""
    return {(r, c): ("NONE", colour), (r, c + 1): ("NONE", colour),
            (r + 1, c + 2): ("NONE", colour)}


def striped_move(r, c, colour):
    """A line of four: (r, c), (r, c + 1) and (r, c + 3) wait for (r + 1, c + 2)."""
    return {(r, c): ("NONE", colour), (r, c + 1): ("NONE", colour),
            (r, c + 3): ("NONE", colour), (r + 1, c + 2): ("NONE", colour)}


def package_move(r, c, colour):
    """An L of five with its corner at (r + 2, c): the item at (r + 3, c) comes up into it."""
    return {(r, c): ("NONE", colour), (r + 1, c): ("NONE", colour),
            (r + 2, c + 1): ("NONE", colour), (r + 2, c + 2): ("NONE", colour),
            (r + 3, c): ("NONE", colour)}


def build():
    L = []
    # The first four levels each teach a move with authored items (the tutorial presenter
    # shows only authored items while it waits for the player).
    # 1: a plain board and a score to reach, many moves.
    L.append(level(1, "Stars", [field(items=simple_move(4, 2, 0))], limit=30, colors=4,
                   stars=(300, 600, 900), tutorial=1))
    # 2: collect two colours; a line of four makes a striped item.
    L.append(level(2, "CollectItems", [field(items=striped_move(4, 1, 1))], limit=28, colors=4,
                   stars=(400, 800, 1200), sub_targets=items_goal((0, 12), (1, 12)), tutorial=2))
    # 3: one layer of sugar in the middle rows; an L of five makes a package.
    sugar = {p: ("SugarSquare", 1) for p in cells_where(9, 9, lambda r, c: 3 <= r <= 5)}
    L.append(level(3, "SugarSquare", [field(blocks=sugar, items=package_move(0, 2, 2))],
                   limit=26, colors=4, stars=(500, 1000, 1500),
                   sub_targets=obstacle_goal("SugarSquare", len(sugar)), tutorial=3))
    # 4: a diamond of holes cut into the corners, and a first time bomb.
    corners = set(cells_where(9, 9, lambda r, c: abs(r - 4) + abs(c - 4) > 5))
    placed4 = {**simple_move(5, 3, 2), (2, 4): ("TimeBomb", 3)}
    L.append(level(4, "CollectItems",
                   [field(holes=corners, enter=top_cells(9, 9, corners), items=placed4,
                          bomb_timer=20)],
                   limit=25, colors=5, stars=(500, 1000, 1500),
                   sub_targets=items_goal((2, 15), (3, 15)), tutorial=5))
    # 5: jelly under the lower half.
    jelly = {p: ("JellyBlock", 1) for p in cells_where(9, 9, lambda r, c: r >= 3)}
    L.append(level(5, "JellyBlock", [field(blocks=jelly)], limit=40, colors=5,
                   stars=(800, 1600, 2400), sub_targets=obstacle_goal("JellyBlock", len(jelly))))
    # 6: two-layer solid blocks along the bottom.
    solid = {(8, c): ("SolidBlock", 2) for c in range(1, 8)}
    L.append(level(6, "SolidBlock", [field(obstacles=solid)], limit=36, colors=5,
                   stars=(800, 1600, 2400), sub_targets=obstacle_goal("SolidBlock", len(solid))))
    # 7: wires caging the centre.
    wire = {p: ("WireBlock", 1) for p in cells_where(9, 9, lambda r, c: 3 <= r <= 5 and 3 <= c <= 5)}
    L.append(level(7, "CollectItems", [field(obstacles=wire)], limit=25, colors=5,
                   stars=(700, 1400, 2100), sub_targets=items_goal((0, 14), (4, 14))))
    # 8: a gap across the board, bridged by teleports.
    gap = {(4, c) for c in range(9)}
    tele = {(3, c): (5, c) for c in range(9)}
    L.append(level(8, "Stars", [field(holes=gap, teleports=tele)], limit=25, colors=5,
                   stars=(600, 1100, 1600)))
    # 9: items rise from the bottom.
    L.append(level(9, "CollectItems", [field(direction=UP)], limit=25, colors=5,
                   stars=(800, 1600, 2400), sub_targets=items_goal((1, 16), (2, 16))))
    # 10: items run from left to right.
    L.append(level(10, "Stars", [field(direction=RIGHT)], limit=25, colors=5,
                   stars=(500, 1000, 1500)))
    # 11: spreading blocks in the bottom corners.
    thriving = {(8, 0): ("ThrivingBlock", 1), (8, 8): ("ThrivingBlock", 1),
                (7, 4): ("ThrivingBlock", 1)}
    L.append(level(11, "CollectItems", [field(obstacles=thriving)], limit=17, colors=5,
                   stars=(1050, 1950, 2850), sub_targets=items_goal((3, 30), (4, 30))))
    # 12: rocks that never break; the column above each jumps over it through a teleport.
    rocks = {(4, 2): ("UndestrBlock", 1), (4, 6): ("UndestrBlock", 1)}
    L.append(level(12, "CollectItems", [field(obstacles=rocks, teleports={(3, 2): (5, 2), (3, 6): (5, 6)})],
                   limit=16, colors=5, stars=(750, 1450, 2100),
                   sub_targets=items_goal((0, 18), (2, 18))))
    # 13: spirals to clear by matching next to them.
    spirals = {(r, c): ("SpiralBlock", 1) for r, c in [(6, 1), (6, 4), (6, 7), (2, 2), (2, 6)]}
    L.append(level(13, "Stars", [field(obstacles=spirals)], limit=18, colors=5,
                   stars=(600, 1200, 1800)))
    # 14: two fields played one after the other, each with sugar to clear (a field is left
    # when its own obstacles are gone).
    second_holes = {(0, 0), (0, 7), (7, 0), (7, 7)}
    second_enter = top_cells(8, 8, second_holes)
    sugar14a = {p: ("SugarSquare", 1) for p in cells_where(9, 9, lambda r, c: r >= 7)}
    sugar14b = {p: ("SugarSquare", 1)
                for p in cells_where(8, 8, lambda r, c: r == 6 and (r, c) not in second_holes)}
    L.append(level(14, "SugarSquare",
                   [field(blocks=sugar14a),
                    field(rows=8, cols=8, holes=second_holes, enter=second_enter, blocks=sugar14b)],
                   limit=29, colors=5, stars=(1350, 2550, 3700),
                   sub_targets=obstacle_goal("SugarSquare", len(sugar14a) + len(sugar14b))))
    # 15: against the clock.
    L.append(level(15, "Stars", [field()], limit=60, limit_type="TIME", colors=5,
                   stars=(1000, 2000, 3000)))
    # 16: bring two ingredients down.
    L.append(level(16, "Ingredients", [field()], limit=14, colors=5, stars=(1000, 1850, 2700),
                   sub_targets=[("Ingredient_0", 1, "ingredient_0"), ("Ingredient_1", 1, "ingredient_1")]))
    # 17: sugar in two layers, some of it under solid blocks.
    sugar2 = {p: ("SugarSquare", 2) for p in cells_where(9, 9, lambda r, c: r >= 6)}
    solid2 = {(6, c): ("SolidBlock", 1) for c in (0, 2, 4, 6, 8)}
    L.append(level(17, "SugarSquare", [field(blocks=sugar2, obstacles=solid2)], limit=33,
                   colors=5, stars=(1600, 3000, 4400),
                   sub_targets=obstacle_goal("SugarSquare", len(sugar2))))
    # 18: a striped item placed to show what it does.
    placed = {(4, 4): ("HORIZONTAL_STRIPED", 0), (2, 1): ("NONE", 1), (6, 7): ("NONE", 2)}
    L.append(level(18, "CollectItems", [field(items=placed)], limit=13, colors=5,
                   stars=(850, 1550, 2300), sub_targets=items_goal((0, 20), (1, 20))))
    # 19: a package and marmalade.
    L.append(level(19, "Stars", [field(items={(4, 4): ("PACKAGE", 3)})], limit=14, colors=5,
                   stars=(600, 1200, 1700), marmalade=True))
    # 20: a time bomb, and the left half falling down while the right half falls to the left.
    dirs = {(r, c): LEFT for r in range(9) for c in range(5, 9)}
    enter20 = [(0, c) for c in range(5)] + [(r, 8) for r in range(9)]
    L.append(level(20, "CollectItems",
                   [field(directions=dirs, enter=enter20, items={(3, 2): ("TimeBomb", 1)},
                          bomb_timer=12)],
                   limit=15, colors=5, stars=(1000, 1850, 2700),
                   sub_targets=items_goal((2, 22), (4, 22))))
    L.extend(later_levels())
    L.extend(shaped_levels())
    return L


def later_levels():
    """Levels 21-40: the features of the first twenty combined, with fewer moves for more work
    and a sixth colour from level 29 on."""
    L = []
    # 21: the top half falls down and the bottom half up; a border runs between them.
    halves = {(r, c): UP for r in range(5, 9) for c in range(9)}
    enter21 = [(0, c) for c in range(9)] + [(8, c) for c in range(9)]
    L.append(level(21, "Stars", [field(directions=halves, enter=enter21)], limit=25, colors=5,
                   stars=(500, 1000, 1500)))
    # 22: a ring of two-layer sugar.
    ring = {p: ("SugarSquare", 2)
            for p in cells_where(9, 9, lambda r, c: max(abs(r - 4), abs(c - 4)) in (2, 3))}
    L.append(level(22, "SugarSquare", [field(blocks=ring)], limit=24, colors=5,
                   stars=(1500, 2800, 4100), sub_targets=obstacle_goal("SugarSquare", len(ring))))
    # 23: jelly in the lower rows around a row of wires.
    jelly23 = {p: ("JellyBlock", 1) for p in cells_where(9, 9, lambda r, c: r >= 4 and r != 6)}
    wire23 = {(6, c): ("WireBlock", 1) for c in (1, 3, 5, 7)}
    L.append(level(23, "JellyBlock", [field(blocks=jelly23, obstacles=wire23)], limit=26,
                   colors=5, stars=(1500, 2800, 4100),
                   sub_targets=obstacle_goal("JellyBlock", len(jelly23))))
    # 24: ingredients down a board with its lower corners cut away.
    cut = {(r, c) for r in (7, 8) for c in (0, 1, 7, 8)}
    L.append(level(24, "Ingredients", [field(holes=cut)], limit=13, colors=5,
                   stars=(800, 1500, 2200),
                   sub_targets=[("Ingredient_0", 1, "ingredient_0"),
                                ("Ingredient_1", 1, "ingredient_1")]))
    # 25: against the clock on sugar.
    sugar25 = {p: ("SugarSquare", 1) for p in cells_where(9, 9, lambda r, c: r >= 5)}
    L.append(level(25, "SugarSquare", [field(blocks=sugar25)], limit=90, limit_type="TIME",
                   colors=5, stars=(1400, 2650, 3900),
                   sub_targets=obstacle_goal("SugarSquare", len(sugar25))))
    # 26: two staggered rows of solid blocks.
    solid26 = {(7, c): ("SolidBlock", 1) for c in range(0, 9, 2)}
    solid26.update({(8, c): ("SolidBlock", 1) for c in range(1, 9, 2)})
    L.append(level(26, "SolidBlock", [field(obstacles=solid26)], limit=20, colors=5,
                   stars=(1100, 2050, 3000), sub_targets=obstacle_goal("SolidBlock", len(solid26))))
    # 27: two fields with solid blocks to break, the second one narrower.
    narrow = {(r, c) for r in range(9) for c in (0, 8)}
    solid27a = {(8, c): ("SolidBlock", 1) for c in range(0, 9, 2)}
    solid27b = {(8, c): ("SolidBlock", 1) for c in range(1, 8, 2)}
    L.append(level(27, "SolidBlock",
                   [field(obstacles=solid27a),
                    field(holes=narrow, enter=[(0, c) for c in range(1, 8)], obstacles=solid27b)],
                   limit=31, colors=5, stars=(1350, 2550, 3750),
                   sub_targets=obstacle_goal("SolidBlock", len(solid27a) + len(solid27b))))
    # 28: spreading blocks along the sides.
    thriving28 = {(r, c): ("ThrivingBlock", 1) for r in (6, 8) for c in (0, 8)}
    L.append(level(28, "CollectItems", [field(obstacles=thriving28)], limit=13, colors=5,
                   stars=(950, 1750, 2600), sub_targets=items_goal((1, 22), (4, 22))))
    # 29: a sixth colour on a board with its corners cut.
    corners29 = {(r, c) for r in (0, 8) for c in (0, 8)}
    L.append(level(29, "Stars", [field(holes=corners29, enter=top_cells(9, 9, corners29))],
                   limit=21, colors=6, stars=(500, 1000, 1400)))
    # 30: items run to the right past two time bombs.
    L.append(level(30, "Stars",
                   [field(direction=RIGHT, items={(2, 4): ("TimeBomb", 0), (6, 4): ("TimeBomb", 2)},
                          bomb_timer=20)],
                   limit=16, colors=5, stars=(500, 1000, 1500)))
    # 31: two gaps bridged by teleports.
    gaps = {(r, c) for r in (3, 6) for c in (2, 3, 5, 6)}
    tele31 = {(2, c): (4, c) for c in (2, 3, 5, 6)}
    tele31.update({(5, c): (7, c) for c in (2, 3, 5, 6)})
    L.append(level(31, "CollectItems", [field(holes=gaps, teleports=tele31)], limit=18,
                   colors=5, stars=(750, 1450, 2100), sub_targets=items_goal((3, 24), (4, 24))))
    # 32: jelly over the lower two thirds, rocks that never break above it.
    jelly32 = {p: ("JellyBlock", 1)
               for p in cells_where(9, 9, lambda r, c: r >= 3)}
    rocks32 = {(2, 1): ("UndestrBlock", 1), (2, 7): ("UndestrBlock", 1)}
    over32 = {(1, 1): (3, 1), (1, 7): (3, 7)}
    L.append(level(32, "JellyBlock", [field(blocks=jelly32, obstacles=rocks32, teleports=over32)],
                   limit=40, colors=6, stars=(1450, 2750, 4050),
                   sub_targets=obstacle_goal("JellyBlock", len(jelly32))))
    # 33: ingredients past wires.
    wire33 = {(4, c): ("WireBlock", 1) for c in range(0, 9, 2)}
    L.append(level(33, "Ingredients", [field(obstacles=wire33)], limit=30, colors=5,
                   stars=(1350, 2550, 3750),
                   sub_targets=[("Ingredient_0", 1, "ingredient_0"),
                                ("Ingredient_1", 1, "ingredient_1")]))
    # 34: sugar on every other cell of the lower half, with marmalade to help.
    sugar34 = {p: ("SugarSquare", 1)
               for p in cells_where(9, 9, lambda r, c: r >= 4 and (r + c) % 2 == 0)}
    L.append(level(34, "SugarSquare", [field(blocks=sugar34)], limit=36, colors=6,
                   stars=(1100, 2000, 2950), marmalade=True,
                   sub_targets=obstacle_goal("SugarSquare", len(sugar34))))
    # 35: three fields of growing size, sugar along the bottom of each.
    sizes = [(7, 7), (8, 8), (9, 9)]
    sugar35 = [{p: ("SugarSquare", 1) for p in cells_where(r, c, lambda y, x, r=r: y >= r - 2)}
               for r, c in sizes]
    L.append(level(35, "SugarSquare",
                   [field(rows=r, cols=c, blocks=b) for (r, c), b in zip(sizes, sugar35)],
                   limit=43, colors=5, stars=(2250, 4250, 6200),
                   sub_targets=obstacle_goal("SugarSquare", sum(len(b) for b in sugar35))))
    # 36: jelly against the clock.
    jelly36 = {p: ("JellyBlock", 1) for p in cells_where(9, 9, lambda r, c: r >= 6)}
    L.append(level(36, "JellyBlock", [field(blocks=jelly36)], limit=120, limit_type="TIME",
                   colors=5, stars=(1950, 3650, 5400),
                   sub_targets=obstacle_goal("JellyBlock", len(jelly36))))
    # 37: a lattice of wires, six colours.
    wire37 = {p: ("WireBlock", 1)
              for p in cells_where(9, 9, lambda r, c: r % 3 == 1 and c % 3 == 1)}
    L.append(level(37, "CollectItems", [field(obstacles=wire37)], limit=17, colors=6,
                   stars=(850, 1550, 2300), sub_targets=items_goal((0, 20), (5, 20))))
    # 38: solid blocks on sugar, the bottom half rising against a border.
    halves38 = {(r, c): UP for r in range(5, 9) for c in range(9)}
    enter38 = [(0, c) for c in range(9)] + [(8, c) for c in range(9)]
    solid38 = {(4, c): ("SolidBlock", 1) for c in (1, 4, 7)}
    L.append(level(38, "SolidBlock",
                   [field(directions=halves38, enter=enter38, obstacles=solid38)], limit=14,
                   colors=5, stars=(950, 1750, 2600),
                   sub_targets=obstacle_goal("SolidBlock", len(solid38))))
    # 39: three ingredients down a board with a hole in the middle.
    centre = {(4, 4)}
    L.append(level(39, "Ingredients", [field(holes=centre)], limit=33, colors=6,
                   stars=(1000, 1900, 2750),
                   sub_targets=[("Ingredient_0", 1, "ingredient_0"),
                                ("Ingredient_1", 1, "ingredient_1")]))
    # 40: two fields of sugar, the second with solid blocks and a spreading block.
    sugar40 = {p: ("SugarSquare", 1) for p in cells_where(9, 9, lambda r, c: r >= 7)}
    solid40 = {(5, c): ("SolidBlock", 1) for c in (2, 6)}
    L.append(level(40, "SugarSquare",
                   [field(blocks=sugar40),
                    field(blocks=sugar40, obstacles={**solid40, (8, 4): ("ThrivingBlock", 1)})],
                   limit=43, colors=6, stars=(1600, 3000, 4400),
                   sub_targets=obstacle_goal("SugarSquare", 2 * len(sugar40))))
    return L


# Boards drawn as maps, one character a cell:
#   -  a hole          .  an empty square
#   s  sugar           S  sugar in two layers        j  jelly
#   w  wire            b  a solid block              B  a solid block of two layers
#   t  a spreading block                             r  a rock that never breaks
#   @  a spiral
# `over` is a second map of the same size for obstacles on sugar or jelly ("." for none);
# `dirs` a map of fall directions (v ^ < >, "." for the field's own direction).
# Unless told otherwise, an item that would fall into a hole or a rock jumps over it through a
# teleport to the next square along its way, and items enter wherever nothing falls in.
SQUARE_KEYS = {".": ("EmptySquare", 1), "s": ("SugarSquare", 1), "S": ("SugarSquare", 2),
               "j": ("JellyBlock", 1)}
OBSTACLE_KEYS = {"w": ("WireBlock", 1), "b": ("SolidBlock", 1), "B": ("SolidBlock", 2),
                 "t": ("ThrivingBlock", 1), "r": ("UndestrBlock", 1), "@": ("SpiralBlock", 1)}
ARROWS = {"v": DOWN, "^": UP, "<": LEFT, ">": RIGHT}


def rows_of(text):
    rows = text.split()
    if any(len(r) != len(rows[0]) for r in rows):
        raise ValueError("map rows differ in length:\n" + text)
    return rows


def board(text, over=None, dirs=None, direction=DOWN, tele=None, items=None, bridge=True,
          bomb_timer=15):
    """A field from a map (see the key above); `tele` adds teleports (row, col) -> (row, col),
    `items` authored items (row, col) -> (type, colour)."""
    grid = rows_of(text)
    rows, cols = len(grid), len(grid[0])
    top = rows_of(over) if over else ["." * cols] * rows
    arrows = rows_of(dirs) if dirs else ["." * cols] * rows
    holes, blocks, obstacles, directions = set(), {}, {}, {}
    for r in range(rows):
        for c in range(cols):
            key, lid = grid[r][c], top[r][c]
            directions[(r, c)] = ARROWS.get(arrows[r][c], direction)
            if key == "-":
                holes.add((r, c))
                continue
            if key in OBSTACLE_KEYS:
                obstacles[(r, c)] = OBSTACLE_KEYS[key]
            else:
                blocks[(r, c)] = SQUARE_KEYS[key]
            if lid != ".":
                obstacles[(r, c)] = OBSTACLE_KEYS[lid]
    rock = {p for p, (kind, _) in obstacles.items() if kind == "UndestrBlock"}
    inside = lambda p: 0 <= p[0] < rows and 0 <= p[1] < cols
    step = lambda p, d: (p[0] - d[1], p[1] + d[0])
    teleports = dict(tele or {})
    open_cells = [p for p in directions if p not in holes]
    if bridge:
        for p in open_cells:
            d = directions[p]
            q = step(p, d)
            if p in rock or p in teleports or not inside(q) or (q not in holes and q not in rock):
                continue
            while inside(q) and (q in holes or q in rock):
                q = step(q, d)
            if inside(q):
                teleports[p] = q

    def next_of(p):
        if p in teleports:
            return teleports[p]
        q = step(p, directions[p])
        if not inside(q) or q in holes:
            return None
        # Neighbours falling toward each other have a border between them.
        back = directions[q]
        return None if (back[0] + directions[p][0], back[1] + directions[p][1]) == (0, 0) else q

    fed = {next_of(p) for p in open_cells if p not in rock} - {None}
    enter = [p for p in open_cells if p not in fed and p not in rock]
    # Every square an item may stand on must be refilled from an enter square through a chain
    # that no rock interrupts.
    reached = set()
    for p in enter:
        chain = []
        while p is not None and p not in chain:
            chain.append(p)
            p = next_of(p)
        if any(q in rock for q in chain):
            raise ValueError("a rock stops the fall at %s in:\n%s" % (chain, text))
        reached.update(chain)
    stranded = set(open_cells) - rock - reached
    if stranded:
        raise ValueError("no item reaches %s in:\n%s" % (sorted(stranded), text))
    return field(rows=rows, cols=cols, direction=direction, enter=enter, holes=holes,
                 blocks=blocks, obstacles=obstacles, teleports=teleports, directions=directions,
                 items=items, bomb_timer=bomb_timer)


def count_kind(fields, kind):
    """Cells that start with `kind`, as the obstacle targets count them."""
    return sum(1 for f in fields for cell in f["cells"]
               if cell.get("block") == kind or cell.get("obstacle") == kind)


def shaped(n, target, fields, goal=None, **kw):
    """A level on drawn boards; obstacle targets count their own cells."""
    if goal is None and target in ("SugarSquare", "SolidBlock", "JellyBlock"):
        goal = obstacle_goal(target, count_kind(fields, target))
    return level(n, target, fields, sub_targets=goal or (), **kw)


def ingredients(first=1, second=1):
    return [(t, k, t.lower()) for t, k in (("Ingredient_0", first), ("Ingredient_1", second)) if k]


# An hourglass: the outer columns fall from its top edge to its bottom edge through teleports.
HOURGLASS = """
    .........
    -.......-
    --.....--
    ---...---
    ---...---
    --.....--
    -.......-
    ........."""

# Two islands of four columns side by side, seven rows deep.
ISLANDS = "....-....\n" * 7


def shaped_levels():
    """Levels 41-100 on drawn boards. Limits are tuned against the bot's play
    (scripts/tune_levels.py): most levels a little harder than the one before, a hard one now
    and then, and a few easier ones after it."""
    L = []
    # 41: a plus of nine-square arms.
    L.append(shaped(41, "CollectItems", [board("""
        ---...---
        ---...---
        ---...---
        .........
        .........
        .........
        ---...---
        ---...---
        ---...---""")], goal=items_goal((0, 14), (3, 14)), limit=13, stars=(550, 1050, 1600)))
    # 42: a diamond with a band of sugar across its middle.
    L.append(shaped(42, "SugarSquare", [board("""
        ----.----
        ---...---
        --.....--
        -sssssss-
        sssssssss
        -sssssss-
        --.....--
        ---...---
        ----.----""")], limit=18, stars=(650, 1250, 1850)))
    # 43: an hourglass; the outer columns fall from its top edge to its bottom edge.
    L.append(shaped(43, "Stars", [board(HOURGLASS, items={(3, 4): ("MULTICOLOR", 0)})], limit=32,
                      stars=(1000, 2000, 3000)))
    # 44: a ring around a hole, jelly in its four corners.
    L.append(shaped(44, "JellyBlock", [board("""
        jj.....jj
        j.......j
        ...jjj...
        ..j---j..
        ..j---j..
        ..j---j..
        ...jjj...
        j.......j
        jj.....jj""")], limit=38, stars=(1450, 2700, 3950)))
    # 45: a heart against the clock.
    L.append(shaped(45, "Stars", [board("""
        -..---..-
        ....-....
        .........
        .........
        -.......-
        --.....--
        ---...---
        ----.----""")], limit=60, limit_type="TIME", stars=(1500, 3000, 4500)))
    # 46: a funnel: two ingredients down its narrowing throat.
    L.append(shaped(46, "Ingredients", [board("""
        .........
        .........
        -.......-
        -.......-
        --.....--
        --.....--
        ---...---
        ---...---""")], goal=ingredients(1, 1), limit=19, stars=(650, 1200, 1800)))
    # 47: two islands with solid blocks at their feet.
    L.append(shaped(47, "SolidBlock", [board(ISLANDS + "bbbb-bbbb", items={(3, 1): ("PACKAGE", 0)})], limit=22, stars=(750, 1400, 2050)))
    # 48: an arrow pointing up; items rise into its head.
    L.append(shaped(48, "CollectItems", [board("""
        ----.----
        ---...---
        --.....--
        -.......-
        .........
        --.....--
        --.....--
        --.....--
        --.....--""", direction=UP, items={(4, 4): ("VERTICAL_STRIPED", 0)})],
        goal=items_goal((1, 28), (2, 28)), limit=18,
        stars=(700, 1300, 1900)))
    # 49: items run to the right through a board with notches in its edges.
    L.append(shaped(49, "SugarSquare", [board("""
        ..-...-..
        .........
        ...sss...
        -..sss..-
        ...sss...
        .........
        ..-...-..""", direction=RIGHT)], limit=12, stars=(650, 1250, 1800)))
    # 50: two fields: a cup with solid blocks in its bowl, then a cross with more.
    L.append(shaped(50, "SolidBlock", [board("""
        ..-----..
        ..-----..
        ..-----..
        .........
        ..bbbbb..
        .........
        -.......-
        --.....--"""), board("""
        ---...---
        ---.b.---
        ---...---
        ...b.b...
        .b.....b.
        ...b.b...
        ---...---
        ---.b.---
        ---...---""")], limit=16, stars=(950, 1750, 2550)))
    # 51: a frame of wires around a calm centre.
    L.append(shaped(51, "CollectItems", [board("""
        .........
        .wwwwwww.
        .w.....w.
        .w.....w.
        .w.....w.
        .w.....w.
        .wwwwwww.
        .........""", items={(4, 4): ("HORIZONTAL_STRIPED", 0)})],
        goal=items_goal((2, 14), (4, 14)), limit=12, stars=(700, 1250, 1850)))
    # 52: single holes scattered over the board, against the clock.
    L.append(shaped(52, "Stars", [board("""
        .........
        .-.....-.
        .........
        ...-.-...
        .........
        .-.....-.
        .........
        ...-.-...
        .........""", items={(4, 4): ("MULTICOLOR", 0)})], limit=75, limit_type="TIME",
        stars=(1500, 3000, 4500)))
    # 53: ingredients through the hourglass.
    L.append(shaped(53, "Ingredients", [board(HOURGLASS)], goal=ingredients(1, 1), limit=22, stars=(750, 1400, 2050)))
    # 54: jelly from the middle of a diamond, rocks on its sides.
    L.append(shaped(54, "JellyBlock", [board("""
        ----.----
        ---...---
        --.....--
        -.r.j.r.-
        ..jjjjj..
        -.r.j.r.-
        --.....--
        ---...---
        ----.----""")], limit=42, stars=(1150, 2200, 3200)))
    # 55: stairs of two-layer sugar.
    L.append(shaped(55, "SugarSquare", [board("""
        ....-----
        .....----
        S.....---
        SS.....--
        SSS.....-
        SSSS.....
        SSSSS....
        SSSSSS...""")], limit=19, stars=(800, 1500, 2200)))
    # 56: spirals in a ring.
    L.append(shaped(56, "CollectItems", [board("""
        .........
        .@.....@.
        .........
        ...---...
        .@.---.@.
        ...---...
        .........
        .@.....@.
        .........""", items={(2, 4): ("VERTICAL_STRIPED", 2)})],
        goal=items_goal((0, 16), (1, 16)), limit=12, stars=(700, 1300, 1950)))
    # 57: a heart of solid blocks with a spreading block at its tip.
    L.append(shaped(57, "SolidBlock", [board("""
        -..---..-
        .b..-..b.
        .........
        ..b...b..
        -.......-
        --.b.b.--
        ---...---
        ----t----""")], limit=12, stars=(750, 1400, 2050)))
    # 58: sugar on a plus, against the clock.
    L.append(shaped(58, "SugarSquare", [board("""
        ---...---
        ---...---
        ---sss---
        ...sss...
        .sssssss.
        ...sss...
        ---sss---
        ---...---
        ---...---""")], limit=90, limit_type="TIME", stars=(850, 1600, 2350)))
    # 59: ingredients carried to the left, out at the first column.
    L.append(shaped(59, "Ingredients", [board("""
        .........
        .........
        ...---...
        ...---...
        .........
        .........
        .........""", direction=LEFT)], goal=ingredients(1, 1), limit=22,
        stars=(700, 1300, 1950)))
    # 60: jelly around the middle of an octagon.
    L.append(shaped(60, "JellyBlock", [board("""
        --.....--
        -jjjjjjj-
        .jj...jj.
        .jjjjjjj.
        .jj...jj.
        -jjjjjjj-
        --.....--""")], limit=26, stars=(1200, 2250, 3350)))
    # 61: spirals and a colour bomb waiting to be used.
    L.append(shaped(61, "Stars", [board("""
        ..-----..
        .........
        .@.....@.
        .........
        ....@....
        .........
        .@.....@.
        .........""", items={(3, 4): ("MULTICOLOR", 0)})], limit=32, stars=(1500, 3000, 4500)))
    # 62: two islands joined by teleports: the left one pours into the top of the right one.
    L.append(shaped(62, "CollectItems", [board(ISLANDS, tele={(6, c): (0, c + 5) for c in range(4)},
        items={(3, 1): ("HORIZONTAL_STRIPED", 1)})],
        goal=items_goal((3, 28), (4, 28)), limit=15, stars=(600, 1150, 1700)))
    # 63: an octagon whose items rise, sugar along its top.
    L.append(shaped(63, "SugarSquare", [board("""
        --sssss--
        -sssssss-
        .........
        .........
        .........
        -.......-
        --.....--""", direction=UP)], limit=28, stars=(850, 1600, 2350)))
    # 64: wires guarding solid blocks.
    L.append(shaped(64, "SolidBlock", [board("""
        .........
        .........
        -.......-
        .w.w.w.w.
        .........
        b.b.b.b.b
        .b.b.b.b.
        --.....--""")], limit=12, stars=(850, 1550, 2300)))
    # 65: ingredients past spirals, down a board with cut corners.
    L.append(shaped(65, "Ingredients", [board("""
        -.......-
        .........
        ..@...@..
        .........
        ....@....
        .........
        -.......-""")], goal=ingredients(1, 1), limit=22, stars=(800, 1500, 2250)))
    # 66: stairs, against the clock.
    L.append(shaped(66, "CollectItems", [board("""
        -----....
        ----.....
        ---......
        --.......
        -........
        .........
        .........""", items={(5, 4): ("PACKAGE", 1)})], goal=items_goal((0, 16), (2, 16)),
        limit=90, limit_type="TIME",
        stars=(700, 1250, 1850)))
    # 67: jelly in the waist of the hourglass.
    L.append(shaped(67, "JellyBlock", [board("""
        .........
        -.......-
        --.....--
        ---jjj---
        ---jjj---
        --.....--
        -.......-
        .........""", items={(0, 4): ("TimeBomb", 1)}, bomb_timer=20)], limit=42, stars=(1350, 2550, 3750)))
    # 68: three small fields of sugar.
    L.append(shaped(68, "SugarSquare", [board("""
        .......
        .......
        .......
        .......
        sssssss
        sssssss"""), board("""
        --...--
        -.....-
        .......
        .......
        .sssss.
        --sss--"""), board("""
        ...-...
        .......
        .......
        s.....s
        ss...ss
        sss.sss""")], limit=40, stars=(1300, 2400, 3500)))
    # 69: marmalade and a package on a board with notched sides.
    L.append(shaped(69, "Stars", [board("""
        .........
        -.......-
        .........
        -.......-
        .........
        -.......-
        .........""", items={(3, 4): ("PACKAGE", 1)})], limit=38, marmalade=True,
        stars=(1500, 3000, 4500)))
    # 70: two-layer solid blocks in a heart.
    L.append(shaped(70, "SolidBlock", [board("""
        -..---..-
        .........
        .BB...BB.
        ..B...B..
        -..B.B..-
        --.....--
        ---...---
        ----.----""")], limit=12, stars=(500, 900, 1300)))
    # 71: a plus with rocks in its arms; items jump over them.
    L.append(shaped(71, "CollectItems", [board("""
        ---...---
        ---...---
        ---.r.---
        .........
        .r.....r.
        .........
        ---...---
        ---...---
        ---...---""")], goal=items_goal((1, 16), (3, 16)), limit=14, stars=(550, 1050, 1500)))
    # 72: sugar under wires.
    L.append(shaped(72, "SugarSquare", [board("""
        .........
        .........
        .........
        sssssssss
        sssssssss
        -sssssss-
        --sssss--""", over="""
        .........
        .........
        .........
        .w..w..w.
        .........
        ...w.w...
        .........""")], limit=22, stars=(950, 1800, 2650)))
    # 73: items rise through a ring, against the clock.
    L.append(shaped(73, "Stars", [board("""
        --.....--
        -.......-
        .........
        ...---...
        ...---...
        .........
        -.......-
        --.....--""", direction=UP)], limit=75, limit_type="TIME", marmalade=True,
        stars=(1500, 3000, 4500)))
    # 74: three ingredients down a diamond.
    L.append(shaped(74, "Ingredients", [board("""
        ----.----
        ---...---
        --.....--
        -.......-
        .........
        -.......-
        --.....--
        ---...---""", items={(4, 4): ("VERTICAL_STRIPED", 3)})], goal=ingredients(2, 1), limit=16, stars=(600, 1100, 1600)))
    # 75: jelly against spreading blocks.
    L.append(shaped(75, "JellyBlock", [board("""
        .........
        .j.....j.
        .........
        ....t....
        ...t-t...
        ....t....
        .........
        .j.....j.
        .........""")], limit=30, stars=(1700, 3200, 4700)))
    # 76: items run to the right against solid blocks at the far side.
    L.append(shaped(76, "SolidBlock", [board("""
        .......b
        ......bb
        -......b
        --.....b
        -......b
        ......bb
        .......b""", direction=RIGHT)], limit=13, stars=(650, 1200, 1750)))
    # 77: six colours, with a colour bomb and a striped item placed.
    L.append(shaped(77, "CollectItems", [board("""
        -.......-
        .........
        .........
        ...-.-...
        .........
        .........
        -.......-""", items={(1, 4): ("MULTICOLOR", 0), (5, 4): ("VERTICAL_STRIPED", 3)})],
        goal=items_goal((3, 18), (5, 18)), colors=6, limit=12, stars=(500, 900, 1350)))
    # 78: two fields of sugar, notched then hollow.
    L.append(shaped(78, "SugarSquare", [board("""
        .........
        .-.....-.
        .........
        sssssssss
        s-sssss-s"""), board("""
        .........
        .........
        ..s---s..
        ..s---s..
        ..sssss..
        .........""")], limit=40, stars=(1100, 2050, 3000)))
    # 79: jelly against the clock on an octagon.
    L.append(shaped(79, "JellyBlock", [board("""
        --.....--
        -.......-
        .........
        ....j....
        .........
        -.......-
        --.....--""")], limit=120, limit_type="TIME", stars=(1400, 2650, 3850)))
    # 80: two-layer solid blocks behind wires, a rock in the middle.
    L.append(shaped(80, "SolidBlock", [board("""
        .........
        .........
        ..w...w..
        .B..r..B.
        ..w...w..
        .B.....B.
        -.......-
        --BBBBB--""")], limit=13, stars=(700, 1300, 1900)))
    L.extend(final_levels())
    return L


def final_levels():
    """Levels 81-100: the hardest run, everything together."""
    L = []
    # 81: collect three colours in a ring of wires with a time bomb.
    L.append(shaped(81, "CollectItems", [board("""
        --.....--
        -.......-
        ..w...w..
        ...---...
        ...---...
        ..w...w..
        -.......-
        --.....--""", items={(0, 4): ("TimeBomb", 2)}, bomb_timer=18)],
        goal=items_goal((0, 14), (1, 14), (2, 14)), limit=14, stars=(750, 1350, 2000)))
    # 82: two-layer sugar under a cross of solid blocks.
    L.append(shaped(82, "SugarSquare", [board("""
        .........
        .........
        .........
        SSSSSSSSS
        SSSSSSSSS
        -SSSSSSS-
        --SSSSS--""", over="""
        .........
        .........
        .........
        ....b....
        ...bbb...
        ....b....
        .........""")], limit=24, stars=(1100, 2050, 3050)))
    # 83: ingredients down two islands joined at the bottom.
    L.append(shaped(83, "Ingredients", [board("""
        ...---...
        ...---...
        ...---...
        ...---...
        .........
        .........
        ..-----..""", items={(5, 4): ("HORIZONTAL_STRIPED", 2)})], goal=ingredients(1, 1), limit=19, stars=(600, 1100, 1600)))
    # 84: jelly on a heart with spirals.
    L.append(shaped(84, "JellyBlock", [board("""
        -..---..-
        .........
        ..@...@..
        ..jjjjj..
        -...j...-
        --.....--
        ---.@.---
        ----.----""")], limit=30, stars=(1150, 2150, 3150)))
    # 85: a high score on the hourglass with six colours and marmalade.
    L.append(shaped(85, "Stars", [board(HOURGLASS)], colors=6, marmalade=True, limit=30,
                      stars=(800, 1600, 2400)))
    # 86: solid blocks on both sides of a border: the top half falls down, the bottom rises.
    L.append(shaped(86, "SolidBlock", [board("""
        .........
        .........
        .b..b..b.
        .........
        .........
        .b..b..b.
        .........
        .........""", dirs="""
        .........
        .........
        .........
        .........
        ^^^^^^^^^
        ^^^^^^^^^
        ^^^^^^^^^
        ^^^^^^^^^""")], limit=15, stars=(750, 1400, 2050)))
    # 87: sugar on the stairs.
    L.append(shaped(87, "SugarSquare", [board("""
        ....-----
        .....----
        ......---
        s......--
        ss......-
        sss......
        ssss.....
        sssss....""")], limit=12, stars=(750, 1400, 2050)))
    # 88: collect around rocks on a board whose right half runs to the left.
    L.append(shaped(88, "CollectItems", [board("""
        ....-....
        ....-....
        .r..-..r.
        ....-....
        ....-....
        ....-....
        ....-....""", dirs="""
        .....<<<<
        .....<<<<
        .....<<<<
        .....<<<<
        .....<<<<
        .....<<<<
        .....<<<<""", tele={(1, 1): (3, 1), (2, 8): (2, 6)}, bridge=False)], goal=items_goal((2, 15), (4, 15)), limit=15, stars=(550, 1050, 1550)))
    # 89: jelly over most of a diamond.
    L.append(shaped(89, "JellyBlock", [board("""
        ---...---
        --jjjjj--
        -jjjjjjj-
        .jjjjjjj.
        -jjjjjjj-
        --.....--
        ---...---""", items={(1, 4): ("VERTICAL_STRIPED", 1)})], limit=16, stars=(1050, 1950, 2900)))
    # 90: ingredients past solid blocks and wires.
    L.append(shaped(90, "Ingredients", [board("""
        .........
        .........
        .w.....w.
        ...b.b...
        .........
        -.......-
        --.....--""", items={(4, 4): ("PACKAGE", 2)})], goal=ingredients(1, 1), limit=15, stars=(750, 1400, 2050)))
    # 91: a spreading block in a field of two-layer solid blocks.
    L.append(shaped(91, "SolidBlock", [board("""
        --.....--
        -.......-
        .........
        .B.B.B.B.
        ....t....
        .B.B.B.B.
        -.......-""")], limit=14, stars=(650, 1250, 1850)))
    # 92: sugar on a board whose left half falls to the right into the middle.
    L.append(shaped(92, "SugarSquare", [board("""
        .........
        .........
        SSS...SSS
        SSS...SSS
        .........
        .........
        ---...---""", dirs="""
        >>>......
        >>>......
        >>>......
        >>>......
        >>>......
        >>>......
        ---......""")], limit=12, stars=(600, 1100, 1650)))
    # 93: a high score with six colours in a plus with spirals.
    L.append(shaped(93, "Stars", [board("""
        ---...---
        ---...---
        ---.@.---
        .........
        .@.....@.
        .........
        ---...---
        ---...---
        ---...---""", items={(4, 4): ("MULTICOLOR", 0)})], colors=6, limit=31,
        stars=(800, 1600, 2400)))
    # 94: collect against the clock and two time bombs, with teleports across a gap.
    L.append(shaped(94, "CollectItems", [board("""
        .........
        .........
        .........
        ---------
        .........
        .........
        .........
        .........""", items={(1, 2): ("TimeBomb", 0), (6, 6): ("TimeBomb", 3)}, bomb_timer=6)],
        goal=items_goal((0, 30), (1, 30), (2, 30)), limit=90, limit_type="TIME",
        stars=(750, 1400, 2000)))
    # 95: jelly on a board with thriving blocks and rocks.
    L.append(shaped(95, "JellyBlock", [board("""
        .........
        .........
        ..r...r..
        .........
        t...j...t
        .........
        ..r...r..
        .........""", items={(1, 4): ("HORIZONTAL_STRIPED", 3)})], limit=35, stars=(1650, 3100, 4550)))
    # 96: ingredients rising to the top of an arrow.
    L.append(shaped(96, "Ingredients", [board("""
        ----.----
        ---...---
        --.....--
        -.......-
        .........
        ..-...-..
        ..-...-..
        .........""", direction=UP)], goal=ingredients(1, 1), limit=12,
        stars=(500, 950, 1400)))
    # 97: two fields of solid blocks, then a board of two-layer ones.
    L.append(shaped(97, "SolidBlock", [board("""
        .......
        .......
        .b.b.b.
        .......
        b.b.b.b"""), board("""
        ..-.-..
        .......
        .B...B.
        ...B...
        .B...B.
        .......""")], limit=16, stars=(1000, 1850, 2700)))
    # 98: sugar in two layers under wires, with a time bomb.
    L.append(shaped(98, "SugarSquare", [board("""
        -.......-
        .........
        .........
        .........
        sSSSSSSSs
        -sssssss-""", over="""
        .........
        .........
        .........
        .........
        ..w...w..
        ....w....""", items={(1, 4): ("TimeBomb", 3)}, bomb_timer=20)], limit=17,
        stars=(600, 1150, 1700)))
    # 99: jelly over two islands.
    L.append(shaped(99, "JellyBlock", [board("""
        ....-....
        jjjj-jjjj
        j.j.-.j.j
        jjjj-jjjj
        ....-....
        ....-....""")], limit=36, stars=(1000, 1850, 2700)))
    # 100: three fields: sugar, solid blocks, and both behind wires.
    L.append(shaped(100, "SugarSquare", [board("""
        --.....--
        -.......-
        .........
        sssssssss
        -sssssss-"""), board("""
        .........
        .........
        ..s---s..
        ..s---s..
        sssssssss"""), board("""
        ---...---
        -.......-
        .........
        sssssssss
        sssssssss
        -sssssss-""", over="""
        .........
        .........
        .........
        .w..b..w.
        ....w....
        ..b...b..""")], limit=43, stars=(1300, 2400, 3500)))
    return L


# The target kinds with classes of their own; every square kind whose record in
# Resources/Blocks/ has a target adds its own to the catalogue when the game reads it.
CATALOGUE = {"targets": [
    {"name": "CollectItems", "Description": "Collect the items", "FailedDescription":
        "You did not collect all the items", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": ["Item"]},
    {"name": "Ingredients", "Description": "Bring the ingredients down", "FailedDescription":
        "You did not bring all the ingredients down", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": ["Ingredient_0", "Ingredient_1"]},
    {"name": "Stars", "Description": "Reach the score", "FailedDescription":
        "You did not reach the score", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": []},
]}


def write(name, record):
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(record, f, separators=(",", ":"))
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for record in build():
        write("Level_%d.json" % record["levelNum"], record)
    write("TargetEditorScriptable.json", CATALOGUE)


if __name__ == "__main__":
    main()
