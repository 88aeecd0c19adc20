#!/usr/bin/env python3
"""Tunes the move (or time) limits of shipped levels against the bot's play.

For every level named, plays `toffola levels stats --games N` on copies of its record with other
limits (in scratch resource folders, nothing shipped is touched while it runs) and finds the
limit whose win rate is nearest the level's place on the difficulty curve below. With --write it
puts the limits found into scripts/make_levels.py, in the level's own call; run that script
afterwards to write the records.

The bot plays the same game on a seed whatever the limit, so the win rate can only grow with
the limit, and a bisection finds it.

Usage: scripts/tune_levels.py [--toffola BIN] [--games N] [--jobs N] [--write] LEVEL|FIRST-LAST...
       scripts/tune_levels.py --stars STATS   (star thresholds from a `levels stats` output)
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RESOURCES = os.path.join(ROOT, "Resources")
HARD = {16, 24, 32, 40, 48, 55, 62, 70, 77, 85, 92, 100}


def curve(n):
    """The win rate a level aims at: falling slowly over the run, a hard level now and then
    and the two after it easier."""
    if n <= 10:
        return 0.95
    if n <= 80:
        base, floor, top = 0.9 - 0.35 * (n - 11) / 69, 0.3, 0.95
    else:
        base, floor, top = 0.65 - 0.2 * (n - 81) / 19, 0.3, 0.75
    if n in HARD:
        return max(base - 0.3, floor)
    if n - 1 in HARD or n - 2 in HARD:
        return min(base + 0.12, top)
    return base


def record_path(n):
    return os.path.join(RESOURCES, "Levels", "Level_%d.json" % n)


class Player:
    def __init__(self, toffola, games, scratch):
        self.toffola, self.games, self.scratch = toffola, games, scratch

    def play(self, n, record, limit):
        """levels stats of level n with the given limit: its JSON line."""
        where = os.path.join(self.scratch, "%d-%d" % (n, limit))
        levels = os.path.join(where, "Levels")
        os.makedirs(levels, exist_ok=True)
        # Copies: the game refuses resources that lead outside their folder.
        for name in os.listdir(RESOURCES):
            if name != "Levels":
                shutil.copytree(os.path.join(RESOURCES, name), os.path.join(where, name))
        shutil.copy(os.path.join(RESOURCES, "Levels", "TargetEditorScriptable.json"), levels)
        with open(os.path.join(levels, "Level_%d.json" % n), "w") as f:
            json.dump(dict(record, limit=limit), f)
        out = subprocess.run([self.toffola, "levels", "stats", "--resources", where, "--level",
                              str(n), "--games", str(self.games), "--jobs", "1"],
                             capture_output=True, text=True)
        shutil.rmtree(where, ignore_errors=True)
        lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
        if out.returncode != 0 or not lines:
            raise RuntimeError("level %d, limit %d: %s" % (n, limit, out.stderr.strip()))
        return json.loads(lines[-1])


def tune(player, n, tolerance):
    """The limit of level n nearest its curve, and what the bot did with it."""
    with open(record_path(n)) as f:
        record = json.load(f)
    goal = curve(n)
    timed = record.get("limitType") == "TIME"
    # Below these a level is over before it has begun: make its target bigger instead.
    least, most = (60, 600) if timed else (12, 99)
    seen = {}

    def rate(limit):
        if limit not in seen:
            seen[limit] = player.play(n, record, limit)
        return seen[limit]["winRate"]

    # Bracket the goal between a limit below it and one at or above it, then bisect until
    # one end is close enough.
    low = high = None
    limit = min(max(record["limit"], least), most)
    if rate(limit) >= goal:
        high = limit
        while low is None and high > least:
            limit = max(least, int(high * 0.75))
            if rate(limit) >= goal:
                high = limit
            else:
                low = limit
    else:
        low = limit
        while high is None and low < most:
            limit = min(most, int(low * 1.35) + 1)
            if rate(limit) >= goal:
                high = limit
            else:
                low = limit
    near = lambda l: abs(rate(l) - goal) <= tolerance / 2
    while low is not None and high is not None and high - low > 1 and not (near(low) or near(high)):
        mid = (low + high) // 2
        if rate(mid) >= goal:
            high = mid
        else:
            low = mid
    best = min(seen, key=lambda l: (abs(seen[l]["winRate"] - goal), l))
    return n, goal, best, seen[best], record["limit"]


def rewrite(found, pattern, form):
    """Rewrites the first match of `pattern` in each level's call in scripts/make_levels.py
    with `form` % the level's value in `found`."""
    path = os.path.join(ROOT, "scripts", "make_levels.py")
    with open(path) as f:
        text = f.read()
    for n, value in found.items():
        call = re.search(r"(?:level|shaped)\(%d, " % n, text)
        hit = call and re.compile(pattern).search(text, call.end())
        if not hit:
            print("level %d: nothing to rewrite in make_levels.py" % n, file=sys.stderr)
            continue
        text = text[:hit.start()] + form % value + text[hit.end():]
    with open(path, "w") as f:
        f.write(text)


def star_thresholds(stats):
    """Stars from the mean score of a `levels stats` output (levels whose target is not the
    score itself): a typical game earns two stars."""
    found = {}
    with open(stats) as f:
        for line in f:
            d = json.loads(line)
            with open(record_path(d["level"])) as r:
                if json.load(r)["target"] == "Stars" or d["level"] <= 10:
                    continue
            step = lambda k: max(50, int(round(d["meanScore"] * k / 50.0)) * 50)
            found[d["level"]] = (step(0.4), step(0.75), step(1.1))
    return found


def level_numbers(args):
    for a in args:
        first, _, last = a.partition("-")
        yield from range(int(first), int(last or first) + 1)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--toffola", default=os.path.join(ROOT, "build", "release", "src", "app",
                                                     "toffola"))
    p.add_argument("--games", type=int, default=20)
    p.add_argument("--jobs", type=int, default=8)
    p.add_argument("--tolerance", type=float, default=0.1)
    p.add_argument("--write", action="store_true")
    p.add_argument("--stars", metavar="STATS",
                   help="set the star thresholds from this `levels stats` output and stop")
    p.add_argument("levels", nargs="*")
    args = p.parse_args()
    if args.stars:
        rewrite(star_thresholds(args.stars), r"\bstars=\(\d+, \d+, \d+\)", "stars=(%d, %d, %d)")
        return
    found = {}
    with tempfile.TemporaryDirectory(prefix="tune-levels.") as scratch:
        player = Player(args.toffola, args.games, scratch)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            jobs = [pool.submit(tune, player, n, args.tolerance) for n in level_numbers(args.levels)]
            for job in concurrent.futures.as_completed(jobs):
                try:
                    n, goal, limit, line, before = job.result()
                except RuntimeError as e:
                    print("error: %s" % e, file=sys.stderr)
                    continue
                found[n] = limit
                easy = line["winRate"] > goal + args.tolerance
                print(json.dumps({"level": n, "goal": round(goal, 2), "limit": limit, "easy": easy,
                                  "was": before, "winRate": line["winRate"],
                                  "meanMoves": line["meanMoves"], "meanScore": line["meanScore"],
                                  "meanStars": line["meanStars"]}), flush=True)
    if args.write:
        rewrite(found, r"\blimit=\d+", "limit=%d")


if __name__ == "__main__":
    main()
