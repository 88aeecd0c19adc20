#!/usr/bin/python3
"""Puts the pictures of levels drawn by the game on contact-sheet pages, ten levels a page.

Usage: level_sheet.py SHOTS_DIR OUT_DIR   (SHOTS_DIR holds Level_<n>.png; needs python3-pil)
Writes OUT_DIR/levels-<first>-<last>.png, each level captioned with its number, target and limit
from Resources/Levels/Level_<n>.json.
"""
import json
import os
import re
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PER_PAGE, COLUMNS = 10, 5
TILE, CAPTION, GAP = 300, 44, 12
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def caption(n):
    with open(os.path.join(ROOT, "Resources", "Levels", "Level_%d.json" % n)) as f:
        record = json.load(f)
    unit = "s" if record.get("limitType") == "TIME" else " moves"
    fields = len(record["fields"])
    parts = [record["target"], "%d%s" % (record["limit"], unit),
             "%d colours" % record["colorLimit"]]
    if fields > 1:
        parts.append("%d fields" % fields)
    return "Level %d" % n, " · ".join(parts)


def board_of(path):
    """The level's picture cut to its board: what differs from the backdrop, with a margin,
    fitted into a square tile on that backdrop."""
    shot = Image.open(path).convert("RGB")
    backdrop = shot.getpixel((0, 0))
    plain = Image.new("RGB", shot.size, backdrop)
    box = ImageChops.difference(shot, plain).convert("L").point(lambda v: 255 if v > 24 else 0)
    left, top, right, bottom = box.getbbox() or (0, 0) + shot.size
    margin = 12
    board = shot.crop((max(left - margin, 0), max(top - margin, 0),
                       min(right + margin, shot.width), min(bottom + margin, shot.height)))
    scale = TILE / max(board.size)
    board = board.resize((max(1, round(board.width * scale)), max(1, round(board.height * scale))),
                         Image.LANCZOS)
    tile = Image.new("RGB", (TILE, TILE), backdrop)
    tile.paste(board, ((TILE - board.width) // 2, (TILE - board.height) // 2))
    return tile


def page(numbers, shots, out):
    rows = (len(numbers) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGB", (GAP + COLUMNS * (TILE + GAP), GAP + rows * (TILE + CAPTION + GAP)),
                      (40, 30, 48))
    draw = ImageDraw.Draw(sheet)
    title, text = ImageFont.truetype(BOLD, 17), ImageFont.truetype(FONT, 13)
    for i, n in enumerate(numbers):
        x = GAP + (i % COLUMNS) * (TILE + GAP)
        y = GAP + (i // COLUMNS) * (TILE + CAPTION + GAP)
        sheet.paste(board_of(os.path.join(shots, "Level_%d.png" % n)), (x, y))
        name, detail = caption(n)
        draw.text((x + 2, y + TILE + 4), name, font=title, fill=(255, 236, 200))
        draw.text((x + 2, y + TILE + 25), detail, font=text, fill=(220, 210, 230))
    # A palette of 256 colours keeps the pictures sharp at a third of the size.
    sheet.quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                   dither=Image.Dither.NONE).save(out, optimize=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    shots, out = sys.argv[1], sys.argv[2]
    numbers = sorted(int(m.group(1)) for m in
                     (re.fullmatch(r"Level_(\d+)\.png", f) for f in os.listdir(shots)) if m)
    if not numbers:
        sys.exit("no Level_<n>.png in " + shots)
    os.makedirs(out, exist_ok=True)
    for start in range(0, len(numbers), PER_PAGE):
        chunk = numbers[start:start + PER_PAGE]
        name = "levels-%03d-%03d.png" % (chunk[0], chunk[-1])
        page(chunk, shots, os.path.join(out, name))
        print(os.path.join(out, name))


if __name__ == "__main__":
    main()
