"""Armature files: every armature and movement the game plays, with the frame events it
listens to. One file per armature file path the game registers."""

from catalogue import (COLOURS, SPECIALS, NEUTRAL_GEM_COLOUR, GEM_GOAL_ART, GEM_GOAL_ARMATURE,
                       bubble_armature)

BLANK = "UI/blank.png"
OFFSTAGE = [0, -4000]  # rest place of a bone that shows only while its movement plays
ONSTAGE = [0, 4000]


# Picture sizes in points (tools/art/): a bone's box is its first real picture's, and every
# display is centred on the box, since a display is drawn from the box's bottom-left corner.
def picture_size(path):
    name = path.rsplit("/", 1)[-1]
    fixed = {
        "blank.png": (2, 2), "gem_pop": (112, 112), "zhadan_blast.png": (200, 200),
        "yunduo.png": (84, 64), "yunduo_puff.png": (84, 64), "tube.png": (80, 200),
        "tube1.png": (80, 200), "bolt.png": (720, 90), "glow.png": (220, 220),
        "lightball.png": (130, 130), "coin.png": (72, 72), "goal_star.png": (60, 60),
        "burst.png": (220, 220), "finger.png": (100, 120), "ring.png": (120, 120),
        "chest.png": (220, 190), "lizi.png": (300, 300), "shuaxin.png": (64, 64),
        "combo_plate.png": (140, 80), "goal_gem.png": (80, 80), "combo_word.png": (220, 64), "pop_ring.png": (200, 200),
    }
    if name in fixed:
        return fixed[name]
    if name.endswith("_pop.png") or name.endswith("_burst.png"):
        return (112, 112)
    if name.startswith("gem"):
        return (190, 176)
    if name.startswith("maoqiu"):
        return (56, 56)
    if name.startswith("tier_"):
        return (360, 100)
    return (65, 65)  # bubbles, tiles and booster bubbles


def bone(name, pictures, parent="", position=None, z=0, size=None, rotation=0):
    real = [p for p in pictures if p != BLANK]
    box = size or list(picture_size(real[0] if real else BLANK))
    displays = []
    for p in pictures:
        pw, ph = picture_size(p)
        displays.append({"picture": p, "anchor": [0.5, 0.5],
                         "offset": [(box[0] - pw) / 2.0, (box[1] - ph) / 2.0]})
    b = {"name": name, "displays": displays, "size": box}
    if parent:
        b["parent"] = parent
    if position:
        b["position"] = position
    if z:
        b["z"] = z
    if rotation:
        b["rotation"] = rotation
    return b


def move(name, duration, bones, loop=False, events=()):
    m = {"name": name, "duration": duration, "bones": bones}
    if loop:
        m["loop"] = True
    if events:
        m["events"] = [{"frame": f, "name": n} for f, n in events]
    return m


def k(frame, **props):
    props["frame"] = frame
    return props


def armature(name, bones, movements):
    return {"name": name, "bones": bones, "movements": movements}


def file_of(*arms):
    return {"type": "armature", "version": 1, "fps": 60, "armatures": list(arms)}


# Frame event raised half-way through every removal: the goal flyer starts from it.
REMOVE_EVENT = "pop"


def removal(name, b="ball", burst=1, duration=24):
    """Swell, burst into display `burst`, fade; one frame event at the burst."""
    return move(name, duration, {b: [k(0, scale=1.0, display=0, opacity=255),
                                     k(5, scale=1.2, ease="sineOut"),
                                     k(6, display=burst, scale=0.7),
                                     k(duration, scale=1.5, opacity=0, ease="sineOut")]},
                events=[(6, REMOVE_EVENT)])


def bubble_moves(art, b="ball"):
    """The launcher and field movements every bubble armature has."""
    return [
        move(art + "_Static", 60, {b: [k(0, scale=1.0, display=0, opacity=255)]}, loop=True),
        move(art + "_Round", 60, {b: [k(0, scale=1.0, display=0, opacity=255),
                                      k(30, scale=1.06, ease="sineInOut"),
                                      k(60, scale=1.0, ease="sineInOut")]}, loop=True),
        move(art + "_Moving", 16, {b: [k(0, scale=[1.0, 1.0], display=0, opacity=255),
                                       k(8, scale=[0.94, 1.06]), k(16, scale=[1.0, 1.0])]},
             loop=True),
        move(art + "_Add", 14, {b: [k(0, scale=0.2, display=0, opacity=0),
                                    k(9, scale=1.12, opacity=255, ease="sineOut"),
                                    k(14, scale=1.0)]}),
        removal(art + "_Remove", b),
        # As a goal flyer: wobble on the way, then swell and vanish into the counter.
        move(art + "_Fly", 30, {b: [k(0, rotation=-10, display=0, opacity=255),
                                    k(15, rotation=10, ease="sineInOut"),
                                    k(30, rotation=-10, ease="sineInOut")]}, loop=True),
        move(art + "_Collect", 20, {b: [k(0, scale=1.0, opacity=255, display=0),
                                        k(8, scale=1.5, ease="sineOut"),
                                        k(18, scale=0.2, opacity=0)]},
             events=[(18, "end")]),
    ]


def bubble_file(art):
    pics = ["Bubble/%s/%s.png" % (art, art), "Bubble/%s/%s_pop.png" % (art, art)]
    return file_of(armature(art, [bone("ball", pics)], bubble_moves(art)))


def gem_goal_file():
    """The gem levels' goal item: the goal picture itself flies from a broken gem."""
    pics = ["UI/GoalPic/goal_gem.png", "UI/GoalPic/goal_gem.png"]
    return file_of(armature(GEM_GOAL_ART, [bone("ball", pics)], bubble_moves(GEM_GOAL_ART)))


def black_hole_file():
    pics = ["Bubble/heidong/heidong_3.png", "Bubble/heidong/heidong_2.png",
            "Bubble/heidong/heidong_1.png", "Bubble/heidong/heidong_pop.png"]
    spin = lambda d: [k(0, rotation=0, display=d, opacity=255), k(120, rotation=360)]
    hit = lambda before, after: [k(0, display=before, scale=1.0, rotation=0),
                                 k(4, scale=0.8), k(10, scale=1.15, display=after),
                                 k(18, scale=1.0)]
    moves = [
        move("heidong_Static", 120, {"hole": spin(0)}, loop=True),
        move("heidong_Hit", 18, {"hole": hit(0, 1)}),
        move("heidong_Static01", 120, {"hole": spin(1)}, loop=True),
        move("heidong_Hit01", 18, {"hole": hit(1, 2)}),
        move("heidong_Static02", 120, {"hole": spin(2)}, loop=True),
        removal("heidong_Remove", "hole", burst=3, duration=30),
    ]
    return file_of(armature("heidong", [bone("hole", pics)], moves))


def gem_file(n):
    name = "gem%d" % n
    pics = ["Baoshi/%s/%s.png" % (name, name), "Baoshi/%s/%s_pop.png" % (name, name)]
    moves = [
        move(name + "_Static", 90, {"gem": [k(0, scale=1.0, display=0, opacity=255),
                                            k(45, scale=1.03, ease="sineInOut"),
                                            k(90, scale=1.0, ease="sineInOut")]}, loop=True),
        removal(name + "_Remove", "gem", duration=30),
    ]
    return file_of(armature(name, [bone("gem", pics)], moves))


def cloud_file():
    pics = ["Bubble/yunduo/yunduo.png", "Bubble/yunduo/yunduo_puff.png"]
    moves = [
        move("yunduo_Static", 120, {"cloud": [k(0, position=[0, 0], display=0, opacity=255),
                                              k(60, position=[0, 3], ease="sineInOut"),
                                              k(120, position=[0, 0], ease="sineInOut")]},
             loop=True),
        move("yunduo_Remove", 24, {"cloud": [k(0, display=0, scale=1.0, opacity=255),
                                             k(6, display=1, scale=1.2),
                                             k(24, scale=1.6, opacity=0)]}),
    ]
    # The game adds the cloud at (0, 0) of the bubble's display, the bottom-left corner of a
    # 65-point bubble's box: the cloud's bone stands at the bubble's centre from there.
    return file_of(armature("yunduo", [bone("cloud", pics, position=[32.5, 32.5])], moves))


def tile_file():
    pics = ["Tile/star/star.png", "Tile/star/star_hit.png"]
    moves = [
        move("star_Static", 60, {"tile": [k(0, display=0, scale=1.0, opacity=255)]}, loop=True),
        move("star_Hit", 24, {"tile": [k(0, display=1, scale=1.0), k(8, scale=1.2),
                                       k(20, scale=1.0), k(24, display=0)]}),
    ] + bubble_moves("star", "tile")[4:]  # removal, flight and arrival as a goal flyer
    return file_of(armature("star", [bone("tile", pics)], moves))


def booster_file(art, burst_picture):
    pics = ["Skill/%s/%s.png" % (art, art), burst_picture]
    moves = bubble_moves(art)[:4] + [removal(art + "_Remove", duration=30)]
    return file_of(armature(art, [bone("ball", pics)], moves))


def pet_file(name):
    pics = ["MaoQiu/%s/%s.png" % (name, name), "MaoQiu/%s/%s_hit.png" % (name, name)]
    moves = [
        move(name + "_Static", 80, {"pet": [k(0, position=[0, 0], display=0, scale=1.0, opacity=255),
                                            k(40, position=[0, 3], ease="sineInOut"),
                                            k(80, position=[0, 0], ease="sineInOut")]}, loop=True),
        move(name + "_Add", 18, {"pet": [k(0, scale=0.1, display=0, opacity=0),
                                         k(12, scale=1.2, opacity=255, ease="sineOut"),
                                         k(18, scale=1.0)]}),
        move(name + "_Add02", 30, {"pet": [k(0, scale=0.1, rotation=0, display=0, opacity=0),
                                           k(20, scale=1.4, rotation=360, opacity=255, ease="sineOut"),
                                           k(30, scale=1.0, rotation=360)]}),
        move(name + "_Hit", 14, {"pet": [k(0, display=1, scale=1.0), k(5, scale=[1.2, 0.85]),
                                         k(12, scale=1.0), k(14, display=0)]}),
        move(name + "_Remove", 24, {"pet": [k(0, scale=1.0, opacity=255, display=1),
                                            k(24, scale=0.1, opacity=0, rotation=-180)]},
             events=[(12, REMOVE_EVENT)]),
    ]
    return file_of(armature(name, [bone("pet", pics)], moves))


def flash(name, movement, picture, duration, loop=False, grow=(0.4, 1.5), spin=0):
    frames = [k(0, display=1, scale=grow[0], opacity=255, rotation=0),
              k(duration, scale=grow[1], opacity=0 if not loop else 255, rotation=spin)]
    if loop:
        frames = [k(0, display=1, scale=1.0, opacity=220, rotation=0),
                  k(duration // 2, scale=1.1, opacity=255, rotation=spin / 2),
                  k(duration, scale=1.0, opacity=220, rotation=spin)]
    return file_of(armature(name, [bone("fx", [BLANK, picture])],
                            [move(movement, duration, {"fx": frames}, loop=loop)]))


def tube_file(name, picture):
    frames = [k(0, display=1, scale=[1.0, 0.3], position=[0, 0], opacity=255),
              k(12, scale=[1.0, 1.0], position=[0, 90], ease="sineOut"),
              k(30, opacity=0, position=[0, 130]), k(31, display=0)]
    return file_of(armature(name, [bone("spray", [BLANK, picture])],
                            [move(name + "_emit", 31, {"spray": frames})]))


def goal_star_file():
    pic = "UI/GoalPic/GoalStar/goal_star.png"
    moves = [
        move("goalStar_add", 60, {"star": [k(0, scale=0.1, opacity=0, rotation=0),
                                           k(20, scale=1.6, opacity=255, ease="sineOut"),
                                           k(40, scale=1.2), k(60, rotation=0)]},
             events=[(55, "to_fly")]),
        move("goalStar_fly", 30, {"star": [k(0, rotation=0, scale=1.2, opacity=255),
                                           k(30, rotation=360)]}, loop=True),
        move("goalStar_get", 24, {"star": [k(0, scale=1.6, rotation=0, opacity=255),
                                           k(12, scale=0.9, ease="sineIn"), k(24, scale=1.0)]}),
    ]
    return file_of(armature("GoalStar", [bone("star", [pic])], moves))


def coin_file():
    frames = [k(0, scale=[0.2, 0.2], opacity=0, position=[0, 0], display=0),
              k(10, scale=[1.2, 1.2], opacity=255, ease="sineOut"),
              k(20, scale=[-1.0, 1.0]), k(30, scale=[1.0, 1.0]), k(40, scale=[-1.0, 1.0]),
              k(50, scale=[1.0, 1.0], position=[0, 0]),
              k(80, position=[0, -120], opacity=0, ease="sineIn")]
    return file_of(armature("coin", [bone("coin", ["coin/coin.png"])],
                            [move("coin_add", 80, {"coin": frames})]))


def finger_file():
    frames = [k(0, position=[20, -160], scale=1.0, opacity=0, display=0),
              k(12, opacity=255), k(50, position=[20, -40], ease="sineInOut"),
              k(60, scale=0.85), k(70, scale=1.0), k(90, opacity=0), k(100, opacity=0)]
    ring = [k(0, display=0, opacity=0), k(58, display=1, scale=0.4, opacity=255, position=[0, 0]),
            k(80, scale=1.2, opacity=0), k(100, display=0)]
    return file_of(armature("tutorialFinger",
                            [bone("ring", [BLANK, "UI/UI/Guid/tutorialFinger/ring.png"],
                                  position=[0, 20]),
                             bone("finger", ["UI/UI/Guid/tutorialFinger/finger.png"], z=1)],
                            [move("add", 100, {"finger": frames, "ring": ring}, loop=True)]))


def gift_file():
    bones = [bone("chest", ["UI/UI/ADplay/gift/chest.png"]),
             bone("burst", [BLANK, "UI/UI/ADplay/gift/lizi.png"], z=1),
             bone("refresh", [BLANK, "UI/UI/ADplay/gift/shuaxin.png"], z=2)]
    moves = [
        move("libaohe_Static", 60, {"chest": [k(0, rotation=-4, display=0, scale=1.0),
                                              k(30, rotation=4, ease="sineInOut"),
                                              k(60, rotation=-4, ease="sineInOut")]}, loop=True),
        move("Lizi", 40, {"chest": [k(0, display=-1)],
                          "burst": [k(0, display=1, scale=0.3, opacity=255, rotation=0),
                                    k(40, scale=1.6, opacity=0, rotation=90, ease="sineOut")]}),
        move("Shuaxin", 60, {"chest": [k(0, display=-1)],
                             "refresh": [k(0, display=1, rotation=0), k(60, rotation=360)]},
             loop=True),
    ]
    return file_of(armature("libaohe1", bones, moves))


def combo_num_file():
    plate = [k(0, display=1, position=ONSTAGE, scale=0.3, opacity=255),
             k(8, scale=1.15, ease="sineOut"), k(14, scale=1.0),
             k(50, opacity=255), k(70, opacity=0), k(71, position=[0, 0], display=0)]
    word = [dict(f) for f in plate]
    num = [dict(f) for f in plate]
    for f in num:
        f.pop("display", None)
    bones = [bone("plate", [BLANK, "UI/Combo/combo_plate.png"], position=OFFSTAGE),
             bone("word", [BLANK, "UI/Combo/combo_word.png"], position=[0, -4060], z=1),
             # The game puts the combo count on this bone as its display 0, turned 90 degrees.
             bone("num", [BLANK], position=OFFSTAGE, z=2, size=[120, 70], rotation=-90)]
    return file_of(armature("combo_num", bones,
                            [move("combo_show", 71, {"plate": plate, "word": word, "num": num})]))


def combo_fx_file():
    show = [k(0, display=1, scale=0.3, opacity=255), k(24, scale=2.0, opacity=0, ease="sineOut"),
            k(25, display=0)]
    return file_of(armature("comboFX_pop", [bone("ring", [BLANK, "UI/Combo/pop_ring.png"])],
                            [move("add", 60, {"ring": [k(0, display=0)]}, loop=True),
                             move("comboFX_pop_show", 25, {"ring": show})]))


def combo_tier_file():
    arms = []
    for word in ("good", "great", "amazing"):
        name = "combo_" + word
        show = [k(0, display=1, scale=0.2, opacity=255), k(10, scale=1.2, ease="sineOut"),
                k(16, scale=1.0), k(60, opacity=255), k(80, opacity=0), k(81, display=0)]
        arms.append(armature(name, [bone("word", [BLANK, "UI/Combo/tier_%s.png" % word])],
                             [move("add", 60, {"word": [k(0, display=0)]}, loop=True),
                              move(name + "_show", 81, {"word": show})]))
    return file_of(*arms)


def armature_files():
    """Path -> armature file content."""
    files = {}
    for _, _, art in COLOURS:
        files[bubble_armature(art)] = bubble_file(art)
    for _, art, _ in SPECIALS:
        if art != "heidong":
            files[bubble_armature(art)] = bubble_file(art)
    files[bubble_armature("heidong")] = black_hole_file()
    for n in range(1, NEUTRAL_GEM_COLOUR + 1):
        files["Baoshi/gem%d/gem%d.ExportJson" % (n, n)] = gem_file(n)
    files[GEM_GOAL_ARMATURE] = gem_goal_file()
    files["Bubble/yunduo/yunduo.ExportJson"] = cloud_file()
    files["Tile/star/star.ExportJson"] = tile_file()
    files["Skill/fireball/fireball.ExportJson"] = booster_file("fireball", "Skill/fireball/fireball_burst.png")
    files["Skill/zhadan/zhadan.ExportJson"] = booster_file("zhadan", "Skill/zhadan/zhadan_blast.png")
    files["Skill/caiqiu/caiqiu.ExportJson"] = booster_file("caiqiu", "Skill/caiqiu/caiqiu_burst.png")
    for pet in ("maoqiu_lan", "maoqiu_huang", "maoqiu_hong"):
        files["MaoQiu/%s/%s.ExportJson" % (pet, pet)] = pet_file(pet)
    files["Skill/tube/tube.ExportJson"] = tube_file("tube", "Skill/tube/tube.png")
    files["Skill/tube1/tube1.ExportJson"] = tube_file("tube1", "Skill/tube1/tube1.png")
    files["Skill/shandianEnd/shandianEnd.ExportJson"] = flash(
        "shandianEnd", "shandianEnd_Add", "Skill/shandianEnd/bolt.png", 40, grow=(0.9, 1.1))
    files["Skill/glowEnd/glowEnd.ExportJson"] = flash(
        "glowEnd", "glowEnd_run", "Skill/glowEnd/glow.png", 90, loop=True, spin=180)
    files["lightball/lightball.ExportJson"] = flash(
        "lightball", "lightball", "lightball/lightball.png", 20)
    files["coin/coin.ExportJson"] = coin_file()
    files["UI/GoalPic/GoalStar/GoalStar.ExportJson"] = goal_star_file()
    files["UI/GoalPic/win_star/win_star.ExportJson"] = flash(
        "win_star", "star_Light", "UI/GoalPic/win_star/burst.png", 40, grow=(0.3, 1.6), spin=60)
    files["UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson"] = finger_file()
    files["UI/UI/ADplay/gift/libaohe1.ExportJson"] = gift_file()
    files["UI/Combo/combo_num/combo_num.ExportJson"] = combo_num_file()
    files["UI/Combo/comboFX_pop/comboFX_pop.ExportJson"] = combo_fx_file()
    files["UI/Combo/combo_tier/combo_tier.ExportJson"] = combo_tier_file()
    return files
