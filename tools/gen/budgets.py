"""The shot budget of a level, made from its design: the same rule for every level with the
same kind of goal, growing with the bubbles on the field and with the size of the goal.

    budget = round((per_goal * goal + bubbles / bubbles_a_shot) * (100 + adjust) / 100)

goal is the goal's count (bubbles to pop, tiles, gems or cats), bubbles every bubble the field
starts with (specials and gem rings included). The two rates of each goal type come from the
shots the casual bot needed on the levels before the rule (fitted, then rounded):

  pop    1.5 shots a goal bubble: a shot pops a small clump of the colour, and digging
         towards the next one costs about as much again; the field adds little (40 a shot),
         because the goal's colour hangs near its top
  tiles  1.5 shots a tile, and a shot for every 12 bubbles: tiles are freed mostly by clearing
         the field above and around them
  gems   12 shots a gem: each one is dug out and then hit with its own colour; a shot for every
         30 bubbles of the field around them
  cats   3 shots a cat and one for every 20 bubbles: a cat falls with the bubbles it hangs from

A level's difficulty is set with its other knobs (colours, clumping, specials, shape, where
the tiles and gems lie); `budget_adjust` moves one level's budget by a few percent, never more
than BAND either way, and the generator refuses a design outside it."""

import math

RATES = {  # goal type: (shots a goal unit, bubbles a shot)
    "pop": (1.5, 40),
    "tiles": (1.5, 12),
    "gems": (12, 30),
    "cats": (3, 20),
}
BAND = 10  # percent either way


def rule(kind, bubbles, goal):
    """The budget the rule gives before a level's own adjustment (not rounded)."""
    per_goal, bubbles_a_shot = RATES[kind]
    return per_goal * goal + bubbles / bubbles_a_shot


def budget(design, bubbles, goal):
    """The shot budget of a design whose field holds `bubbles` and whose goal counts `goal`."""
    if "shots" in design:
        raise ValueError("level %d: the budget comes from the rule (budget_adjust moves it), "
                         "not from a shots number" % design["number"])
    adjust = design.get("budget_adjust", 0)
    if not isinstance(adjust, int) or not -BAND <= adjust <= BAND:
        raise ValueError("level %d: budget_adjust %r is not a whole percent from -%d to %d" % (
            design["number"], adjust, BAND, BAND))
    shots = rule(design["goal"][0], bubbles, goal) * (100 + adjust) / 100.0
    return max(1, int(math.floor(shots + 0.5)))
