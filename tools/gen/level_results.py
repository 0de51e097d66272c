"""Reads the bot's per-match results (bubblejar-sim --per-game) and sums them up per level."""

import json


def read_results(path):
    """{level: [match, ...]} from a file of JSON lines; other lines are skipped."""
    by_level = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line.startswith("{"):
                continue
            match = json.loads(line)
            by_level.setdefault(match["level"], []).append(match)
    return by_level


def quantile(values, q):
    """The value below which a share q of the values lies, interpolated between neighbours
    (the same rule as bubblejar-sim's summary)."""
    if not values:
        return 0.0
    v = sorted(values)
    at = q * (len(v) - 1)
    i = int(at)
    frac = at - i
    return v[i] * (1 - frac) + v[i + 1] * frac if i + 1 < len(v) else v[i]


def level_stats(matches):
    games = len(matches)
    wins = [m for m in matches if m["won"]]
    three = sum(1 for m in matches if m["stars"] >= 3)
    to_goal = [m.get("shotsToGoal", 0) for m in wins]
    return {
        "games": games,
        "wins": len(wins),
        "win_rate": len(wins) / games if games else 0.0,
        "ended": sum(1 for m in matches if m["ended"]),
        "mean_stars": sum(m["stars"] for m in matches) / games if games else 0.0,
        "three_stars": three,
        # Three-star wins as a share of the wins.
        "three_star_share": three / len(wins) if wins else 0.0,
        # Shots left when the goal was reached, over the won matches only.
        "mean_shots_left": sum(m["shotsLeft"] for m in wins) / len(wins) if wins else 0.0,
        "win_scores": sorted(m["score"] for m in wins),
        # Luck: the share of the goal the best single shot brought, in the median match; the
        # matches in which one of the first three shots took more than half the field; the
        # spread (interquartile range) of the shots the won matches needed.
        "best_shot_share": quantile([m.get("bestShotShare", 0.0) for m in matches], 0.5),
        "collapse_share": sum(1 for m in matches if m.get("earlyCollapse")) / games
        if games else 0.0,
        "shots_iqr": quantile(to_goal, 0.75) - quantile(to_goal, 0.25),
        # Matches in which the goal's colour left the field and the launcher before the goal.
        "trap_share": sum(1 for m in matches if m.get("goalColourTrap")) / games
        if games else 0.0,
    }
