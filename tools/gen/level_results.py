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


def level_stats(matches):
    games = len(matches)
    wins = [m for m in matches if m["won"]]
    return {
        "games": games,
        "wins": len(wins),
        "win_rate": len(wins) / games if games else 0.0,
        "ended": sum(1 for m in matches if m["ended"]),
        "mean_stars": sum(m["stars"] for m in matches) / games if games else 0.0,
        "three_stars": sum(1 for m in matches if m["stars"] >= 3),
        # Shots left when the goal was reached, over the won matches only.
        "mean_shots_left": sum(m["shotsLeft"] for m in wins) / len(wins) if wins else 0.0,
        "win_scores": sorted(m["score"] for m in wins),
    }
