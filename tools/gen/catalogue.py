"""The names shared by every generated content file: bubble kinds, colours, sounds."""

# Ordinary bubbles: catalogue key, colour number, art name (armature and picture name).
COLOURS = [
    ("r", 1, "red"),
    ("y", 2, "yellow"),
    ("b", 3, "blue"),
    ("g", 4, "green"),
    ("p", 5, "purple"),
    ("o", 6, "orange"),
]
NEUTRAL_GEM_COLOUR = 7  # a gem without a colour yet: it takes the colour of the first shot

# Special bubbles: key, art name, kind.
SPECIALS = [
    ("cat", "cat", 5),
    ("air", "kongqi", 1),
    ("ltn", "shandian", 2),
    ("rock", "rock", 3),
    ("hole", "heidong", 4),
]
GEM_KEY, GEM_ART, GEM_ARMATURE = "gem", "gem%d", "Baoshi/gem%d/gem%d.ExportJson"
# The goal item of the gem levels (type 2): a row that no level places, whose art name is the
# armature that flies from a broken gem to the goal picture.
GEM_GOAL_KEY, GEM_GOAL_ART = "gemgoal", "gemgoal"
GEM_GOAL_ARMATURE = "UI/GoalPic/gemgoal/gemgoal.ExportJson"
CLOUD_KEY, CLOUD_ART = "cloud", "yunduo"
TILE_KEY, TILE_ART = "star", "star"

# Every logical sound name, in the order of the sound table. "bgm" is the tune; the second
# entry is what a name without an entry falls back to, so it is the gentle button click.
SOUNDS = [
    "bgm", "btn", "target", "buy", "shoot", "switch", "wallhit", "eliminate", "noeliminate",
    "lightning", "fire", "fire_end", "bomb", "item_color", "blackhole", "rock", "gembreak",
    "catsave", "b_drop_green", "b_drop_purple", "b_drop_yellow", "canhit", "b_hit_maoqiu1",
    "collect", "complete", "bonus", "5combo", "selectprop", "starbegin", "star_lighten",
    "star1", "star2", "star3", "win", "lose", "ui_open_chest",
]


def bubble_armature(art):
    return "Bubble/%s/%s.ExportJson" % (art, art)
