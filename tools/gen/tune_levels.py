#!/usr/bin/env python3
"""Tunes the budget adjustments and star scores of tools/gen/levels.py from the bot's results.

  tune_levels.py content DIR [--scale K]
      writes the level files into the content folder DIR with every budget K times larger
      (default 2.5), for a measuring run in which the bot nearly always reaches the goal
  tune_levels.py budgets RESULTS [--scale K]
      RESULTS: bubblejar-sim --per-game --stop-at-goal on that folder. A match plays the same
      shots whatever the budget until its goal is reached, so the shots it needed tell which
      budget wins which share of the seeds: each level gets the budget_adjust inside the band
      (tools/gen/budgets.py) whose budget wins nearest its target. A level that no adjustment
      brings within MISS of its target is named: its knobs (colours, clumping, specials,
      shape, tiles) must change, not its budget
  tune_levels.py stars RESULTS
      RESULTS: bubblejar-sim --per-game on the shipped budgets. Star two at the median score
      of the won matches, star three near the top of them (so the best wins earn it)

The target win rate falls from 97 % on page 1 to 45 % on page 10; a level that introduces an
idea is a little easier than its neighbours. Both rewrites keep every other byte of
levels.py."""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import budgets  # noqa: E402
from levelgen import build_level  # noqa: E402
from level_results import read_results  # noqa: E402
from levels import DESIGNS  # noqa: E402
from text_content import dump  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS_PY = os.path.join(HERE, "levels.py")
CALL = re.compile(r'level\((\d+), (\([^)]*\)), (\d+), "(\w+)"(, stars=\(\d+, \d+, \d+\))?'
                  r'(, budget_adjust=-?\d+)?')
MISS = 0.08  # how far from its target a level's best budget may win


def target(design):
    n = design["number"]
    rate = 0.97 - 0.52 * max(0, n - 6) / 54.0
    if design.get("guide"):
        rate += 0.05
    return min(0.97, rate)


def scaled(shots, scale):
    return int(math.ceil(shots * scale)) + 10


def write_content(folder, scale):
    for design in DESIGNS:
        level = build_level(design)
        level["BallNumber"] = scaled(level["BallNumber"], scale)
        with open(os.path.join(folder, "Level", "Level_%d.json" % design["number"]), "w",
                  newline="\n") as f:
            f.write(dump(level))


def joined_at_top(call):
    """A level(...) call with the line breaks between its own arguments taken out; breaks
    inside an argument (a drawn layout's rows) stay."""
    out, depth, k = [], 0, 0
    while k < len(call):
        ch = call[k]
        depth += {"(": 1, ")": -1, "[": 1, "]": -1}.get(ch, 0)
        if ch == "," and depth == 1 and call[k + 1:k + 2] == "\n":
            k += 2
            while call[k] == " ":
                k += 1
            out.append(", ")
            continue
        out.append(ch)
        k += 1
    return "".join(out)


def calls_joined(text):
    """levels.py with every level(...) call on one line, so the pattern sees it whole."""
    out, i = [], 0
    while True:
        j = text.find("level(", i)
        if j < 0 or not text[j - 4:j] == "    ":
            if j < 0:
                out.append(text[i:])
                return "".join(out)
            out.append(text[i:j + 6])
            i = j + 6
            continue
        depth, k = 0, j + 5
        while True:
            depth += {"(": 1, ")": -1}.get(text[k], 0)
            k += 1
            if depth == 0:
                break
        out.append(text[i:j] + joined_at_top(text[j:k]))
        i = k


def wrapped(line, width=100, indent=10):
    """A long level(...) line broken after commas at the call's own depth."""
    if len(line) <= width:
        return line
    pieces, start, depth = [], 0, 0
    for k, ch in enumerate(line):
        depth += {"(": 1, ")": -1, "[": 1, "]": -1}.get(ch, 0)
        if ch == "," and depth == 1:
            pieces.append(line[start:k + 1])
            start = k + 2
    pieces.append(line[start:])
    lines = [pieces[0]]
    for piece in pieces[1:]:
        if len(lines[-1]) + 1 + len(piece) <= width:
            lines[-1] += " " + piece
        else:
            lines.append(" " * indent + piece)
    return "\n".join(lines)


def rewrite(values):
    """values: {level: (budget_adjust or None, stars or None)} written into levels.py."""
    text = calls_joined(open(LEVELS_PY).read())

    def replace(m):
        n = int(m.group(1))
        adjust, stars = values.get(n, (None, None))
        star_text = m.group(5) or ""
        if stars is not None:
            star_text = ", stars=(%d, %d, %d)" % stars
        adjust_text = m.group(6) or ""
        if adjust is not None:
            adjust_text = ", budget_adjust=%d" % adjust if adjust else ""
        return 'level(%s, %s, %s, "%s"%s%s' % (m.group(1), m.group(2), m.group(3), m.group(4),
                                              star_text, adjust_text)

    text = CALL.sub(replace, text)
    with open(LEVELS_PY, "w", newline="\n") as f:
        f.write("\n".join(wrapped(line) for line in text.split("\n")))


def tune_budgets(results, scale):
    by_level = read_results(results)
    values, missed = {}, []
    for design in DESIGNS:
        n = design["number"]
        matches = by_level.get(n, [])
        if not matches:
            continue
        level = build_level(design)
        measured = scaled(level["BallNumber"], scale)  # what the measuring run had
        needed = [measured - m["shotsLeft"] for m in matches if m["won"]]
        bubbles, goal = len(level["bubble"]), level["LevelType"]["Number"]

        def wins(adjust):
            shots = budgets.budget(dict(design, budget_adjust=adjust), bubbles, goal)
            return shots, sum(1 for x in needed if x <= shots) / len(matches)

        aim = target(design)
        adjust = min(range(-budgets.BAND, budgets.BAND + 1),
                     key=lambda a: (abs(wins(a)[1] - aim), abs(a)))
        shots, rate = wins(adjust)
        values[n] = (adjust, None)
        off = abs(rate - aim) > MISS
        if off:
            missed.append(n)
        print("level %2d: rule %5.1f, adjust %+3d %%, budget %2d (was %2d): wins %3.0f %%, "
              "target %3.0f %%%s" % (n, budgets.rule(design["goal"][0], bubbles, goal), adjust,
                                     shots, level["BallNumber"], 100 * rate,
                                     100 * aim, "  <- change its knobs" if off else ""))
    rewrite(values)
    if missed:
        print("no budget inside the band wins near the target: levels %s" %
              ", ".join(map(str, missed)), file=sys.stderr)


def tune_stars(results):
    by_level = read_results(results)
    values = {}
    for design in DESIGNS:
        n = design["number"]
        scores = sorted(m["score"] for m in by_level.get(n, []) if m["won"])
        if not scores:
            continue
        low = scores[0]
        star1 = max(100, min(1000, int(low * 0.5) // 100 * 100))
        star2 = max(star1 + 100, scores[len(scores) // 2] // 100 * 100)
        # The third star at about the 80th percentile, never above the best win.
        top = scores[min(len(scores) - 1, int(len(scores) * 0.8))]
        star3 = max(star2 + 100, top // 100 * 100)
        if star3 > scores[-1]:
            star2 = min(star2, scores[-1] // 100 * 100 - 100)
            star3 = scores[-1] // 100 * 100
        values[n] = (None, (star1, star2, star3))
        print("level %2d: %d wins, scores %d..%d, stars %d %d %d" % (
            n, len(scores), scores[0], scores[-1], star1, star2, star3))
    rewrite(values)


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("content", "budgets", "stars"):
        sys.exit(__doc__)
    scale = float(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--scale" else 2.5
    if sys.argv[1] == "content":
        write_content(sys.argv[2], scale)
    elif sys.argv[1] == "budgets":
        tune_budgets(sys.argv[2], scale)
    else:
        tune_stars(sys.argv[2])


if __name__ == "__main__":
    main()
