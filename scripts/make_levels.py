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
                cells.append({"block": "NONE"})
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


def build():
    L = []
    # 1: a plain board and a score to reach, many moves.
    L.append(level(1, "Stars", [field()], limit=30, colors=4, stars=(300, 600, 900), tutorial=1))
    # 2: collect two colours.
    L.append(level(2, "CollectItems", [field()], limit=28, colors=4, stars=(400, 800, 1200),
                   sub_targets=items_goal((0, 12), (1, 12))))
    # 3: one layer of sugar in the middle rows.
    sugar = {p: ("SugarSquare", 1) for p in cells_where(9, 9, lambda r, c: 3 <= r <= 5)}
    L.append(level(3, "SugarSquare", [field(blocks=sugar)], limit=26, colors=4,
                   stars=(500, 1000, 1500), sub_targets=obstacle_goal("SugarSquare", len(sugar))))
    # 4: a diamond of holes cut into the corners.
    corners = set(cells_where(9, 9, lambda r, c: abs(r - 4) + abs(c - 4) > 5))
    L.append(level(4, "CollectItems", [field(holes=corners, enter=top_cells(9, 9, corners))],
                   limit=25, colors=5, stars=(500, 1000, 1500),
                   sub_targets=items_goal((2, 15), (3, 15))))
    # 5: jelly under the lower half.
    jelly = {p: ("JellyBlock", 1) for p in cells_where(9, 9, lambda r, c: r >= 5 and 2 <= c <= 6)}
    L.append(level(5, "JellyBlock", [field(blocks=jelly)], limit=30, colors=5,
                   stars=(800, 1600, 2400), sub_targets=obstacle_goal("JellyBlock", len(jelly))))
    # 6: two-layer solid blocks along the bottom.
    solid = {(8, c): ("SolidBlock", 2) for c in range(1, 8)}
    L.append(level(6, "SolidBlock", [field(obstacles=solid)], limit=28, colors=5,
                   stars=(800, 1600, 2400), sub_targets=obstacle_goal("SolidBlock", len(solid))))
    # 7: wires caging the centre.
    wire = {p: ("WireBlock", 1) for p in cells_where(9, 9, lambda r, c: 3 <= r <= 5 and 3 <= c <= 5)}
    L.append(level(7, "CollectItems", [field(obstacles=wire)], limit=25, colors=5,
                   stars=(700, 1400, 2100), sub_targets=items_goal((0, 14), (4, 14))))
    # 8: a gap across the board, bridged by teleports.
    gap = {(4, c) for c in range(9)}
    tele = {(3, c): (5, c) for c in range(9)}
    L.append(level(8, "Stars", [field(holes=gap, teleports=tele)], limit=25, colors=5,
                   stars=(800, 1500, 2200)))
    # 9: items rise from the bottom.
    L.append(level(9, "CollectItems", [field(direction=UP)], limit=25, colors=5,
                   stars=(800, 1600, 2400), sub_targets=items_goal((1, 16), (2, 16))))
    # 10: items run from left to right.
    L.append(level(10, "Stars", [field(direction=RIGHT)], limit=25, colors=5,
                   stars=(900, 1800, 2700)))
    # 11: spreading blocks in the bottom corners.
    thriving = {(8, 0): ("ThrivingBlock", 1), (8, 8): ("ThrivingBlock", 1),
                (7, 4): ("ThrivingBlock", 1)}
    L.append(level(11, "CollectItems", [field(obstacles=thriving)], limit=25, colors=5,
                   stars=(900, 1800, 2700), sub_targets=items_goal((3, 18), (4, 18))))
    # 12: rocks that never break; the column above each jumps over it through a teleport.
    rocks = {(4, 2): ("UndestrBlock", 1), (4, 6): ("UndestrBlock", 1)}
    L.append(level(12, "CollectItems", [field(obstacles=rocks, teleports={(3, 2): (5, 2), (3, 6): (5, 6)})],
                   limit=26, colors=5, stars=(900, 1800, 2700),
                   sub_targets=items_goal((0, 18), (2, 18))))
    # 13: spirals to clear by matching next to them.
    spirals = {(r, c): ("SpiralBlock", 1) for r, c in [(6, 1), (6, 4), (6, 7), (2, 2), (2, 6)]}
    L.append(level(13, "Stars", [field(obstacles=spirals)], limit=25, colors=5,
                   stars=(1000, 2000, 3000)))
    # 14: two fields played one after the other.
    second_holes = {(0, 0), (0, 7), (7, 0), (7, 7)}
    second_enter = top_cells(8, 8, second_holes)
    L.append(level(14, "CollectItems",
                   [field(), field(rows=8, cols=8, holes=second_holes, enter=second_enter)],
                   limit=30, colors=5, stars=(1200, 2400, 3600),
                   sub_targets=items_goal((1, 20), (3, 20))))
    # 15: against the clock.
    L.append(level(15, "Stars", [field()], limit=90, limit_type="TIME", colors=5,
                   stars=(1000, 2000, 3000)))
    # 16: bring two ingredients down.
    L.append(level(16, "Ingredients", [field()], limit=30, colors=5, stars=(1000, 2000, 3000),
                   sub_targets=[("Ingredient_0", 2, "ingredient_0"), ("Ingredient_1", 2, "ingredient_1")]))
    # 17: sugar in two layers, some of it under solid blocks.
    sugar2 = {p: ("SugarSquare", 2) for p in cells_where(9, 9, lambda r, c: r >= 6)}
    solid2 = {(6, c): ("SolidBlock", 1) for c in (0, 2, 4, 6, 8)}
    L.append(level(17, "SugarSquare", [field(blocks=sugar2, obstacles=solid2)], limit=30,
                   colors=5, stars=(1500, 3000, 4500),
                   sub_targets=obstacle_goal("SugarSquare", len(sugar2))))
    # 18: a striped item placed to show what it does.
    placed = {(4, 4): ("HORIZONTAL_STRIPED", 0), (2, 1): ("NONE", 1), (6, 7): ("NONE", 2)}
    L.append(level(18, "CollectItems", [field(items=placed)], limit=25, colors=5,
                   stars=(1200, 2400, 3600), sub_targets=items_goal((0, 20), (1, 20)), tutorial=2))
    # 19: a package and marmalade.
    L.append(level(19, "Stars", [field(items={(4, 4): ("PACKAGE", 3)})], limit=25, colors=5,
                   stars=(1500, 3000, 4500), marmalade=True, tutorial=3))
    # 20: a time bomb, and the left half falling down while the right half falls to the left.
    dirs = {(r, c): LEFT for r in range(9) for c in range(5, 9)}
    enter20 = [(0, c) for c in range(5)] + [(r, 8) for r in range(9)]
    L.append(level(20, "CollectItems",
                   [field(directions=dirs, enter=enter20, items={(3, 2): ("TimeBomb", 1)},
                          bomb_timer=12)],
                   limit=25, colors=5, stars=(1500, 3000, 4500),
                   sub_targets=items_goal((2, 22), (4, 22)), tutorial=5))
    return L


CATALOGUE = {"targets": [
    {"name": "CollectItems", "Description": "Collect the items", "FailedDescription":
        "You did not collect all the items", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": ["Item"]},
    {"name": "Ingredients", "Description": "Bring the ingredients down", "FailedDescription":
        "You did not bring all the ingredients down", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": ["Ingredient_0", "Ingredient_1"]},
    {"name": "JellyBlock", "Description": "Spread the jelly everywhere", "FailedDescription":
        "You did not spread the jelly everywhere", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": ["Blocks/JellyBlock"]},
    {"name": "SolidBlock", "Description": "Break the solid blocks", "FailedDescription":
        "You did not break all the solid blocks", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": ["Blocks/SolidBlock"]},
    {"name": "Stars", "Description": "Reach the score", "FailedDescription":
        "You did not reach the score", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": []},
    {"name": "SugarSquare", "Description": "Clear the sugar", "FailedDescription":
        "You did not clear all the sugar", "descriptionLocalizationRefrence": 0,
     "failedLocalizationRefrence": 0, "templates": ["Blocks/SugarSquare"]},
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
