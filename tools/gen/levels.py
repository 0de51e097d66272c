"""The twelve levels. A field is drawn from a colour pattern with specials placed on it;
every bubble cell is valid and distinct, and every bubble hangs from row 0 at the start."""

from catalogue import COLOURS, GEM_KEY, CLOUD_KEY, TILE_KEY, NEUTRAL_GEM_COLOUR

KEY_OF = {"r": "r", "y": "y", "b": "b", "g": "g", "p": "p", "o": "o",
          "c": "cat", "a": "air", "l": "ltn", "k": "rock", "h": "hole"}


def row_width(row):
    return 11 - row % 2


def neighbours(row, col):
    c2 = col - 1 if row % 2 == 0 else col + 1
    cand = [(row, col - 1), (row, col + 1), (row - 1, col), (row + 1, col), (row - 1, c2),
            (row + 1, c2)]
    return [(r, c) for r, c in cand if 0 <= r <= 199 and 0 <= c < row_width(r)]


def entry(key, row, col, cloud=False, i=0, c=0):
    return {"key": key, "x": row, "y": col, "T": 0, "I": i, "C": c,
            "F": CLOUD_KEY if cloud else "N"}


def make(rows, palette, goal, shots, stars, specials=None, clouds=(), gems=(), tiles=(),
         holes_cut=(), subs=()):
    """rows: field height; palette: colour letters; goal: (type, key, number);
    specials: {(row, col): letter}; clouds: cells wearing a cloud; gems: (row, col, colour);
    tiles: cells with a star tile; holes_cut: cells left empty."""
    specials = specials or {}
    cells = {}
    n = len(palette)
    for r in range(rows):
        for col in range(row_width(r)):
            if (r, col) in holes_cut:
                continue
            letter = specials.get((r, col), palette[((col + (r % 4 // 2)) // 3 + r // 2) % n])
            cells[(r, col)] = entry(KEY_OF[letter], r, col, (r, col) in clouds)
    for r, col, colour in gems:
        cells[(r, col)] = entry(GEM_KEY, r, col, i=0, c=colour)
        for cell in neighbours(r, col):
            cells[cell] = entry(GEM_KEY, cell[0], cell[1], i=1, c=colour)
    # Stars: the first comes with the goal (a finished level drops what is left into the jars,
    # 200 to 1000 points a bubble, and throws the shots left); the others reward finishing
    # with much of the field and of the budget still to spend.
    drops = len(cells) + shots
    stars = (stars[0], round(100 * drops, -2), round(250 * drops, -2))
    used = sorted({letter for letter in palette})
    level = {
        "ObjChance": [{"Key": KEY_OF[k], "P": 100 // len(used)} for k in used],
        "bubble": [cells[k] for k in sorted(cells)],
        "sub": [{"key": CLOUD_KEY, "x": r, "y": c, "T": 0} for r, c in subs],
        "tile": [{"key": TILE_KEY, "x": r, "y": c, "T": 0} for r, c in tiles],
        "Star": {"star1": stars[0], "star2": stars[1], "star3": stars[2]},
        "LevelType": {"Type": goal[0], "Number": goal[2], "Key": goal[1]},
        "BallNumber": shots,
    }
    return level


def row_cells(row, cols):
    return [(row, c) for c in cols]


LEVELS = [
    # 1: pop red bubbles; three colours, a short field.
    make(7, "ryb", (1, "r", 10), 30, (300, 1500, 3500)),
    # 2: pop yellow bubbles; four colours.
    make(8, "rybg", (1, "y", 12), 30, (400, 1800, 4000)),
    # 3: free the star tiles under the lower rows.
    make(8, "rybg", (0, TILE_KEY, 8), 30, (400, 1800, 4000),
         tiles=row_cells(6, [2, 4, 6, 8]) + row_cells(7, [1, 3, 5, 7])),
    # 4: air bubbles let shots pass and pop for 20 points.
    make(9, "rybg", (1, "b", 12), 30, (500, 2000, 4500),
         specials={(5, 2): "a", (5, 7): "a", (7, 4): "a", (7, 5): "a", (3, 9): "a"}),
    # 5: two gems, one red, one still colourless.
    make(9, "rybg", (2, "cat", 2), 32, (500, 2200, 5000),
         gems=[(3, 3, 1), (3, 7, NEUTRAL_GEM_COLOUR)]),
    # 6: rescue the cats; some bubbles wear clouds.
    make(9, "rybg", (1, "cat", 6), 32, (500, 2200, 5000),
         specials={(4, 1): "c", (4, 8): "c", (6, 3): "c", (6, 6): "c", (8, 2): "c", (8, 8): "c"},
         clouds=[(5, 4), (5, 5), (7, 1), (7, 8), (3, 3)]),
    # 7: star tiles behind rocks.
    make(10, "rybgp", (0, TILE_KEY, 10), 34, (600, 2500, 5500),
         specials={(6, 2): "k", (6, 8): "k", (8, 5): "k", (9, 1): "k", (9, 8): "k"},
         tiles=row_cells(8, [1, 3, 7, 9]) + row_cells(9, [0, 2, 4, 5, 7, 9])),
    # 8: lightning bubbles clear whole rows.
    make(11, "rybgp", (1, "g", 16), 34, (600, 2800, 6000),
         specials={(4, 5): "l", (7, 2): "l", (9, 7): "l"}),
    # 9: gems and a black hole that swallows three shots.
    make(11, "rybgp", (2, "cat", 3), 36, (700, 3000, 6500),
         specials={(9, 5): "h", (5, 0): "k", (5, 9): "k"},
         gems=[(3, 2, 2), (3, 8, 4), (7, 5, NEUTRAL_GEM_COLOUR)]),
    # 10: a tall field that scrolls: tiles, clouds, lightning and air.
    make(16, "rybgp", (0, TILE_KEY, 12), 40, (800, 3500, 8000),
         specials={(6, 4): "l", (11, 6): "l", (9, 1): "a", (13, 8): "a"},
         clouds=[(8, 3), (8, 7), (12, 2), (12, 8), (14, 5)],
         tiles=row_cells(14, [1, 3, 5, 7, 9]) + row_cells(15, [0, 2, 4, 6, 8]) + [(13, 4), (13, 5)],
         subs=[(8, 3), (8, 7)]),
    # 11: black holes, rocks and air among five colours.
    make(14, "rybgp", (1, "p", 20), 40, (800, 3500, 8000),
         specials={(8, 3): "h", (8, 7): "h", (10, 0): "k", (10, 9): "k", (12, 5): "k",
                   (6, 5): "a", (11, 2): "a", (11, 7): "a"},
         clouds=[(9, 4), (9, 5)]),
    # 12: everything, six colours, a tall field.
    make(18, "rybgpo", (2, "cat", 3), 45, (1000, 4000, 9000),
         specials={(7, 5): "l", (12, 2): "h", (12, 8): "h", (14, 0): "k", (14, 10): "k",
                   (10, 5): "a", (16, 4): "c", (16, 6): "c", (15, 3): "a"},
         clouds=[(9, 2), (9, 7), (13, 4), (13, 5)],
         gems=[(4, 3, 3), (4, 7, 5), (11, 5, NEUTRAL_GEM_COLOUR)],
         tiles=row_cells(17, [1, 4, 7])),
]
