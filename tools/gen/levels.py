"""The sixty levels on ten map pages, each written as its design: what it teaches or combines,
and the numbers that make it so. `levelgen.build_level` turns a design into the level file.

Parameters of a design (all but number, goal, rows and colours are optional):
  goal      ("pop", key, count): pop bubbles of one colour; ("cats",): rescue every cat;
            ("gems",): break every gem; ("tiles",): free every star tile
  rows      height of the field; about twelve rows fill the screen, more scroll
  colours   colour letters the field and the launcher use (r y b g p o)
  cluster   chance that a bubble takes a neighbour's colour (higher: bigger clumps, easier)
  goal_bias for a pop goal: extra shares of its colour on the field (1: twice as common)
  goal_anchor for a pop goal: this many top-row cells take its colour (with goal_clumps: this
            many of the clumps sit in the top row); they can only leave the field by being
            popped, so the colour cannot be dropped away before the goal is met
  goal_clumps for a pop goal: its colour only in this many small clumps, none touching (so no
            single shot pops much of the goal)
  layout    a field drawn by hand instead: one text a row, colour letters or "." (rows and
            shape then follow from it)
  collapse  why the level is designed around an early collapse of the field (exempts it from
            the luck target on collapses)
  shape     full, pillars, funnel, arch, ragged or lanes (see levelgen.shape_keeps)
  air, ltn, rock, hole, cat    how many of each special bubble
  gems      colour numbers of the gems (7: colourless)
  clouds    how many bubbles wear a cloud
  tiles     how many star tiles; tile_mode: bottom, spread, top or rocks
  budget_adjust  moves the shot budget that tools/gen/budgets.py makes from the goal and the
            field by this many percent (at most budgets.BAND either way); stars: the three
            star scores
  guide     tutorial pages: (page widget, text); "guid_finger" lets the player act
  seed      of the field's sequence (default: the level number)

The shot budget follows from the goal and the field (tools/gen/budgets.py); a level's difficulty
is set with its other knobs, measured with the bot (scripts/levels_report.sh) so that its win
rate falls gently across the pages; docs/levels.md holds the last table."""

GUIDE_AIM = [("guid_pic_aim", "Touch above the launcher, aim, and lift your finger to shoot."),
             ("guid_pic_match", "Join three or more bubbles of the same kind to pop them."),
             ("guid_finger", "")]
GUIDE_BOUNCE = [("guid_pic_bounce", "Shots bounce off the side walls: aim at a wall to reach "
                                    "bubbles hidden behind others.")]
GUIDE_SWAP = [("guid_pic_swap", "Tap the launcher to swap your bubble with the next one.")]
GUIDE_TILE = [("guid_pic_tile", "Pop the bubbles that cover the star tiles to free them all."),
              ("guid_pic_jar", "Bubbles cut loose drop into the jars: the gold jar pays most.")]
GUIDE_GEM = [("guid_pic_gem", "A gem breaks when a shot of its own colour hits it. Hit by "
                              "another colour, it takes that colour.")]
GUIDE_BOOSTER = [("guid_pic_booster", "Tap a booster below to turn your bubble into a bomb, "
                                      "a fireball or a rainbow.")]
GUIDE_NEUTRAL = [("guid_pic_gem", "A gem with a question mark has no colour yet: the first "
                                  "shot to hit it gives it one.")]
GUIDE_AIR = [("guid_pic_air", "Air bubbles let your shot fly through and pop for 20 points.")]
GUIDE_CLOUD = [("guid_pic_cloud", "A cloud hides a bubble's colour until something lands or "
                                  "pops beside it.")]
GUIDE_CAT = [("guid_pic_cat", "Cut the cats loose: pop the bubbles they hang from.")]
GUIDE_LIGHTNING = [("guid_pic_lightning", "Land a shot beside a lightning bubble to clear its "
                                          "whole row.")]
GUIDE_ROCK = [("guid_pic_rock", "Rocks do not match: they break when a bubble beside them "
                                "pops.")]
GUIDE_SCROLL = [("guid_pic_scroll", "A tall field comes down as you clear it: keep an eye on "
                                    "what is still above.")]
GUIDE_HOLE = [("guid_pic_hole", "A black hole swallows three shots before it goes.")]


def level(number, goal, rows, colours, stars=None, **design):
    design.update(number=number, goal=goal, rows=rows, colours=list(colours))
    if stars:
        design["stars"] = stars
    return design


DESIGNS = [
    # Page 1: aiming, bouncing and swapping; then each goal type.
    # Level 1: three red clumps hang from the ceiling at the walls and in the middle, under blue
    # and yellow that the first shots clear away; the red at the top never falls, so every red
    # bubble counts when it goes and the launcher keeps dealing red until the goal is met.
    level(1, ("pop", "r", 8), 6, "ryb", stars=(1000, 13700, 18500), layout=[
        "r r y y b r b y y r r",
        " r y y b r r b y y r",
        "b b y b b y b b y b b",
        " b b y y r r y y b b",
        "y y b b y r y b b y y",
        " y y b b y y b b y y"], guide=GUIDE_AIM),
    level(2, ("pop", "y", 10), 7, "ryb", stars=(1000, 20200, 25300), cluster=0.65, shape="pillars",
          guide=GUIDE_BOUNCE, goal_clumps=7, goal_anchor=3),
    level(3, ("pop", "b", 12), 7, "rybg", stars=(1000, 25100, 29200), budget_adjust=4, cluster=0.65,
          guide=GUIDE_SWAP, goal_clumps=8, goal_anchor=3),
    level(4, ("tiles",), 8, "rybg", stars=(1000, 18100, 21600), budget_adjust=-4, cluster=0.6,
          tiles=6, guide=GUIDE_TILE),
    level(5, ("gems",), 8, "rybg", stars=(1000, 17300, 24700), cluster=0.6, gems=[1, 3],
          guide=GUIDE_GEM),
    level(6, ("pop", "g", 12), 9, "rybg", stars=(1000, 24400, 34300), budget_adjust=8, cluster=0.6,
          shape="funnel", guide=GUIDE_BOOSTER, goal_clumps=10, goal_anchor=3),
    # Page 2: the goals again, deeper; a colourless gem; a fifth colour.
    level(7, ("tiles",), 9, "rybg", stars=(1000, 21700, 27100), budget_adjust=8, cluster=0.55,
          tiles=8, tile_mode="top"),
    level(8, ("gems",), 9, "rybg", stars=(1000, 20200, 25500), budget_adjust=9, cluster=0.55,
          gems=[7, 2], guide=GUIDE_NEUTRAL),
    level(9, ("pop", "p", 14), 9, "rybgp", stars=(1000, 30500, 39700), cluster=0.65, shape="funnel",
          goal_clumps=10, goal_anchor=3),
    level(10, ("tiles",), 10, "rybg", stars=(1000, 22100, 27900), budget_adjust=5, cluster=0.55,
          tiles=6, tile_mode="top"),
    level(11, ("gems",), 10, "rybgp", stars=(1000, 18300, 21600), budget_adjust=1, cluster=0.55,
          gems=[4, 7, 5], shape="ragged"),
    level(12, ("pop", "r", 12), 11, "rybgp", stars=(1000, 32000, 38300), budget_adjust=2,
          cluster=0.6, shape="arch", goal_clumps=10, goal_anchor=3),
    # Page 3: special bubbles one at a time, then with a goal they change.
    level(13, ("pop", "b", 14), 9, "rybg", stars=(1000, 28400, 33500), budget_adjust=5,
          cluster=0.75, air=6, guide=GUIDE_AIR, goal_clumps=10, goal_anchor=3),
    level(14, ("tiles",), 10, "rybg", stars=(1000, 25700, 35700), cluster=0.5, air=5, tiles=10,
          tile_mode="top"),
    level(15, ("pop", "r", 14), 9, "rybg", stars=(1000, 31700, 41000), cluster=0.6, clouds=10,
          guide=GUIDE_CLOUD, goal_clumps=10, goal_anchor=3),
    level(16, ("gems",), 10, "rybg", stars=(1000, 21700, 27800), budget_adjust=-4, cluster=0.45,
          gems=[3, 7], clouds=8),
    level(17, ("cats",), 10, "rybg", stars=(1000, 23400, 28600), budget_adjust=7, cluster=0.65,
          cat=5, guide=GUIDE_CAT),
    level(18, ("cats",), 10, "rybg", stars=(1000, 19300, 24400), budget_adjust=5, cluster=0.6,
          cat=7, air=4, cat_band=(0.15, 0.55)),
    # Page 4: lightning, rocks, the first tall field.
    level(19, ("pop", "g", 16), 10, "rybg", stars=(1000, 26400, 30500), budget_adjust=-8,
          cluster=0.55, ltn=3, guide=GUIDE_LIGHTNING, goal_clumps=11, goal_anchor=3),
    level(20, ("tiles",), 11, "rybg", stars=(1000, 24200, 28100), budget_adjust=-8, cluster=0.55,
          ltn=3, tiles=9, tile_mode="spread"),
    level(21, ("pop", "y", 16), 10, "rybg", stars=(1000, 39200, 52400), budget_adjust=-8,
          cluster=0.55, rock=6, guide=GUIDE_ROCK, goal_clumps=11, goal_anchor=3),
    level(22, ("tiles",), 11, "rybgp", stars=(1000, 34600, 46400), budget_adjust=4, cluster=0.55,
          rock=6, tiles=8, tile_mode="rocks"),
    level(23, ("pop", "b", 20), 18, "rybg", stars=(1000, 74300, 91800), cluster=0.6,
          guide=GUIDE_SCROLL, goal_clumps=20, goal_anchor=3),
    level(24, ("cats",), 16, "rybgp", stars=(1000, 43400, 60000), budget_adjust=-2, cluster=0.55,
          cat=5, shape="ragged"),
    # Page 5: the black hole; combinations of two; a sixth colour.
    level(25, ("pop", "r", 16), 10, "rybg", stars=(1000, 41900, 58200), budget_adjust=-8,
          cluster=0.55, hole=1, guide=GUIDE_HOLE, goal_clumps=13, goal_anchor=3),
    level(26, ("gems",), 11, "rybgp", stars=(1000, 18700, 24500), budget_adjust=3, cluster=0.55,
          gems=[2, 5], hole=2),
    level(27, ("tiles",), 20, "rybgp", stars=(1000, 63900, 71500), budget_adjust=-4, cluster=0.5,
          ltn=4, tiles=10, tile_mode="spread"),
    level(28, ("pop", "p", 16), 12, "rybgp", stars=(1000, 26800, 31500), budget_adjust=-7,
          cluster=0.55, rock=5, air=4, goal_clumps=11, goal_anchor=3),
    level(29, ("cats",), 12, "rybgp", stars=(1000, 26100, 33100), budget_adjust=5, cluster=0.65,
          cat=6, clouds=8, ltn=2, cat_band=(0.15, 0.6)),
    level(30, ("pop", "o", 16), 10, "rybgpo", stars=(1000, 33300, 42000), budget_adjust=4,
          cluster=0.65, goal_clumps=11, goal_anchor=3),
    # Page 6: three ideas at once, fields up to two screens.
    level(31, ("tiles",), 13, "rybgp", stars=(1000, 42400, 50800), budget_adjust=-8, cluster=0.3,
          tiles=10, tile_mode="spread", clouds=8, rock=4),
    level(32, ("gems",), 12, "rybgp", stars=(1000, 20700, 27200), cluster=0.45, gems=[1, 4, 7, 2],
          air=4, rock=3, gem_band=(0.1, 0.5)),
    level(33, ("pop", "g", 24), 24, "rybgp", stars=(1000, 79700, 87700), budget_adjust=-7,
          cluster=0.6, ltn=3, air=3, goal_clumps=22, goal_anchor=3),
    level(34, ("cats",), 13, "rybgp", stars=(1000, 25100, 30500), budget_adjust=-7, cluster=0.5,
          cat=7, hole=1, shape="funnel"),
    level(35, ("gems",), 13, "rybgp", stars=(1000, 22200, 26300), budget_adjust=-8, cluster=0.5,
          gems=[7, 7, 3], clouds=10),
    level(36, ("tiles",), 22, "rybgp", stars=(1000, 76500, 93600), budget_adjust=1, cluster=0.5,
          tiles=12, tile_mode="spread", rock=4, clouds=6),
    # Page 7: six colours with specials; digging for tiles.
    level(37, ("pop", "y", 20), 12, "rybgpo", stars=(1000, 41700, 56900), budget_adjust=2,
          cluster=0.55, air=5, goal_clumps=14, goal_anchor=3),
    level(38, ("gems",), 14, "rybgp", stars=(1000, 27600, 30600), budget_adjust=-6, cluster=0.35,
          gems=[2, 6, 7], ltn=2, hole=1),
    level(39, ("cats",), 26, "rybgp", stars=(1000, 55500, 63100), budget_adjust=-6, cluster=0.5,
          cat=8, air=4, shape="lanes"),
    level(40, ("tiles",), 14, "rybgp", stars=(1000, 41300, 51000), budget_adjust=5, cluster=0.55,
          tiles=12, tile_mode="spread", rock=6),
    level(41, ("pop", "r", 18), 14, "rybgpo", stars=(1000, 56200, 62900), cluster=0.55, clouds=10,
          ltn=2, goal_clumps=13, goal_anchor=3),
    level(42, ("gems",), 24, "rybgp", stars=(1000, 57700, 62700), budget_adjust=3, cluster=0.5,
          gems=[3, 5, 1], rock=4, hole=1, gem_band=(0.1, 0.8)),
    # Page 8: longer fields, more of everything.
    level(43, ("tiles",), 15, "rybgpo", stars=(1000, 57800, 65400), budget_adjust=4, cluster=0.3,
          rock=8, tiles=14, tile_mode="rocks"),
    level(44, ("cats",), 15, "rybgpo", stars=(1000, 43000, 55600), budget_adjust=6, cluster=0.45,
          cat=8, clouds=10, hole=2),
    level(45, ("tiles",), 30, "rybgp", stars=(1000, 103200, 117000), cluster=0.5, tiles=14,
          tile_mode="spread", ltn=4, air=4),
    level(46, ("gems",), 16, "rybgpo", stars=(1000, 28500, 31100), budget_adjust=4, cluster=0.55,
          gems=[1, 2, 7, 4], clouds=6, gem_band=(0.1, 0.8)),
    level(47, ("pop", "b", 20), 18, "rybgpo", stars=(1000, 49200, 59200), budget_adjust=-7,
          cluster=0.55, rock=6, air=4, shape="arch", goal_clumps=18, goal_anchor=3),
    level(48, ("cats",), 32, "rybgp", stars=(1000, 95800, 123800), budget_adjust=-4, cluster=0.5,
          cat=8, ltn=4, rock=4),
    # Page 9: everything together.
    level(49, ("tiles",), 16, "rybgpo", stars=(1000, 48900, 58800), budget_adjust=8, cluster=0.35,
          tiles=12, tile_mode="spread", rock=4, air=3, clouds=8, ltn=2),
    level(50, ("gems",), 18, "rybgp", stars=(1000, 36400, 46900), budget_adjust=3, cluster=0.5,
          gems=[5, 7, 3, 2], hole=2, rock=4, gem_band=(0.1, 0.8)),
    level(51, ("pop", "p", 36), 34, "rybgpo", stars=(1000, 108400, 120200), budget_adjust=-1,
          cluster=0.45, ltn=4, air=4, clouds=8, goal_clumps=25, goal_anchor=3),
    level(52, ("cats",), 18, "rybgpo", stars=(1000, 54200, 68400), cluster=0.5, cat=8, rock=6,
          clouds=10),
    level(53, ("tiles",), 18, "rybgpo", stars=(1000, 59200, 68600), budget_adjust=-10, cluster=0.5,
          tiles=18, tile_mode="spread", hole=2, air=4),
    level(54, ("gems",), 32, "rybgp", stars=(1000, 101100, 111000), budget_adjust=1, cluster=0.35,
          gems=[6, 1, 7, 4], ltn=3, clouds=8, gem_band=(0.05, 0.9)),
    # Page 10: the long climb.
    level(55, ("pop", "g", 30), 20, "rybgpo", stars=(1000, 68000, 74700), budget_adjust=-8,
          cluster=0.5, air=4, ltn=3, rock=5, hole=1, clouds=8, goal_clumps=21, goal_anchor=3),
    level(56, ("tiles",), 36, "rybgp", stars=(1000, 118500, 142900), budget_adjust=-10, cluster=0.5,
          tiles=14, tile_mode="spread", rock=6, ltn=4, clouds=8),
    level(57, ("cats",), 22, "rybgpo", stars=(1000, 73500, 84200), budget_adjust=9, cluster=0.5,
          cat=10, air=4, hole=1, shape="ragged"),
    level(58, ("gems",), 24, "rybgpo", stars=(1000, 46900, 56700), budget_adjust=9, cluster=0.5,
          gems=[7, 2, 5, 3, 7], rock=4, gem_band=(0.05, 0.85)),
    level(59, ("tiles",), 22, "rybgpo", stars=(1000, 54400, 63500), budget_adjust=4, cluster=0.6,
          tiles=12, tile_mode='spread', rock=6, hole=2, clouds=10),
    level(60, ("gems",), 40, "rybgpo", stars=(1000, 108900, 119600), budget_adjust=-3, cluster=0.5,
          gems=[1, 7, 4, 6, 7], ltn=4, air=4, rock=6, hole=2, clouds=10, gem_band=(0.05, 0.9)),
]

LEVELS_PER_PAGE = 6


def page_of(number):
    return (number - 1) // LEVELS_PER_PAGE + 1
