#!/usr/bin/env python3
"""Writes docs/levels.md from the two player models' per-match results and the level designs.

python3 tools/gen/levels_doc.py CASUAL EXPERT COMMAND > docs/levels.md
CASUAL, EXPERT: the output of bubblejar-sim --per-game --model casual / expert; COMMAND: the
command line that made them."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import budgets  # noqa: E402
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
(`bubblejar-sim`) over every level with seeded games in parallel worker processes, once for
each player model, and writes this file. Both models play without boosters: the booster stock
is the player's, spent across levels, and one rainbow takes every bubble of the colour it
strikes in the lowest eleven rows, which alone would win most "pop N" goals; a level's curve
must hold without it.

- The *casual* model (`--model casual`) aims greedily at what pops and drops most, swaps when
  the next bubble is worth more and uses a booster when nothing pops; it is a steady, not a
  clever, player. The difficulty curve is set on it.
- The *expert* model (`--model expert`) plans: at each shot it takes the planner's sixteen best
  aims for the bubble in hand and eight behind a swap (none when both bubbles are of one
  sort), plays each one for real in a forked copy of the match (the match is deterministic for
  its seed and inputs) until the shot has come to rest, and plays the move whose outcome was
  best: the goal first (a tile goal is met once its tiles are free, before the match counts
  them; a "pop N" goal also keeps bubbles of its colour hanging, since those cut off fall into
  the jars uncounted), then the bubbles cleared, then what the next shot could do with either
  bubble in the launcher (the one dealt after the move is known, and which one comes depends on
  the move); a trapped goal counts as a loss. Over its last four shots it plays the three most
  promising moves again, each followed by the best of its own next eight aims and four behind a
  swap, and takes the best pair. It shoots only once what the last shot cut off has fallen past
  the launcher (a shot that meets a falling bubble settles where it met it), and never takes an
  aim the launcher did not fire. It uses the same touches as a player. The curve is checked on
  it.

Per model and level:

- *win rate*: matches in which the goal was reached;
- *mean stars*: over all matches (0 for a loss); *3 stars of wins*: the wins with three stars;
- *shots left*: mean shots still in hand when the goal was reached, over the won matches;
- *best shot*: the largest share of the goal that one shot brought in, in the median match;
- *collapse*: matches in which one of the first three shots took away more than half of the
  bubbles on the field;
- *shots IQR*: the spread (interquartile range) of the shots the won matches needed;
- *trap*: matches in which the goal's colour (a "pop N" or cat goal) left both the field and
  the launcher while the goal was still open. The launcher deals only colours that hang in
  the lowest eight rows, and dropped bubbles do not count, so such a match cannot be won.

Every level also has a proof: a match of the expert that wins it with three stars, recorded
with the trace of its score, shots, goal counter and field, in `tests/fixtures/proofs/`. The
proofs test replays each frame for frame and names the level and the first frame that
differs when a change to the rules or the content makes it lose, lose a star or score
differently; `scripts/make_proofs.sh N` makes level N's proof again.

## How the budgets are made

A level's shot budget is not chosen on its own: `tools/gen/budgets.py` makes it from the goal
and the field, by one rule for every level with the same kind of goal,

    budget = round((shots a goal unit x goal + bubbles / bubbles a shot) x (100 + adjust) / 100)

where *goal* counts the bubbles to pop, the tiles, the gems or the cats, *bubbles* every bubble
the field starts with (specials and gem rings included) and *adjust* is the level's own
percentage:

%(rates)s

So the budget grows with the field and with the goal, and two levels of the same kind and size
get about the same. The rates are the shots the casual model needed on the levels before the
rule (least squares per goal type, then rounded to the values that left the fewest levels out
of reach). A level's own `budget_adjust` moves its budget by at most %(band)d %% either way, as
the last step of tuning; the generator refuses a design outside that band, and so does the
content test. A level is made harder or easier with its other knobs instead: its colours, its
clumping (`cluster`), its special bubbles, its shape, and where its tiles, gems and cats lie.
The table below shows each level's bubbles, the rule's value, the adjustment and the budget.

Star scores come from the scores of the casual wins (the first star comes with the goal, the
third with about the best fifth of the wins). To tune again after changing a design:

    cp -r build/release/content /tmp/tune && python3 tools/gen/tune_levels.py content /tmp/tune
    build/release/tools/bubblejar-sim --content /tmp/tune --levels 1-60 --games 50 --jobs 6 \\
        --boosters no --per-game --stop-at-goal > needed.jsonl
    python3 tools/gen/tune_levels.py budgets needed.jsonl     # rewrites the adjustments
    python3 tools/gen/make_content.py && cmake --build build/release
    build/release/tools/bubblejar-sim --levels 1-60 --games 50 --jobs 6 --boosters no \\
        --per-game > played.jsonl
    python3 tools/gen/tune_levels.py stars played.jsonl       # rewrites the star scores
    python3 tools/gen/make_content.py && scripts/make_proofs.sh && scripts/levels_report.sh

The first step measures with every budget 2.5 times larger: a match plays the same shots
whatever its budget until it reaches the goal, so the shots it needed tell which budget wins
which share of the seeds. The third step sets each level's adjustment to the one whose budget
wins nearest the level's target and names the levels that no adjustment inside the band brings
near it: those need their knobs changed and the first step again.

What the measurements show about the rules, besides the numbers:

- a pop next to a rock often breaks a chain of rocks and drops most of the field, so levels
  with rocks are won with few shots for their size: they get less clumping or another colour
  (the budget stays the rule's);
- clumping is the finest knob and colours the coarsest: on the same field and goal, a
  `cluster` 0.1 higher typically takes a sixth off the shots the casual model needs, one colour
  fewer a third or more, and one colour more adds a half or more (the measures are noisy: a
  new clumping also lays the field out anew);
- star tiles are mostly freed by bubbles falling away from them rather than by pops;
- a "pop N of a colour" goal whose colour grew in big clumps was won or lost by luck: one shot
  took most of it, or a pop of another colour dropped all of it at once (the old level 1 hung
  its hearts under a blue top row), and the launcher then dealt the colour no more. The pop
  goals now lay their colour out as small clumps apart from each other, three of them in the
  top row (`goal_clumps`, `goal_anchor`), and level 1 is drawn by hand (`layout`).
"""


GOAL_UNITS = {"pop": "pop N bubbles of a colour", "tiles": "free the star tiles",
              "gems": "break the gems", "cats": "rescue the cats"}


def rates_table():
    out = ["| goal | shots a goal unit | bubbles a shot |", "|---|---|---|"]
    for kind, (per_goal, bubbles_a_shot) in budgets.RATES.items():
        out.append("| %s | %g | %g |" % (GOAL_UNITS[kind], per_goal, bubbles_a_shot))
    return "\n".join(out)


def budget_cells(design, level):
    """The field's bubbles, the rule's value, the level's adjustment and its budget."""
    bubbles = len(level["bubble"])
    adjust = design.get("budget_adjust", 0)
    return "%d | %.1f | %s | %d" % (
        bubbles, budgets.rule(design["goal"][0], bubbles, level["LevelType"]["Number"]),
        "%+d %%" % adjust if adjust else "0", level["BallNumber"])


def model_cells(s):
    return "%d | %.0f %% | %.2f | %.0f %% | %.1f | %.2f | %.0f %% | %.1f | %.0f %%" % (
        s["games"], s["win_rate"] * 100, s["mean_stars"], s["three_star_share"] * 100,
        s["mean_shots_left"], s["best_shot_share"], s["collapse_share"] * 100, s["shots_iqr"],
        s["trap_share"] * 100)


MODEL_HEAD = ("games | win rate | mean stars | 3 stars of wins | shots left | best shot | "
              "collapse | shots IQR | trap")


def target_checks(casual, expert):
    """Each target of the set with the levels that miss it ("" when it holds)."""
    n = len(casual)
    rate = [casual[i]["win_rate"] * 100 for i in range(n)]
    checks = []
    pages = {}
    for i in range(n):
        pages.setdefault(page_of(i + 1), []).append(rate[i])
    first, last = pages[min(pages)], pages[max(pages)]
    checks.append(("page 1 near 100 %% (mean %.0f %%) and the last page between 30 and 60 %% "
                   "(mean %.0f %%)" % (sum(first) / len(first), sum(last) / len(last)),
                   ", ".join(["page 1"] * (sum(first) / len(first) < 90) +
                             ["page %d" % max(pages)] * (not 30 <= sum(last) / len(last) <= 60))))
    checks.append(("no casual win rate below 15 %",
                   ", ".join(str(i + 1) for i in range(n) if rate[i] < 15)))
    checks.append(("no two neighbours more than 25 points apart",
                   ", ".join("%d-%d" % (i, i + 1) for i in range(1, n)
                             if abs(rate[i] - rate[i - 1]) > 25)))
    checks.append(("the expert wins 15 points more often than the casual model, or always",
                   ", ".join(str(i + 1) for i in range(n) if expert[i]["games"] and not (
                       expert[i]["win_rate"] >= 0.995 or
                       expert[i]["win_rate"] * 100 >= rate[i] + 15))))
    later = [i for i in range(n) if page_of(i + 1) >= 2]
    checks.append(("three stars for 10 to 60 % of the casual wins from page 2 on",
                   ", ".join(str(i + 1) for i in later
                             if not 0.10 <= casual[i]["three_star_share"] <= 0.60)))
    checks.append(("the best single shot brings at most half the goal in the median match, "
                   "from page 2 on",
                   ", ".join(str(i + 1) for i in later if casual[i]["best_shot_share"] > 0.5)))
    designed = [d["number"] for d in DESIGNS if d.get("collapse")]
    checks.append(("a collapse in the first three shots in at most 20 %% of the matches, from "
                   "page 2 on (designed around one: %s)" % (
                       ", ".join(map(str, designed)) or "none"),
                   ", ".join(str(i + 1) for i in later if casual[i]["collapse_share"] > 0.20
                             and i + 1 not in designed)))
    checks.append(("no goal-colour trap in more than 5 % of the matches (either model)",
                   ", ".join(str(i + 1) for i in range(n)
                             if max(casual[i]["trap_share"], expert[i]["trap_share"]) > 0.05)))
    return checks


def main():
    casual_path, expert_path, command = sys.argv[1], sys.argv[2], sys.argv[3]
    casual_by, expert_by = read_results(casual_path), read_results(expert_path)
    casual, expert, rows = [], [], []
    for design in DESIGNS:
        n = design["number"]
        level = build_level(design)
        info = summary(design, level)
        c = level_stats(casual_by.get(n, []))
        e = level_stats(expert_by.get(n, []))
        casual.append(c)
        expert.append(e)
        rows.append("| %d | %d | %s | %s | %d | %d | %s | %s | %s |" % (
            n, page_of(n), info["goal"], info["specials"], info["rows"], info["colours"],
            budget_cells(design, level), model_cells(c), model_cells(e)))
    rates = [c["win_rate"] * 100 for c in casual]
    pages = {}
    for i, r in enumerate(rates):
        pages.setdefault(page_of(i + 1), []).append(r)
    erates = {}
    for i, e in enumerate(expert):
        erates.setdefault(page_of(i + 1), []).append(e["win_rate"] * 100)
    games = sum(len(v) for v in casual_by.values())
    egames = sum(len(v) for v in expert_by.values())
    checks = target_checks(casual, expert)
    out = [INTRO % {"rates": rates_table(), "band": budgets.BAND}, "## Summary", "",
           "Produced by `%s` (%d casual and %d expert matches)." % (command, games, egames), "",
           "| page | " + " | ".join(str(p) for p in sorted(pages)) + " |",
           "|---|" + "---|" * len(pages),
           "| casual win rate | " + " | ".join("%.0f %%" % (sum(v) / len(v))
                                               for _, v in sorted(pages.items())) + " |",
           "| expert win rate | " + " | ".join("%.0f %%" % (sum(v) / len(v))
                                               for _, v in sorted(erates.items())) + " |", "",
           "Targets (casual model unless named):", ""]
    for what, missed in checks:
        out.append("- %s: %s" % (what, "holds" if not missed else "missed on " + missed))
    out += ["", "## Every level", "",
            "Each model's columns: games played, win rate, mean stars (0 for a loss), three-star "
            "wins as a share of the wins, shots left at the win, the best single shot's share of "
            "the goal in the median match, matches with a collapse in the first three shots, the "
            "interquartile range of the shots the wins needed, matches with a goal-colour trap.",
            "",
            "| level | page | goal | specials | rows | colours | bubbles | rule | adjust | shots | "
            "casual: " + MODEL_HEAD + " | expert: " + MODEL_HEAD + " |",
            "|---" * 28 + "|"] + rows
    print("\n".join(out))
    for what, missed in checks:
        if missed:
            print("levels_doc: target missed (%s): %s" % (what, missed), file=sys.stderr)


if __name__ == "__main__":
    main()
