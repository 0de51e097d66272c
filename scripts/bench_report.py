#!/usr/bin/env python3
"""Turns the JSON of the benchmark runs of scripts/bench.sh into docs/performance.md.

Usage: bench_report.py DIR   (DIR holds <name>.json and <name>.cmd for every run)
"""
import json
import os
import sys

SITUATIONS = {0: "quiet field", 1: "shot in flight, aim line drawn", 2: "finale, field falling"}
LEVELS = {9001: "small (level 1's field)", 9200: "200 rows full (2,100 bubbles)"}
FRAME_WORST_US = 1000.0
FRAME_MEDIAN_US = 300.0


def load(folder, name):
    with open(os.path.join(folder, name + ".json")) as f:
        data = json.load(f)
    with open(os.path.join(folder, name + ".cmd")) as f:
        cmd = f.read().strip()
    return data, cmd


def args_of(bench_name):
    """{'level': 9001, 'situation': 0} from 'BM_X/level:9001/situation:0/iterations:1000'."""
    out = {}
    for part in bench_name.split("/")[1:]:
        if ":" in part:
            key, value = part.split(":", 1)
            if value.lstrip("-").isdigit():
                out[key] = int(value)
    return out


def ok(flag):
    return "yes" if flag else "**no**"


def main():
    folder = sys.argv[1]
    frame, frame_cmd = load(folder, "frame")
    bare, bare_cmd = load(folder, "bare")
    grid, grid_cmd = load(folder, "grid")
    startup, startup_cmd = load(folder, "startup")
    memory, memory_cmd = load(folder, "memory")
    play, play_cmd = load(folder, "play")
    leave, leave_cmd = load(folder, "leave")
    ctx = frame["context"]

    bare_step = {}
    for b in bare["benchmarks"]:
        a = args_of(b["name"])
        bare_step[(a["level"], a["situation"])] = b.get("step_median_us", 0.0)

    p = print
    p("# Performance")
    p()
    p("Written by `scripts/bench.sh` from the Google Benchmark programs in bench/ (release")
    p("build, headless: null renderer, real content, real Box2D world). The machine is shared")
    p("and its load varies, so single timings move by tens of percent between runs; the ratio")
    p("of the game's work to the Box2D step of the very same frames is the steadier figure.")
    p()
    p("Run: %s, %d CPUs at %.0f MHz, load average %s." % (
        ctx.get("date", "?"), ctx.get("num_cpus", 0), ctx.get("mhz_per_cpu", 0),
        ", ".join("%.1f" % x for x in ctx.get("load_avg", []))))
    p()
    p("## Match frame (1,000 frames each)")
    p()
    p("A frame is one `Director::tick(1/60)`: the world step, mirroring, scroll, rules pass,")
    p("aim line, launcher, HUD refresh and the scene graph's draw walk. *Step* is the Box2D")
    p("step inside those frames (from the world's own profile); *game* is the frame minus its")
    p("step. *Bare step* steps the same world, set up the same way, with nothing of the game")
    p("around it. Targets: worst frame at most %.0f us, median at most %.0f us, game at most"
      % (FRAME_WORST_US, FRAME_MEDIAN_US))
    p("the bare step beside it (*game ok*, then in brackets the stricter test against the step")
    p("of the very same frames, game/step at most 1: in the finale the game takes caught")
    p("bubbles out of the world, so its own step is much smaller than the bare one, which")
    p("keeps stepping every falling body). *Worst cpu* is the worst frame by the thread's CPU")
    p("time, which stops while the shared machine runs something else: the wall-clock worst")
    p("of 1,000 frames is mostly a time slice lost to another process (*worst ok* gives the")
    p("wall-clock verdict, then the CPU-time one).")
    p()
    p("| situation | level | bodies | frame median us | frame worst us | frame worst cpu us "
      "| step median us | game median us | game worst us | game/step | bare step median us "
      "| median ok | worst ok | game ok | command |")
    p("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for b in frame["benchmarks"]:
        a = args_of(b["name"])
        lvl, sit = a["level"], a["situation"]
        ratio = b["game_per_step"]
        filt = "%s --benchmark_filter='BM_MatchFrame/level:%d/situation:%d'" % (
            frame_cmd.split(" --")[0], lvl, sit)
        cpu_worst = b.get("frame_cpu_worst_us", 0.0)
        worst = "%s (cpu %s)" % (ok(b["frame_worst_us"] <= FRAME_WORST_US),
                                 ok(cpu_worst <= FRAME_WORST_US))
        bare = bare_step.get((lvl, sit), 0.0)
        game = "%s (step %s)" % (ok(b["game_median_us"] <= bare), ok(ratio <= 1.0))
        p("| %s | %s | %d | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %.2f | %.0f | %s | %s | %s "
          "| `%s` |" % (
            SITUATIONS[sit], LEVELS.get(lvl, lvl), b["bodies"], b["frame_median_us"],
            b["frame_worst_us"], cpu_worst, b["step_median_us"], b["game_median_us"],
            b["game_worst_us"], ratio, bare,
            ok(b["frame_median_us"] <= FRAME_MEDIAN_US), worst, game, filt))
    p()
    p("Bare step: `%s`" % bare_cmd)
    p()
    p("## Field queries on full grids")
    p()
    p("Mean time of one call; the fall check and group search also on a one-colour field")
    p("(level 9201), whose single group holds all 2,100 bubbles.")
    p()
    p("| query | time us | detail | command |")
    p("|---|---|---|---|")
    base = grid_cmd.split(" --")[0]
    for b in grid["benchmarks"]:
        detail = ", ".join("%s %g" % (k, b[k]) for k in ("bubbles", "falling", "group", "free")
                           if k in b)
        name = b["name"]
        p("| %s | %.2f | %s | `%s --benchmark_filter='%s'` |" % (
            name, b["real_time"], detail, base, name.split("/iterations")[0] + "$"))
    p()
    p("## Start-up")
    p()
    p("*Work* is the CPU time of the launch call and of every frame on the way; *frames*")
    p("counts those frames (1/60 s each): the loading screens' and the opening scroll's own")
    p("timed delays are waiting, not work. Targets: launch to interactive welcome at most")
    p("250 ms, level tap to the first match frame at most 150 ms (loading screen delay")
    p("excluded).")
    p()
    p("*In loading* is the part of the work done by the frames of the loading screen between")
    p("the map and the match, which reads the match's pictures while it waits.")
    p()
    p("| measurement | work ms | in loading ms | first run ms | frames | target ok | command |")
    p("|---|---|---|---|---|---|---|")
    sbase = startup_cmd.split(" --")[0]
    for b in startup["benchmarks"]:
        name = b["name"]
        filt = "`%s --benchmark_filter='%s'`" % (sbase, name.split("/iterations")[0] + "/")
        if "work_ms" in b:
            p("| launch to interactive welcome | %.1f | | %.1f | %d | %s | %s |" % (
                b["work_ms"], b["first_work_ms"], b["frames"], ok(b["work_ms"] <= 250.0), filt))
        else:
            lvl = args_of(name).get("level")
            p("| level %s tap to first match frame | %.1f | %.1f | | %d | %s | %s |" % (
                lvl, b["to_first_match_frame_work_ms"], b.get("loading_screen_work_ms", 0.0),
                b["frames_to_match"],
                ok(b["to_first_match_frame_work_ms"] <= 150.0), filt))
            p("| level %s tap to first playable frame (opening scroll over) | %.1f | | | %d | | %s |"
              % (lvl, b["to_playable_work_ms"], b["frames_to_playable"], filt))
    p()
    p("## Memory")
    p()
    p("| measurement | peak resident MB | target ok | command |")
    p("|---|---|---|---|")
    for b in memory["benchmarks"]:
        p("| largest level (200 rows full): opening, 3,000 frames of shots, finale | %.1f | %s "
          "| `%s` |" % (b["peak_rss_mb"], ok(b["peak_rss_mb"] <= 120.0), memory_cmd))
    p()
    p("## Leaving a match")
    p()
    p("The frame in which the director replaces a match (the field at rest) and tears it down:")
    p("every bubble, the world and the HUD. Mean of 3.")
    p()
    p("| level | frame ms | command |")
    p("|---|---|---|")
    for b in leave["benchmarks"]:
        lvl = args_of(b["name"]).get("level", 0)
        p("| %s | %.1f | `%s/level:%d` |" % (LEVELS.get(lvl, lvl), b["leave_ms"], leave_cmd, lvl))
    p()
    p("## Real play (one match per level, played by the autoplay bot)")
    p()
    p("Every frame of a whole run of a shipped level, headless, timed by the thread's CPU time")
    p("apart from the bot's planning between the frames: from the welcome screen through the map")
    p("and the loading screen to the result, and back to the map through the result's menu")
    p("button. *Play* frames begin and end with the field ready, the goal still to reach, shots")
    p("left and no guide or dialog up; *match* frames are all frames with the match on stage")
    p("(opening scroll, finale and the frames that open a dialog included); *leave* is the frame")
    p("that takes the match off the stage; *menu* frames are all the others (welcome, map, both")
    p("loading screens, and the loading screen's last frame, which builds the match). Targets:")
    p("play, match and leave frames at most %.0f us (*ok*: play, then match and leave)." % FRAME_WORST_US)
    p()
    p("| level | result | shots | play frames | play median us | play worst us | play frames over 1 ms "
      "| match frames | match worst us | match frames over 1 ms | leave us "
      "| menu frames | menu worst us | menu frames over 1 ms | ok | command |")
    p("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    rows = play["benchmarks"]
    for b in rows:
        lvl = args_of(b["name"]).get("level", 0)
        match_ok = b["match_cpu_worst_us"] <= FRAME_WORST_US and b["leave_cpu_us"] <= FRAME_WORST_US
        p("| %d | %s | %d | %d | %.0f | %.0f | %d | %d | %.0f | %d | %.0f | %d | %.0f | %d | %s (%s) | `%s --benchmark_filter='level:%d/'` |" % (
            lvl, "won" if b["won"] else "lost", b["shots"], b["play_frames"],
            b["play_cpu_median_us"], b["play_cpu_worst_us"], b["play_frames_over_1ms"],
            b["match_frames"], b["match_cpu_worst_us"], b["match_frames_over_1ms"],
            b["leave_cpu_us"], b["menu_frames"], b["menu_cpu_worst_us"], b["menu_frames_over_1ms"],
            ok(b["play_cpu_worst_us"] <= FRAME_WORST_US), ok(match_ok), play_cmd, lvl))
    if rows:
        p()
        p("Over all %d levels: play frames over 1 ms %d, match frames over 1 ms %d, leave frames "
          "over 1 ms %d, menu frames over 1 ms %d (of %d)." % (
              len(rows), sum(b["play_frames_over_1ms"] for b in rows),
              sum(b["match_frames_over_1ms"] for b in rows),
              sum(1 for b in rows if b["leave_cpu_us"] > FRAME_WORST_US),
              sum(b["menu_frames_over_1ms"] for b in rows), sum(b["menu_frames"] for b in rows)))
    notes = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "profile-notes.md")
    if os.path.exists(notes):
        p()
        with open(notes) as f:
            sys.stdout.write(f.read())


if __name__ == "__main__":
    main()
