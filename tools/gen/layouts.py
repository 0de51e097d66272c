"""UI layouts of every screen and dialog, with their UI actions. Positions are design points
at 720 x 1280 (origin bottom-left). Widgets whose positions the game reads:
- "main_goal": the top panel, 720 x 150 at the top; its size bounds the field from above.
- "main_goal_pic" sits in "goal_group", a direct child of the root whose bottom-left corner
  is the centre of "main_goal" on every screen height, so its position is its offset from
  that centre.
- "main_starN_1" sit in "Panel_stars" (a child of "main_goal"), three levels below the root;
  each is a blank 2 x 2 marker 12 points above its empty star, where a flying star lands.
- dialog panels ("win_panel", "lose_panel", "paused_panel") are zero-size widgets at the
  screen centre whose children are placed relative to that centre.
Full-screen layouts drawn for 720 x 1280 put their widgets in "design_frame", a 720 x 1280
container centred on the visible area: on a taller (or wider) screen the whole design moves to
the middle, and a widget's position in the frame stays its design position, which the dialogs'
placement arithmetic ("y - (1280 - visible height) / 2") expects. The root around the frame
still spans the visible size, so a touchable root blocks every touch, also above and below."""

from catalogue import COLOURS

BLANK = "UI/blank.png"
DIALOG = "UI/Dialog/"


def w(kind, name="", **kw):
    d = {"kind": kind}
    if name:
        d["name"] = name
    for key, val in kw.items():
        if val is not None:
            d[key] = val
    return d


def image(name, picture, pos, **kw):
    return w("image", name, picture=picture, position=pos, **kw)


def button(name, picture, pos, **kw):
    return w("button", name, normal=picture + ".png", disabled=picture + "_off.png",
             position=pos, **kw)


def digits(name, pos, char_map, glyph, text="0", **kw):
    return w("digits", name, position=pos, charMap=char_map, glyphSize=glyph, startChar="0",
             text=text, **kw)


def text(name, pos, value, size=28, colour=(255, 255, 255), **kw):
    return w("text", name, position=pos, text=value, fontSize=size, color=list(colour), **kw)


def group(name, pos, children, **kw):
    return w("widget", name, position=pos, size=[0, 0], children=children, **kw)


DESIGN_SIZE = [720, 1280]


def design_frame(children):
    """The 720 x 1280 design area, centred on the visible area (see the module's note)."""
    return w("widget", "design_frame", percentPosition=[0.5, 0.5], anchor=[0.5, 0.5],
             size=DESIGN_SIZE, children=children)


def root(children, touchable=True):
    return w("panel", "root", size="visible", touchable=touchable, children=children)


def centred_root(children, touchable=True, edges=()):
    """A visible-size root whose `children` are laid out in the centred design frame;
    `edges` are placed against the screen's edges instead (percent positions)."""
    return root([design_frame(children)] + list(edges), touchable)


def layout(tree, actions=()):
    return {"type": "layout", "version": 1, "root": tree, "actions": list(actions)}


def pop_actions(widget):
    """Entry "Add" (pop in) and exit "Remove" (shrink away) of a dialog panel."""
    return [
        {"name": "Add", "tracks": [{"widget": widget, "frames": [
            {"time": 0, "scale": 0.3, "opacity": 0},
            {"time": 0.22, "scale": 1.06, "opacity": 255, "ease": "sineOut"},
            {"time": 0.3, "scale": 1.0}]}]},
        {"name": "Remove", "tracks": [{"widget": widget, "frames": [
            {"time": 0, "scale": 1.0, "opacity": 255},
            {"time": 0.2, "scale": 0.3, "opacity": 0, "ease": "sineIn"}]}]},
    ]


def centred_panel(name, picture, size, children):
    return w("panel", name, percentPosition=[0.5, 0.5], anchor=[0.5, 0.5], size=size,
             picture=picture, touchable=True, children=children)


# --- the match HUD -------------------------------------------------------------------------

# On the progress bar (300 wide, centred at 389) at 33 % and 66 %; the third marks 100 % from
# inside the bar's end, so that it does not hang over the bar and its box.
STAR_X = [-51, 48, 127]


def game_ui():
    stars = []
    for i, x in enumerate(STAR_X):
        n = i + 1
        stars += [image("star_slot%d" % n, "UI/GameUI/star_off.png", [x, 0]),
                  image("main_star%d_2" % n, "UI/GameUI/star_on.png", [x, 0], visible=False),
                  image("main_star%d_1" % n, BLANK, [x, 12])]
    top = w("panel", "main_goal", percentPosition=[0.5, 1.0], anchor=[0.5, 1.0], size=[720, 150],
            picture="UI/GameUI/top_panel.png", children=[
                image("Image_40", "UI/GameUI/progress_bg.png", [389, 40]),
                w("loadingbar", "main_progress_bar", position=[389, 40],
                  picture="UI/GameUI/progress_fill.png", percent=0),
                group("Panel_stars", [389, 40], stars),
                # The box behind the level, the score and the bar spans y 16 to 136.
                digits("main_score", [389, 84], "UI/Font/num_white.png", [24, 34], scale=1.3),
                text("main_level_l", [389, 118], "LV.1", 22),
                button("main_pause_bt", "UI/GameUI/btn_pause", [650, 75]),
            ])
    # A zero-width strip hanging 75 points from the top edge: its bottom-left corner is the
    # centre of "main_goal" on every screen height, where the goal target is aimed.
    goal = w("widget", "goal_group", percentPosition=[0.5, 1.0], anchor=[0, 1.0], size=[0, 75],
             children=[image("main_goal_pic", "UI/GoalPic/goal_red.png", [-255, 12]),
                       digits("AtlasLabel_num", [-255, -48], "UI/Font/num_white.png", [24, 34],
                              "0:0")])
    slots = []
    for i, x in enumerate([80, 190, 640]):
        n = i + 1
        slots.append(group("skill_slot%d" % n, [x, 545], [
            image("skill_bg%d" % n, "UI/GameUI/skill_slot.png", [0, 0], scale=0.85),
            image("main_skill%d_pic" % n, "UI/Skill/icon_zhadan.png", [0, 0], touchable=True),
            image("main_skill%dnum_pic" % n, "UI/GameUI/skill_badge.png", [34, 34]),
            digits("main_skill%d_num" % n, [34, 34], "UI/Font/num_price.png", [22, 30], z=1,
                   scale=0.8),
            button("main_skill%d_bt" % n, "UI/GameUI/btn_skill_buy", [34, 34], z=2),
        ]))
    return layout(root([top, goal] + slots, touchable=False))


# --- dialogs of the match ------------------------------------------------------------------

def slider(name, pos):
    return w("slider", name, position=pos, bar=DIALOG + "slider_track.png",
             progress=DIALOG + "slider_fill.png", thumb=DIALOG + "slider_thumb.png", percent=80)


def paused_ui():
    panel = group("paused_panel", [360, 640], [
        image("paused_bg", DIALOG + "panel_mid.png", [0, 0]),
        image("paused_title", DIALOG + "title_paused.png", [0, 290]),
        text("paused_level", [-40, 200], "LEVEL", 34),
        digits("AtlasLabel_27", [70, 200], "UI/Font/num_dialog.png", [36, 48], "1"),
        image("icon_music", DIALOG + "icon_music.png", [-220, 100]),
        slider("Slider_music", [40, 100]),
        image("icon_sound", DIALOG + "icon_sound.png", [-220, 10]),
        slider("Slider_sound", [40, 10]),
        button("btn_resume", DIALOG + "btn_resume", [0, -100]),
        button("btn_restart", DIALOG + "btn_restart_wide", [100, -225], scale=0.8),
        group("Panel_btn_menu", [-150, -225], [button("btn_menu", DIALOG + "btn_menu", [0, 0])]),
    ])
    return layout(centred_root([panel]), pop_actions("paused_panel"))


STARS = [(-170, -10), (0, 20), (170, -10)]


def win_ui():
    star_widgets = []
    for i, (x, y) in enumerate(STARS):
        n = i + 1
        star_widgets += [image("win_%dstar_off" % n, DIALOG + "star_big_off.png", [x, y]),
                         image("win_%dstar" % n, DIALOG + "star_big_on.png", [x, y], visible=False),
                         image("win_%dstar_2" % n, BLANK, [x, y])]
    panel = group("win_panel", [360, 640], [
        image("win_bg", DIALOG + "panel_big.png", [0, 0]),
        image("win_title", DIALOG + "title_win.png", [0, 370]),
        group("Panel_star", [0, 170], star_widgets),
        text("win_score_title", [0, 40], "SCORE", 32),
        digits("score", [0, -20], "UI/Font/num_dialog.png", [36, 48]),
        group("Panel_btn_next", [110, -250], [button("btn_next", DIALOG + "btn_next", [0, 0])]),
        button("btn_menu", DIALOG + "btn_menu", [-150, -250]),
    ])
    actions = pop_actions("win_panel") + [
        {"name": "star", "tracks": [{"widget": "Panel_star", "frames": [
            {"time": 0, "scale": 0.0}, {"time": 0.3, "scale": 1.15, "ease": "sineOut"},
            {"time": 0.4, "scale": 1.0}]}]},
        {"name": "on", "tracks": [{"widget": "Panel_btn_next", "frames": [
            {"time": 0, "scale": 1.0}, {"time": 0.2, "scale": 1.12, "ease": "sineOut"},
            {"time": 0.4, "scale": 1.0, "ease": "sineIn"}]}]},
    ]
    return layout(centred_root([panel]), actions)


def lose_ui():
    panel = group("lose_panel", [360, 640], [
        image("lose_bg", DIALOG + "panel_mid.png", [0, 0]),
        image("lose_title", DIALOG + "title_lose.png", [0, 290]),
        text("lose_text", [0, 160], "The goal is still open.", 32),
        text("lose_score_title", [0, 80], "SCORE", 32),
        digits("score", [0, 20], "UI/Font/num_dialog.png", [36, 48]),
        group("Panel_btn_restart", [110, -180],
              [button("btn_restart", DIALOG + "btn_restart", [0, 0])]),
        button("btn_menu", DIALOG + "btn_menu", [-150, -180]),
    ])
    return layout(centred_root([panel]), pop_actions("lose_panel"))


def bar(name, pos):
    return [image(name + "_bg", DIALOG + "bar_bg.png", pos),
            w("loadingbar", name, position=pos, picture=DIALOG + "bar_fill.png", percent=100)]


def reborn_ui():
    panel = centred_panel("reborn_panel", DIALOG + "panel_rose.png", [620, 620], [
        image("reborn_title", DIALOG + "title_continue.png", [310, 600]),
        text("reborn_text", [310, 450], "Watch a video for 5 more shots!", 30),
    ] + bar("reborm_progress", [310, 340]) + [
        button("btn_free", DIALOG + "btn_video", [310, 200], scale=0.75),
        button("btn_close", DIALOG + "btn_close", [580, 580]),
    ])
    return layout(root([panel]), pop_actions("reborn_panel"))


def item_ui():
    rows = []
    for i, (item, label, btn, count) in enumerate([("item_a", "AtlasLabel_1", "btn_buy_1", 1),
                                                    ("item_b", "AtlasLabel_3", "btn_buy_3", 3),
                                                    ("item_c", "AtlasLabel_9", "btn_buy_9", 9)]):
        y = 520 - i * 140
        rows += [image("item_row%d" % i, "UI/Dialog/holder.png", [310, y], scale=[2.8, 2.0]),
                 image(item, "UI/Skill/icon_zhadan.png", [110, y]),
                 text("item_count%d" % i, [230, y], "x%d" % count, 40),
                 button(btn, DIALOG + "btn_buy", [440, y]),
                 digits(label, [465, y], "UI/Font/num_price.png", [22, 30], "60", z=1)]
    panel = centred_panel("item_panel", DIALOG + "panel_big.png", [620, 780], rows + [
        image("item_title", DIALOG + "title_shop.png", [310, 760]),
        # The booster's description, wrapped (a line of it is wider than the screen) inside
        # the panel's light inner area (which ends at y 670).
        w("text", "item_text", position=[310, 622], text="", fontSize=26,
          color=[255, 255, 255], size=[540, 70]),
        image("coins_holder", "UI/Dialog/holder.png", [250, 80]),
        button("btn_coins", DIALOG + "btn_coins", [170, 80], scale=0.7, enabled=False),
        digits("AtlasLabel_coins", [270, 80], "UI/Font/num_price.png", [22, 30]),
        button("btn_add", DIALOG + "btn_add", [360, 80], visible=False),
        button("item_btn_close", DIALOG + "btn_close", [580, 740]),
    ])
    return layout(root([panel]), pop_actions("item_panel"))


# One page widget per tutorial picture (tools/art draws them); levels.py picks the pages.
GUIDE_PAGES = {"guid_pic_" + name: "UI/Guid/guid_%s.png" % name
               for name in ("aim", "match", "jar", "booster", "tile", "bounce", "swap", "gem", "air",
                            "cloud", "cat", "lightning", "rock", "scroll", "hole")}


# The skip button's tag, for scripts that tap through the pages (scripts/screenshots.sh).
GUIDE_SKIP_TAG = 888001


def guide_ui():
    # The page stands between the booster row (up to y 601) and the top panel (from y 1130) of
    # the match, so that the controls a page talks about (boosters, launcher, pause) stay in
    # sight: the page picture on its own card at the top, the text card with its OK button
    # below, a small arrow between them.
    pages = [image(name, pic, [320, 392], visible=False) for name, pic in sorted(GUIDE_PAGES.items())]
    main = w("panel", "guid_main_pannel", position=[40, 612], size=[640, 512],
             background=[0, 0, 0, 60], touchable=True, children=[
                 image("guid_main_pannel_pic", "UI/Guid/guid_panel.png", [320, 115]),
                 w("text", "guid_notice", position=[320, 152], text="", fontSize=28,
                   color=[60, 40, 90], size=[580, 110]),
                 image("guid_skip_pic", "UI/Guid/guid_skip.png", [520, 54], touchable=True,
                       tag=GUIDE_SKIP_TAG),
                 image("guid_finger_flag", "UI/Guid/guid_flag.png", [320, 256]),
             ] + pages)
    tree = w("panel", "guid_pannal_root", size="visible", touchable=True,
             children=[design_frame([main])])
    return layout(tree, pop_actions("guid_main_pannel"))


def rate_ui():
    rate = group("rate", [0, 0], [
        image("rate_title", DIALOG + "title_rate.png", [0, 290]),
        text("rate_text", [0, 120], "Enjoying the game? Give it a rating!", 30)])
    reborn = group("reborn", [0, 0], [
        image("reborn_title", DIALOG + "title_continue.png", [0, 290]),
        text("reborn_text", [0, 150], "Rate the game for 5 more shots!", 30)] +
        bar("reborm_progress", [0, 60]))
    panel = group("rate_panel", [360, 640], [
        image("rate_bg", DIALOG + "panel_mid.png", [0, 0]), rate, reborn,
        button("btn_rate", DIALOG + "btn_rate", [120, -170]),
        button("btn_close", DIALOG + "btn_later", [-140, -170]),
    ])
    return layout(centred_root([panel]), pop_actions("rate_panel"))


def play_ui():
    tree = centred_root([
        image("play_bg", DIALOG + "panel_big.png", [360, 660]),
        image("play_title", DIALOG + "title_gift.png", [360, 1030]),
        text("play_level_title", [320, 930], "LEVEL", 36),
        digits("AtlasLabel_level", [430, 930], "UI/Font/num_dialog.png", [36, 48], "1"),
        text("play_hint", [360, 860], "Tap the box for extra shots!", 28),
        w("panel", "play_panel", position=[360, 660], anchor=[0.5, 0.5], size=[600, 300]),
        button("btn_ADplay", DIALOG + "btn_play", [360, 400]),
        button("btn_close", DIALOG + "btn_close", [650, 1030]),
    ])
    return layout(tree, pop_actions("play_bg"))


def free_coins_ui():
    panel = centred_panel("free_panel", DIALOG + "panel_small.png", [580, 460], [
        image("free_title", DIALOG + "title_free.png", [290, 440]),
        image("free_coins", "UI/coins_reward/coins.png", [290, 300]),
        text("free_text", [290, 210], "Watch a video to earn coins.", 28),
        button("btn_free", DIALOG + "btn_watch", [290, 90], scale=0.8),
        button("btn_close", DIALOG + "btn_close", [540, 420]),
    ])
    return layout(root([panel]), pop_actions("free_panel"))


# --- menus -------------------------------------------------------------------------------

def level_ui():
    bar_widget = w("panel", "top_bar", percentPosition=[0.5, 1.0], anchor=[0.5, 1.0],
                   size=[720, 110], picture="UI/LevelUI/top_bar.png", children=[
                       button("btn_back", DIALOG + "btn_back", [60, 55]),
                       image("coins_holder", "UI/Dialog/holder.png", [360, 55]),
                       image("coins_icon", "coin/coin.png", [285, 55], scale=0.7),
                       digits("AtlasLabel_coins", [375, 55], "UI/Font/num_white.png", [24, 34]),
                       # The bar's press feedback springs back to scale 1 (the free-coins
                       # button to 0.8), so only that one is laid out scaled.
                       button("btn_coins", DIALOG + "btn_coins", [495, 55]),
                       button("btn_FreeCoins", DIALOG + "btn_freecoins", [640, 55], scale=0.8),
                   ])
    return layout(root([bar_widget], touchable=False))


def main_ui(with_run=True):
    def check(name, kind, pos):
        return w("checkbox", name, position=pos, box=DIALOG + "check_%s_on.png" % kind,
                 cross=DIALOG + "check_%s_off.png" % kind)
    # The promotion icon keeps to the top-right corner of the screen, whatever its height.
    corner = group("welcome_corner", [0, 0], [
        w("button", "welcome_icon1", normal="UI/Main/promo.png", position=[-80, -100])],
        percentPosition=[1.0, 1.0])
    tree = centred_root([
        image("welcome_logo", "UI/Main/logo.png", [360, 960]),
        # The welcome buttons spring back to scale 1 after a press: laid out at 1.
        button("btn_play", DIALOG + "btn_play", [360, 560]),
        button("btn_like", DIALOG + "btn_like", [120, 330]),
        check("CheckBox_music", "music", [280, 330]),
        check("CheckBox_sound", "sound", [440, 330]),
        button("btn_share", DIALOG + "btn_share", [600, 330]),
    ], touchable=False, edges=[corner])
    actions = []
    if with_run:  # the promotion icon's attention wobble
        actions.append({"name": "Run", "tracks": [{"widget": "welcome_icon1", "frames": [
            {"time": 0, "rotation": 0, "scale": 1.0},
            {"time": 0.15, "rotation": -12, "scale": 1.1}, {"time": 0.3, "rotation": 12},
            {"time": 0.45, "rotation": -8}, {"time": 0.6, "rotation": 0, "scale": 1.0}]}]})
    return layout(tree, actions)


def layout_files():
    return {
        "UI/Game_UI.ExportJson": game_ui(),
        "UI/Paused_UI.ExportJson": paused_ui(),
        "UI/Win_UI.ExportJson": win_ui(),
        "UI/Lose_UI.ExportJson": lose_ui(),
        "UI/Reborn_UI.ExportJson": reborn_ui(),
        "UI/Item_UI.ExportJson": item_ui(),
        "UI/guidUi_1.json": guide_ui(),
        "UI/Rate_UI.ExportJson": rate_ui(),
        "UI/Play_UI.ExportJson": play_ui(),
        "UI/FreeCoins_UI.ExportJson": free_coins_ui(),
        "UI/Level_UI.ExportJson": level_ui(),
        "UI/Main_UI.ExportJson": main_ui(),
        # The welcome screen's attention action is played from "WelcomeUi_1.json".
        "UI/WelcomeUi_1.json": main_ui(),
    }
