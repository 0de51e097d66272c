"""Builds a level file from a design: the level's intent (goal, rows, colours, shape, specials,
overlays, tiles, shot budget, stars, tutorial pages) written as parameters, and a seed.

The same design and seed always give the same file: the only randomness is a fixed linear
congruential sequence, so the output does not depend on the Python version."""

from budgets import budget
from catalogue import COLOURS, GEM_KEY, GEM_GOAL_KEY, CLOUD_KEY, TILE_KEY, NEUTRAL_GEM_COLOUR

ROWS_MAX = 200
LETTERS = [key for key, _, _ in COLOURS]            # "r", "y", "b", "g", "p", "o"
NUMBER_OF = {key: number for key, number, _ in COLOURS}
SPECIAL_KEYS = {"air": "air", "ltn": "ltn", "rock": "rock", "hole": "hole", "cat": "cat"}


class Sequence:
    """A fixed 31-bit linear congruential sequence (the same on every machine)."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0x7FFFFFFF

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state >> 8  # 23 bits

    def below(self, n):
        return self.next() % n

    def chance(self, p):
        return self.next() < p * (1 << 23)

    def pick(self, items):
        return items[self.below(len(items))]

    def shuffled(self, items):
        out = list(items)
        for i in range(len(out) - 1, 0, -1):
            j = self.below(i + 1)
            out[i], out[j] = out[j], out[i]
        return out


def row_width(row):
    return 11 - row % 2


def valid(row, col):
    return 0 <= row < ROWS_MAX and 0 <= col < row_width(row)


def neighbours(row, col):
    c2 = col - 1 if row % 2 == 0 else col + 1
    cand = [(row, col - 1), (row, col + 1), (row - 1, col), (row + 1, col), (row - 1, c2),
            (row + 1, c2)]
    return [(r, c) for r, c in cand if valid(r, c)]


# ---- shapes: which cells of the rows hold a bubble at the start ------------------------------

def shape_cells(shape, rows, seq):
    cells = set()
    for r in range(rows):
        w = row_width(r)
        for c in range(w):
            if shape_keeps(shape, r, c, w, rows, seq):
                cells.add((r, c))
    return held_from_top(cells)


def shape_keeps(shape, r, c, w, rows, seq):
    if shape == "full":
        return True
    if shape == "pillars":
        # Two empty shafts below the third row: bubbles beside them are reached off the walls.
        return r < 3 or c not in (3, 4, 7) if w == 11 else r < 3 or c not in (3, 6)
    if shape == "funnel":
        cut = max(0, (r - rows // 3) // 2)
        return cut <= c < w - cut
    if shape == "arch":
        # Long legs at the sides, a bay in the middle open from below.
        return r < rows // 2 or c < 3 or c >= w - 3
    if shape == "ragged":
        return r < rows - 3 or seq.chance(0.6)
    if shape == "lanes":
        # Vertical lanes two bubbles wide, joined at the top.
        return r < 2 or (c // 2) % 2 == 0
    raise ValueError("unknown shape " + shape)


def held_from_top(cells):
    """The cells still joined to row 0 through other cells (the rest would fall at once)."""
    stack = [cell for cell in cells if cell[0] == 0]
    held = set(stack)
    while stack:
        cell = stack.pop()
        for n in neighbours(*cell):
            if n in cells and n not in held:
                held.add(n)
                stack.append(n)
    return held


# ---- the parts of a design ------------------------------------------------------------------

def colour_field(cells, palette, cluster, seq, preset=None):
    """Colours in clumps: a cell copies an upper or left neighbour with chance `cluster`. Cells
    in `preset` keep the colour given there (and pass it on to the cells below them)."""
    colour = {}
    for cell in sorted(cells):
        r, c = cell
        if preset and cell in preset:
            colour[cell] = preset[cell]
            continue
        before = [n for n in neighbours(r, c) if n in colour and (n[0] < r or n[1] < c)]
        if before and seq.chance(cluster):
            colour[cell] = colour[seq.pick(before)]
        else:
            colour[cell] = seq.pick(palette)
    return colour


def anchored_goal(design, cells):
    """For a pop goal with `goal_anchor` n: n cells of the top row, spread over its width, take
    the goal's colour. The top row hangs from the ceiling, so those bubbles leave the field only
    by being popped, which counts: the goal's colour cannot be dropped away before the goal."""
    n = design.get("goal_anchor", 0)
    if not n or design["goal"][0] != "pop":
        return {}
    top = sorted(c for r, c in cells if r == 0)
    picks = [top[int((i + 0.5) * len(top) / n)] for i in range(n)]
    return {(0, c): design["goal"][1] for c in picks}


def scatter_goal_clumps(design, cells, colour, blocked, seq):
    """For a pop goal with `goal_clumps` k: its colour only in k clumps of two or three bubbles
    (sizes alternate), no two touching, the first `goal_anchor` of them in the top row. A shot
    then pops about one clump of the goal at a time, and the colour stays spread over the field's
    height, where the launcher finds it; the top-row clumps hang from the ceiling and leave only
    by being popped."""
    k = design["goal_clumps"]
    anchors = design.get("goal_anchor", 0)
    key = design["goal"][1]
    free = [cell for cell in sorted(cells) if cell not in blocked]
    near, placed = set(), 0

    def place(centre, size):
        # Beside the centre, its own row first: a top-row clump then hangs from the ceiling.
        around = sorted((n for n in neighbours(*centre)
                         if n in cells and n not in blocked and n not in near),
                        key=lambda n: (n[0] != centre[0], n))
        clump = [centre] + around[:size - 1]
        if centre in near or len(clump) < size:
            return False
        for cell in clump:
            colour[cell] = key
            near.add(cell)
            near.update(neighbours(*cell))
        return True

    # The anchored clumps first, three bubbles each, side by side along the top row with one
    # cell between them (three fill its eleven cells).
    for i in range(min(anchors, k, 3)):
        if (0, 1 + 4 * i) in free and place((0, 1 + 4 * i), 3):
            placed += 1
    for centre in seq.shuffled(free):
        if placed == k:
            break
        if place(centre, 2 + placed % 2):
            placed += 1
    if placed < k:
        raise ValueError("level %d: room for %d goal clumps, %d asked" % (
            design["number"], placed, k))


def layout_field(design):
    """A field drawn by hand: `layout` holds one text a row, a colour letter or "." a cell."""
    colour = {}
    for r, text in enumerate(design["layout"]):
        letters = text.split()
        if len(letters) != row_width(r):
            raise ValueError("level %d: layout row %d has %d cells, not %d" % (
                design["number"], r, len(letters), row_width(r)))
        for c, letter in enumerate(letters):
            if letter != ".":
                colour[(r, c)] = letter
    held = held_from_top(set(colour))
    if len(held) != len(colour):
        raise ValueError("level %d: layout cells hang from nothing" % design["number"])
    return colour


def band(cells, rows, lo, hi):
    """Cells between the fractions lo and hi of the field's height, top first."""
    top, bottom = int(rows * lo), max(int(rows * lo) + 1, int(round(rows * hi)))
    return sorted(cell for cell in cells if top <= cell[0] < bottom)


def place_gems(design, cells, taken, seq):
    """Gem centres away from the walls, each with its whole ring, rings never touching. A
    placement that leaves no room for the last gems is tried again."""
    lo, hi = design.get("gem_band", (0.2, 0.7))
    candidates = [cell for cell in band(cells, design["rows"], lo, hi)
                  if cell[0] >= 1 and len(neighbours(*cell)) == 6
                  and all(n in cells for n in neighbours(*cell))]
    for _ in range(100):
        gems, near = [], set()  # near: ring cells and the cells around them
        for colour in design.get("gems", []):
            free = [cell for cell in candidates
                    if all(n not in near for n in neighbours(*cell) + [cell])]
            if not free:
                break
            centre = seq.pick(free)
            ring = neighbours(*centre)
            for cell in [centre] + ring:
                near.add(cell)
                near.update(neighbours(*cell))
            gems.append((centre, ring, colour))
        if len(gems) == len(design.get("gems", [])):
            for centre, ring, _ in gems:
                taken.update([centre] + ring)
            return gems
    raise ValueError("level %d: no room for the gems" % design["number"])


def place_specials(design, cells, taken, seq):
    rows = design["rows"]
    bands = {"air": (0.25, 0.9), "ltn": (0.3, 0.85), "rock": (0.45, 1.0), "hole": (0.5, 0.9),
             "cat": (0.35, 0.9)}
    specials = {}
    for name in ("cat", "rock", "hole", "ltn", "air"):
        count = design.get(name, 0)
        lo, hi = design.get(name + "_band", bands[name])
        pool = [cell for cell in band(cells, rows, lo, hi) if cell not in taken and cell[0] > 0]
        if count > len(pool):
            raise ValueError("level %d: no room for %d %s" % (design["number"], count, name))
        for cell in seq.shuffled(pool)[:count]:
            specials[cell] = SPECIAL_KEYS[name]
            taken.add(cell)
    return specials


def place_tiles(design, cells, specials, gem_cells, seq):
    """Star tiles under ordinary bubbles: "bottom" rows, "spread" over the field, "top" rows
    that must be dug out, or "rocks": beside the rocks."""
    count = design.get("tiles", 0)
    if not count:
        return []
    rows = design["rows"]
    mode = design.get("tile_mode", "bottom")
    open_cells = [cell for cell in cells if cell not in specials and cell not in gem_cells
                  and cell[0] > 0]
    if mode == "bottom":
        pool = [cell for cell in open_cells if cell[0] >= rows - max(3, count // 4)]
    elif mode == "spread":
        pool = [cell for cell in open_cells if cell[0] >= rows // 4]
    elif mode == "top":
        pool = [cell for cell in open_cells if cell[0] <= max(3, rows // 4)]
    elif mode == "rocks":
        near = {n for cell, key in specials.items() if key == "rock" for n in neighbours(*cell)}
        pool = [cell for cell in open_cells if cell in near]
    else:
        raise ValueError("unknown tile mode " + mode)
    pool = sorted(pool)
    if count > len(pool):
        raise ValueError("level %d: room for %d tiles, %d asked" % (design["number"], len(pool), count))
    # Spread them: take every k-th cell of a shuffled order, never two side by side if possible.
    chosen = []
    for cell in seq.shuffled(pool):
        if len(chosen) == count:
            break
        if all(n not in chosen for n in neighbours(*cell)):
            chosen.append(cell)
    for cell in seq.shuffled(pool):
        if len(chosen) == count:
            break
        if cell not in chosen:
            chosen.append(cell)
    return sorted(chosen)


def place_clouds(design, cells, specials, gem_cells, seq):
    count = design.get("clouds", 0)
    pool = [cell for cell in band(cells, design["rows"], 0.2, 1.0)
            if cell not in gem_cells and specials.get(cell) != "hole"]
    if count > len(pool):
        raise ValueError("level %d: no room for %d clouds" % (design["number"], count))
    return set(seq.shuffled(pool)[:count])


# ---- the level file -------------------------------------------------------------------------

def entry(key, row, col, cloud=False, i=0, c=0):
    return {"key": key, "x": row, "y": col, "T": 0, "I": i, "C": c,
            "F": CLOUD_KEY if cloud else "N"}


def goal_of(design, tiles, gems, specials):
    kind = design["goal"][0]
    if kind == "tiles":
        return {"Type": 0, "Number": len(tiles), "Key": TILE_KEY}
    if kind == "gems":
        return {"Type": 2, "Number": len(gems), "Key": GEM_GOAL_KEY}
    if kind == "cats":
        return {"Type": 1, "Number": sum(1 for k in specials.values() if k == "cat"), "Key": "cat"}
    if kind == "pop":
        return {"Type": 1, "Number": design["goal"][2], "Key": design["goal"][1]}
    raise ValueError("unknown goal " + kind)


def build_level(design):
    """The level file's object for one design (see levels.py for the parameters)."""
    seq = Sequence(design.get("seed", design["number"]))
    rows = design["rows"]
    drawn = layout_field(design) if "layout" in design else None
    cells = set(drawn) if drawn else shape_cells(design.get("shape", "full"), rows, seq)
    palette = design["colours"]
    taken = set()
    gems = place_gems(design, cells, taken, seq)
    gem_cells = {cell for centre, ring, _ in gems for cell in [centre] + ring}
    specials = place_specials(design, cells, taken, seq)
    tiles = place_tiles(design, cells, specials, gem_cells, seq)
    clouds = place_clouds(design, cells, specials, gem_cells, seq)
    # A pop goal's colour may be made more common on the field than the others.
    field_palette = list(palette)
    clumped = design["goal"][0] == "pop" and design.get("goal_clumps")
    if clumped:
        field_palette.remove(design["goal"][1])
    elif design["goal"][0] == "pop":
        field_palette += [design["goal"][1]] * design.get("goal_bias", 0)
    colour = drawn or colour_field(cells, field_palette, design.get("cluster", 0.55), seq,
                                   None if clumped else anchored_goal(design, cells))
    if clumped:
        scatter_goal_clumps(design, cells, colour, set(specials) | gem_cells, seq)

    field = {}
    for cell in cells:
        key = specials.get(cell, colour[cell])
        field[cell] = entry(key, cell[0], cell[1], cell in clouds)
    for centre, ring, c in gems:
        field[centre] = entry(GEM_KEY, centre[0], centre[1], i=0, c=c)
        for cell in ring:
            field[cell] = entry(GEM_KEY, cell[0], cell[1], i=1, c=c)

    goal = goal_of(design, tiles, gems, specials)
    shots = budget(design, len(field), goal["Number"])
    stars = design.get("stars") or default_stars(len(field), shots)
    return {
        "ObjChance": [{"Key": k, "P": 100 // len(palette)} for k in palette],
        "bubble": [field[cell] for cell in sorted(field)],
        "sub": [],
        "tile": [{"key": TILE_KEY, "x": r, "y": c, "T": 0} for r, c in tiles],
        "Star": {"star1": stars[0], "star2": stars[1], "star3": stars[2]},
        "LevelType": goal,
        "BallNumber": shots,
    }


def default_stars(bubbles, shots):
    """A first guess before measurement: reaching the goal starts the finale, which drops the
    rest of the field (200 to 1000 points a bubble) and throws the shots left, so the first
    star comes with the goal; the others reward much of the field and budget left over."""
    drops = bubbles + shots
    return (500, int(round(100 * drops, -2)), int(round(250 * drops, -2)))


def summary(design, level):
    """What docs/levels.md says about a level: goal, specials and height."""
    goal = level["LevelType"]
    names = {0: "free %d star tiles" % goal["Number"], 2: "break %d gems" % goal["Number"]}
    if goal["Type"] == 1:
        what = "cats" if goal["Key"] == "cat" else "%s bubbles" % dict(
            (k, a) for k, _, a in COLOURS)[goal["Key"]]
        names[1] = "rescue %d %s" % (goal["Number"], what) if goal["Key"] == "cat" else \
            "pop %d %s" % (goal["Number"], what)
    special = []
    keys = [b["key"] for b in level["bubble"]]
    for key, one, many in (("air", "air", "air"), ("ltn", "lightning", "lightning"),
                           ("rock", "rock", "rocks"), ("hole", "black hole", "black holes"),
                           ("cat", "cat", "cats")):
        n = keys.count(key)
        if n:
            special.append("%d %s" % (n, one if n == 1 else many))
    gems = [b for b in level["bubble"] if b["key"] == GEM_KEY and b["I"] == 0]
    if gems:
        plain = sum(1 for g in gems if g["C"] != NEUTRAL_GEM_COLOUR)
        special.append("%d gem%s%s" % (len(gems), "s" if len(gems) > 1 else "",
                                       " (%d colourless)" % (len(gems) - plain)
                                       if plain < len(gems) else ""))
    clouds = sum(1 for b in level["bubble"] if b["F"] == CLOUD_KEY)
    if clouds:
        special.append("%d clouds" % clouds)
    if level["tile"]:
        special.append("%d tiles" % len(level["tile"]))
    return {"goal": names[goal["Type"]], "specials": ", ".join(special) or "-",
            "rows": design["rows"], "colours": len(design["colours"])}
