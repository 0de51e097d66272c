"""Writes the catalogues, the sound table, the UI configuration and the level files."""

import json
import os

from catalogue import (COLOURS, SPECIALS, GEM_KEY, GEM_ART, GEM_ARMATURE, GEM_GOAL_KEY,
                       GEM_GOAL_ART, GEM_GOAL_ARMATURE, CLOUD_KEY,
                       CLOUD_ART, TILE_KEY, TILE_ART, SOUNDS, NEUTRAL_GEM_COLOUR,
                       bubble_armature)
from levelgen import build_level
from levels import DESIGNS, LEVELS_PER_PAGE, page_of
from armatures import armature_files
from layouts import layout_files
from shapes import shape_files


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def _is_scalar(v):
    return not isinstance(v, (list, dict))


def _format(v, depth):
    """Indented JSON in which short lists and objects of plain values stay on one line."""
    pad, inner = " " * depth, " " * (depth + 1)
    if isinstance(v, list) and v and all(_is_scalar(x) for x in v):
        return json.dumps(v)
    if isinstance(v, dict) and all(_is_scalar(x) or (isinstance(x, list) and all(_is_scalar(y) for y in x))
                                   for x in v.values()):
        line = json.dumps(v, separators=(", ", ": "))
        if len(line) + depth <= 100:
            return line
    if isinstance(v, list):
        if not v:
            return "[]"
        return "[\n" + ",\n".join(inner + _format(x, depth + 1) for x in v) + "\n" + pad + "]"
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [inner + json.dumps(k) + ": " + _format(x, depth + 1) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    return json.dumps(v)


def dump(obj):
    return _format(obj, 0) + "\n"


def bubble_csv():
    head = "key,colorNo,artName,name,note,size,points,spare,bodyKind,armatureFile," \
           "armatureVariants,kind,reserved,scoreTag"
    rows = [head]
    names = {"cat": "Cat", "air": "Air", "ltn": "Lightning", "rock": "Rock", "hole": "Black hole"}
    for key, art, kind in SPECIALS:
        rows.append(",".join([key, "0", art, names[key], "special", "65", "0", "", "0",
                              bubble_armature(art), "0", str(kind), "", key]))
    rows.append(",".join([GEM_KEY, "0", GEM_ART, "Gem", "covers seven cells", "195", "0", "",
                          "1", GEM_ARMATURE, str(NEUTRAL_GEM_COLOUR), "6", "", "gem"]))
    rows.append(",".join([GEM_GOAL_KEY, "0", GEM_GOAL_ART, "Gem goal", "goal item (never placed)",
                          "65", "0", "", "0", GEM_GOAL_ARMATURE, "0", "5", "", "gem"]))
    # Ordinary bubbles last: a key that no row has resolves to the last row, a plain bubble.
    for key, number, art in COLOURS:
        rows.append(",".join([key, str(number), art, art.capitalize(), "ordinary", "65", "5", "",
                              "0", bubble_armature(art), "0", "0", "", "normal"]))
    return "\n".join(rows) + "\n"


def overlay_csv(key, name, art, folder):
    head = "key,name,artName,note,size,spare,armatureFile,armatureVariants,reserved"
    row = ",".join([key, name, art, "", "65", "", "%s/%s/%s.ExportJson" % (folder, art, art),
                    "0", "0"])
    return head + "\n" + row + "\n"


def point_csv():
    """Six buttons a page, zigzagging down the page from the upper left."""
    rows = ["id,x,y,mark,page"]
    for design in DESIGNS:
        level = design["number"]
        slot = (level - 1) % LEVELS_PER_PAGE
        x = 180 + 360 * (slot % 2)
        y = 1100 - 170 * slot
        rows.append("%d,%d,%d,0,%d" % (level, x, y, page_of(level)))
    return "\n".join(rows) + "\n"


def sound_json():
    return dump({"soundUrl": [{"open": True, "name": n, "path": "sound/%s.mp3" % n,
                               "timepiece": 0} for n in SOUNDS]})


def goal_map(key, art, pic, armpath, scal=0.8):
    return {"key": key, "name": art, "picpath": pic, "scal": scal, "armscal": 1.0,
            "delay": 0, "static": art + "_Static", "fly": art + "_Fly",
            "collect": art + "_Collect", "remove": art + "_Remove", "armpath": armpath}


def score_style(bound, colour, scale, atlas, w, h, time=0.8, rise=50):
    return {"socre": bound, "setcolor": True, "colorr": colour[0], "colorg": colour[1],
            "colorb": colour[2], "displaytime": time, "ydistance": rise, "scalx": scale,
            "scaly": scale, "atlaspng": atlas, "width": w, "height": h}


BOOSTERS = [  # skill number = position: bomb, fireball, rainbow (the HUD's slot order)
    ("zhadan", "Bomb: blasts every bubble around the cell it hits, except gems."),
    ("fireball", "Fireball: burns straight through the bubbles in its path."),
    ("caiqiu", "Rainbow: pops every bubble like the one it hits, near the bottom."),
]


def guide_pages():
    """(level, pages) of every level with a tutorial guide, in level order."""
    return [(d["number"], d["guide"]) for d in DESIGNS if d.get("guide")]


def map_background(page):
    return "UI/UI/bg/bg_level.jpg" if page == 1 else "UI/UI/bg/bg_level%d.jpg" % page


def ui_config():
    goal_maps = [goal_map(key, art, "UI/GoalPic/goal_%s.png" % art, bubble_armature(art))
                 for key, _, art in COLOURS]
    goal_maps.append(goal_map("cat", "cat", "UI/GoalPic/goal_cat.png", bubble_armature("cat")))
    goal_maps.append(goal_map(GEM_GOAL_KEY, GEM_GOAL_ART, "UI/GoalPic/goal_gem.png",
                              GEM_GOAL_ARMATURE))
    goal_maps.append(goal_map(TILE_KEY, TILE_ART, "UI/GoalPic/goal_star.png",
                              "Tile/star/star.ExportJson", 0.7))
    cfg = {
        "debug": False, "rated": 10, "noRate": 5, "RateloseTime": 10,
        "initgold": 300, "levelCount": len(DESIGNS),
        "initskill": [{"skillth": i, "num": 2} for i in range(len(BOOSTERS))],
        "guid_param": [{"level": lv, "picarray": [{"picname": p, "fontsize": 28,
                                                   "noticestr": t} for p, t in pages]}
                       for lv, pages in guide_pages()],
        "shop": [{"pricestr": "$%.2f" % price, "price": price, "goldstr": str(gold),
                  "goldnumber": gold, "discountstr": disc, "adfree": adfree}
                 for price, gold, disc, adfree in [(0.99, 100, "", False), (1.99, 220, "+10%", False),
                                                   (4.99, 600, "+20%", False),
                                                   (9.99, 1300, "+30%", True),
                                                   (19.99, 2800, "+40%", True)]],
        "skillitems": [{"skillth": i, "param": [
            {"beishustr": "x%d" % n, "beishunumber": n, "goldstr": str(price),
             "goldnumber": price, "picpath": "UI/Skill/icon_%s.png" % art, "scal": scal}
            for n, price, scal in [(1, 60, 0.8), (3, 150, 0.9), (9, 380, 1.0)]]}
            for i, (art, _) in enumerate(BOOSTERS)],
        "selectedskill": {"first": 0, "fscal": 0.9, "second": 1, "sscal": 0.9, "three": 2,
                          "tscal": 0.9},
        "mainskill": {"first": 0, "fscal": 0.9, "second": 1, "sscal": 0.9, "three": 2,
                      "tscal": 0.9},
        "goalmaps": goal_maps,
        "mainadd5": {"goldnumber": 90, "addbubblenum": 5},
        "scrollviewbg": [{"page": p, "bgpath": map_background(p)}
                         for p in range(1, page_of(len(DESIGNS)) + 1)],
        "scrollmenupic": [{"starnumber": s, "picpath": "UI/UI/level/level_unlock.png"}
                          for s in range(4)],
        "scoreparam": [score_style(10, (255, 255, 255), 1.0, "UI/Font/score_small.png", 22, 30),
                       score_style(60, (255, 230, 90), 1.1, "UI/Font/score_small.png", 22, 30),
                       score_style(1000000, (255, 150, 60), 1.25, "UI/Font/score_small.png", 22, 30)],
        "bigscoreparam": [score_style(200, (140, 255, 150), 1.0, "UI/Font/score_big.png", 32, 44, 1.0, 70),
                          score_style(500, (220, 160, 255), 1.1, "UI/Font/score_big.png", 32, 44, 1.0, 70),
                          score_style(1000000, (255, 220, 80), 1.25, "UI/Font/score_big.png", 32, 44, 1.1, 80)],
        "encourage": [{"num": n, "str": s, "colorr": 255, "colorg": 240, "colorb": 120,
                       "displaytime": 1.0, "ydistance": 60, "size": 44, "scalx": 1.0,
                       "scaly": 1.0, "fonttype": "DejaVu Sans"}
                      for n, s in [(3, "Good!"), (5, "Great!"), (8, "Amazing!")]],
        "lavebubbleparam": {"atlaspng": "UI/Font/num_shots.png", "width": 30, "height": 40,
                            "scal": 1.0},
        "lavebubblecolor": [{"num": 4, "colorr": 255, "colorg": 80, "colorb": 80, "scalx": 1.2, "scaly": 1.2},
                            {"num": 9, "colorr": 255, "colorg": 210, "colorb": 70, "scalx": 1.05, "scaly": 1.05},
                            {"num": 100000, "colorr": 255, "colorg": 255, "colorb": 255, "scalx": 1.0, "scaly": 1.0}],
        "buy_notice": [{"skillth": i, "fontsize": 26, "noticestr": text}
                       for i, (_, text) in enumerate(BOOSTERS)],
        "selected_notice": [{"leveltype": 0, "fontsize": 26, "noticestr": "Free every star tile."},
                            {"leveltype": 1, "fontsize": 26, "noticestr": "Pop the bubbles shown."},
                            {"leveltype": 2, "fontsize": 26, "noticestr": "Break the gems to free the cats."}],
        "mainlvparam": {"fontsize": 30, "colorr": 255, "colorg": 255, "colorb": 255,
                        "fonttype": "DejaVu Sans"},
        "ComboFont": [{"th": 0, "width": 40, "heigh": 54, "picpath": "UI/Font/combo_num.png"}],
        "ComboFontParam": [{"num": n, "armname": "combo_num", "exchangebone": "num",
                            "scalx": s, "scaly": s, "addstr": "", "th": 0,
                            "displayname": "combo_show", "persetx": 0.5, "persety": 0.6}
                           for n, s in [(2, 1.0), (5, 1.2), (10, 1.4)]],
        "ComboArm": [{"th": 0, "armpath": "UI/Combo/combo_num/combo_num.ExportJson"},
                     {"th": 1, "armpath": "UI/Combo/comboFX_pop/comboFX_pop.ExportJson"},
                     {"th": 2, "armpath": "UI/Combo/combo_tier/combo_tier.ExportJson"}],
        "ComboArmParam": [
            {"num": 3, "current": True, "armname": "comboFX_pop", "displayname": "comboFX_pop_show",
             "persetx": 0.5, "persety": 0.5},
            {"num": 4, "current": False, "armname": "combo_good", "displayname": "combo_good_show",
             "persetx": 0.5, "persety": 0.3},
            {"num": 7, "current": False, "armname": "combo_great", "displayname": "combo_great_show",
             "persetx": 0.5, "persety": 0.3},
            {"num": 10, "current": False, "armname": "combo_amazing",
             "displayname": "combo_amazing_show", "persetx": 0.5, "persety": 0.3}],
    }
    return dump(cfg)


def write_text_content(root):
    write(root, "CSV/Bubble.csv", bubble_csv())
    write(root, "CSV/BubbleUp.csv", overlay_csv(CLOUD_KEY, "Cloud", CLOUD_ART, "Bubble"))
    write(root, "CSV/BubbleDown.csv", overlay_csv(TILE_KEY, "Star tile", TILE_ART, "Tile"))
    write(root, "CSV/Point.csv", point_csv())
    write(root, "sound/sound.json", sound_json())
    write(root, "UI/ui_cfg.json", ui_config())
    for path, data in sorted(armature_files().items()):
        write(root, path, dump(data))
    for path, data in sorted(layout_files().items()):
        write(root, path, dump(data))
    for path, text in sorted(shape_files().items()):
        write(root, path, text)
    for design in DESIGNS:
        write(root, "Level/Level_%d.json" % design["number"], dump(build_level(design)))
