#!/usr/bin/env python3
"""Writes docs/levels.md from the bot's per-match results and the level designs.

python3 tools/gen/levels_doc.py RESULTS COMMAND > docs/levels.md
RESULTS: the output of bubblejar-sim --per-game; COMMAND: the command line that made it."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from levelgen import build_level, summary  # noqa: E402
from level_results import read_results, level_stats  # noqa: E402
from levels import DESIGNS, page_of  # noqa: E402

INTRO = """# Levels

Sixty levels on ten map pages, six a page. Each is written as its design in
`tools/gen/levels.py` (goal, rows, colours, clumping, shape, special bubbles, clouds, tiles,
gems, shot budget, star scores, tutorial pages) and built by `tools/gen/levelgen.py` with a
fixed sequence seeded by the level number; `python3 tools/gen/make_content.py` writes the
files into `content/Level/`.

The set introduces one idea at a time. Page 1 teaches aiming (with the guide's finger page),
bouncing off the walls and swapping, then the three goal types (star tiles, gems); page 2
repeats the goals deeper, with a colourless gem and a fifth colour; page 3 brings the air
bubble, the cloud and the cat, each first alone and then with a goal it changes; page 4
lightning, rocks and the first tall field; page 5 the black hole and a sixth colour; pages 6
to 10 combine three and more ideas on fields that grow to 40 rows, which scroll a long way.
A level that introduces something opens with a tutorial page about it.

## How the numbers are made

`scripts/levels_report.sh` builds nothing: it runs the autoplay bot of the release build
(`bubblejar-sim`) over every level with seeded games in parallel worker processes and writes
this file. The bot aims greedily at what pops and drops most, swaps when the next bubble is
worth more and uses a booster when nothing pops; it is a steady, not a clever, player.

- *win rate*: matches in which the goal was reached;
- *stars*: mean stars over all matches (0 for a loss), and the matches won with three;
- *shots left*: mean shots still in hand when the goal was reached, over the won matches;
- *ended*: matches that reached the result dialog within the frame limit.

Shot budgets were tuned so that the win rate falls gently from near 100 % to between 30 % and
60 % on the last page; star scores from the scores of the won matches (the first star comes
with the goal, the third only with a quick win). To tune again after changing a design:

    cp -r build/release/content /tmp/tune && python3 tools/gen/tune_levels.py content /tmp/tune
    build/release/tools/bubblejar-sim --content /tmp/tune --levels 1-60 --games 20 --jobs 6 \
        --per-game --stop-at-goal > needed.jsonl
    python3 tools/gen/tune_levels.py budgets needed.jsonl     # rewrites the budgets
    python3 tools/gen/make_content.py && cmake --build build/release
    build/release/tools/bubblejar-sim --levels 1-60 --games 20 --jobs 6 --per-game > played.jsonl
    python3 tools/gen/tune_levels.py stars played.jsonl       # rewrites the star scores
    python3 tools/gen/make_content.py && scripts/levels_report.sh

The first step measures with every budget 2.5 times larger: a match plays the same shots
whatever its budget until it reaches the goal, so the shots it needed tell which budget wins
which share of the seeds.

What the measurements show about the rules, besides the numbers:

- a pop next to a rock often breaks a chain of rocks and drops most of the field, so levels
  with rocks are won with few shots and get small budgets;
- star tiles are mostly freed by bubbles falling away from them rather than by pops;
- the greedy bot struggles with "pop N of a colour" among five or six colours, so those levels
  favour their colour on the field (`goal_bias`).
"""


def main():
    results, command = sys.argv[1], sys.argv[2]
    by_level = read_results(results)
    rows, rates, problems = [], [], []
    for design in DESIGNS:
        n = design["number"]
        level = build_level(design)
        info = summary(design, level)
        s = level_stats(by_level.get(n, []))
        rates.append(s["win_rate"] * 100)
        rows.append("| %d | %d | %s | %s | %d | %d | %d | %.0f %% | %.2f | %d | %.1f | %d/%d |" % (
            n, page_of(n), info["goal"], info["specials"], info["rows"], info["colours"],
            level["BallNumber"], s["win_rate"] * 100, s["mean_stars"], s["three_stars"],
            s["mean_shots_left"], s["ended"], s["games"]))
        if s["games"] and s["three_stars"] == 0:
            problems.append("level %d has no three-star game" % n)
        if s["games"] and s["win_rate"] < 0.15:
            problems.append("level %d is won in fewer than 15 %% of the games" % n)
    jumps = [abs(rates[i] - rates[i - 1]) for i in range(1, len(rates))]
    pages = {}
    for i, r in enumerate(rates):
        pages.setdefault(page_of(i + 1), []).append(r)
    games = sum(len(v) for v in by_level.values())
    out = [INTRO, "## Summary", "",
           "Produced by `%s` (%d matches)." % (command, games), "",
           "| page | " + " | ".join(str(p) for p in sorted(pages)) + " |",
           "|---|" + "---|" * len(pages),
           "| mean win rate | " + " | ".join("%.0f %%" % (sum(v) / len(v))
                                             for _, v in sorted(pages.items())) + " |", "",
           "- lowest win rate: %.0f %% (level %d)" % (min(rates), rates.index(min(rates)) + 1),
           "- largest step between neighbouring levels: %.0f points (levels %d to %d)" % (
               max(jumps), jumps.index(max(jumps)) + 1, jumps.index(max(jumps)) + 2),
           "- levels without a three-star game: %s" % (
               ", ".join(p.split()[1] for p in problems if "three-star" in p) or "none"),
           "", "## Every level", "",
           "| level | page | goal | specials | rows | colours | shots | win rate | mean stars | "
           "3-star games | shots left | ended |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|"] + rows
    print("\n".join(out))
    for p in problems:
        print("levels_doc: " + p, file=sys.stderr)


if __name__ == "__main__":
    main()
