#!/usr/bin/env bash
# Off-screen screenshots of every screen of the game as a player meets it.
# At 720x1280 and 1080x2400: the welcome screen, the level map, the loading screen, level 1's
# three guide pages, a match in play (after its first shot, finger down, aim line shown), the
# pause dialog, the booster purchase dialog (the first booster used up) and the result dialog of level 1 won by the
# autoplayer. At 720x1280: the continue offer, the rating prompt, the gift box (closed and
# drawn), the free-coins offer, the video stand-in and the coin reward, and every page of every
# other level's guide.
# Usage: scripts/screenshots.sh [OUTPUT_DIR]   (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
mkdir -p "$out"
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target bubblejar content >/dev/null
content=build/release/content
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Buttons are touched by their tags: 19991 the welcome screen's "play", 6000 + N level N's row
# on the map, 888001 the guide's "OK", 2061 the pause button, 2023 the pause dialog's
# "resume", 2062 the first booster's "+", 20011 the purchase dialog's close button, 7777 the
# result dialog, 81111 the continue offer or rating prompt, 1982 the map's coins button,
# 3001 the free-coins offer's video button. A first shot straight up closes a guide.
run() {
  local name=$1
  shift
  build/release/app/bubblejar --seed 1 --offscreen --script "$work/$name.txt" "$@" \
    >/dev/null 2>"$work/$name.log" || {
    cat "$work/$name.log" >&2
    exit 1
  }
}

# A settings store in $work/profile_NAME holding the given values (a scenario's "store").
profile() {
  local name=$1 store=$2
  mkdir -p "$work/profile_$name"
  cat >"$work/prep_$name.json" <<JSON
{"profile": "$work/profile_$name", "store": $store, "events": [{"type": "end", "frame": 2}]}
JSON
  build/release/app/bubblejar --content "$content" --scenario "$work/prep_$name.json" \
    --report /dev/null >/dev/null 2>&1
}

# Level files cut to two shots, over the shipped content, to reach the end of a match soon.
mkdir -p "$work/short/Level"
for level in 1 4; do
  python3 - "$content/Level/Level_$level.json" "$work/short/Level/Level_$level.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
level["BallNumber"] = 2
json.dump(level, open(sys.argv[2], "w"))
PY
done

# The first booster's "+" shows once its count is 0: the purchase dialog is opened from there.
profile nobomb '{"SKILL_NUM_0": {"encoded": 0}}'
for size in 720x1280 1080x2400; do
  cp -r "$work/profile_nobomb" "$work/profile_nobomb_$size"
  cat >"$work/screens_$size.txt" <<SCRIPT
60 screenshot $out/welcome_$size.png
61 tap @19991
110 screenshot $out/map_$size.png
111 tap @6001
150 screenshot $out/loading_$size.png
400 screenshot $out/guide_1_page1_$size.png
420 tap @888001
445 screenshot $out/guide_1_page2_$size.png
450 tap @888001
475 screenshot $out/guide_1_finger_$size.png
480 press 360 760
481 release 360 760
620 press 360 700
625 move 250 820
630 screenshot $out/match_$size.png
631 release 250 820
760 tap @2061
800 screenshot $out/pause_$size.png
801 tap @2023
860 tap @2062
900 screenshot $out/booster_purchase_$size.png
901 tap @20011
SCRIPT
  run "screens_$size" --content "$content" --profile "$work/profile_nobomb_$size" --window "$size"
  # The autoplayer plays level 1 to its result dialog; the stars have burst after 1.5 s.
  cat >"$work/result_$size.txt" <<SCRIPT
61 tap @19991
111 tap @6001
200 wait 7777
300 screenshot $out/result_$size.png
301 end
SCRIPT
  run "result_$size" --content "$content" --fresh-profile --window "$size" --autoplay \
    --frames 20000
done

# Level N (cut to two shots) from the map: past its two guide pages, two shots, then the
# dialog of a match out of shots (tag 81111) as screenshot NAME.
out_of_shots() {
  local level=$1 name=$2
  cat >"$work/$name.txt" <<SCRIPT
61 tap @19991
111 wait 600$level
141 tap @600$level
420 tap @888001
450 tap @888001
480 press 360 760
481 release 360 760
600 press 300 760
601 release 300 760
700 wait 81111
760 screenshot $out/${name}_720x1280.png
761 end
SCRIPT
}

# With a video to watch (and the game rated): the continue offer.
profile rated '{"HAVE_RATE": true}'
out_of_shots 1 continue_offer
run continue_offer --content "$work/short" --content "$content" --profile "$work/profile_rated" \
  --frames 5000

# Level 4, no video and no rating yet: the rating prompt, rating to continue.
profile level4 '{"UNLOCK_LEVEL": {"encoded": 4}}'
out_of_shots 4 rating_prompt
run rating_prompt --content "$work/short" --content "$content" --profile "$work/profile_level4" \
  --video-ready no --frames 5000

# Level 7 from the map with a gift advert: the gift box, then the chest opened (its row is at
# y 650 on this screen).
profile level7 '{"UNLOCK_LEVEL": {"encoded": 7}}'
cat >"$work/gift.txt" <<SCRIPT
61 tap @19991
111 wait 6007
141 tap @6007
200 screenshot $out/gift_box_720x1280.png
201 tap 360 650
330 screenshot $out/gift_box_drawn_720x1280.png
SCRIPT
run gift --content "$content" --profile "$work/profile_level7"

# The map's coins button: the free-coins offer, the video stand-in's countdown (3 s) after its
# video button, the coin reward.
cat >"$work/coins.txt" <<SCRIPT
61 tap @19991
111 tap @1982
170 screenshot $out/free_coins_offer_720x1280.png
171 tap @3001
230 screenshot $out/free_coins_video_720x1280.png
420 screenshot $out/coin_reward_720x1280.png
SCRIPT
run coins --content "$content" --fresh-profile

# Every page of every other level's guide, on the level opened from the map.
python3 - "$content/UI/ui_cfg.json" >"$work/guides.txt" <<'PY'
import json, sys
for guide in json.load(open(sys.argv[1]))["guid_param"]:
    if guide["level"] != 1:
        print(guide["level"], len(guide["picarray"]))
PY
while read -r level pages; do
  profile "guide$level" "{\"UNLOCK_LEVEL\": {\"encoded\": $level}}"
  {
    echo "61 tap @19991"
    echo "111 wait 6$(printf %03d "$level")"
    echo "141 tap @6$(printf %03d "$level")"
    for ((p = 1; p <= pages; p++)); do
      echo "$((370 + 30 * p)) screenshot $out/guide_${level}_page${p}_720x1280.png"
      echo "$((371 + 30 * p)) tap @888001"
    done
  } >"$work/guide$level.txt"
  run "guide$level" --content "$content" --profile "$work/profile_guide$level" --gift-ad no
done <"$work/guides.txt"
ls "$out"
