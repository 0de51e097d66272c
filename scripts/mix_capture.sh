#!/usr/bin/env bash
# Measures the headroom of the game's audio mix. The autoplayer plays level 1 N times in a real
# window under Xvfb (sound is only played with a window) while SDL's disk audio driver writes
# the mixed output to a file in real time; sox then reports the peak level and the number of
# samples at full scale (clipped).
#
# Usage: scripts/mix_capture.sh [OUT_DIR] [MATCHES]     (defaults build/mix, 5)
#   BUBBLEJAR=path/to/bubblejar CONTENT=path/to/content override build/release's.
# Needs xvfb-run and sox (not needed by the tests, so not in scripts/deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/mix}"
matches="${2:-5}"
bin="${BUBBLEJAR:-build/release/app/bubblejar}"
content="${CONTENT:-build/release/content}"
for tool in xvfb-run sox; do
  command -v "$tool" >/dev/null || { echo "mix_capture.sh: $tool is needed" >&2; exit 1; }
done
[ -x "$bin" ] || { echo "mix_capture.sh: no program at $bin (build it first)" >&2; exit 1; }
mkdir -p "$out"
raw="$out/mix.raw"
rm -f "$raw"

# Recording gives the window fixed 1/60 s frames (still paced in real time), so that the same
# seed plays the same matches on every run and two builds can be compared on one capture.
# Welcome "play" (19991), then N times: level 1's row on the map (6001), wait for the result
# dialog (7777) won or lost, let its stars burst, and its menu button (20001, on both) back to
# the map through the loading screen.
script="$out/mix_script.txt"
{
  echo "61 tap @19991"
  frame=111
  for ((i = 1; i <= matches; i++)); do
    echo "$frame wait 6001"
    echo "$((frame + 30)) tap @6001"
    echo "$((frame + 100)) wait 7777"
    echo "$((frame + 200)) tap @20001"
    frame=$((frame + 300))
  done
  echo "$frame wait 6001"
  echo "$((frame + 10)) end"
} >"$script"

start=$(date +%s.%N)
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" xvfb-run -a -s "-screen 0 720x1280x24" \
  "$bin" --content "$content" --fresh-profile --seed 1 --window 720x1280 --autoplay \
  --video-ready no --gift-ad no --frames $((matches * 9000)) --script "$script" \
  --record "$out/mix_record.json" \
  >"$out/mix_run.log" 2>&1 || echo "mix_capture.sh: the run ended with status $? (see $out/mix_run.log)"
seconds=$(echo "$(date +%s.%N) - $start" | bc)
bytes=$(stat -c %s "$raw")
# The driver writes the mixer's own sample format: 16-bit integers or 32-bit floats, 44.1 kHz
# stereo, in real time; the bytes per second tell which.
per_sample=$(echo "$bytes / ($seconds * 44100 * 2)" | bc -l)
if (($(echo "$per_sample > 3" | bc -l))); then
  format=(-e floating-point -b 32)
else
  format=(-e signed-integer -b 16)
fi
input=(-t raw -r 44100 -c 2 "${format[@]}" "$raw")
echo "captured: $raw, $bytes bytes in ${seconds%.*} s (${format[*]})"
sox "${input[@]}" -n stats 2>&1 | grep -E "Pk lev dB|RMS lev dB|Length s"
# A gain of 0.0001 dB lifts exactly the samples at (or above) full scale over it: sox counts
# them as it clips. Float samples beyond full scale are clipped by the conversion to 16 bits.
clipped=$(sox "${input[@]}" -e signed-integer -b 16 -t raw /dev/null gain 0.0001 2>&1 |
  sed -n 's/.*clipped \([0-9]*\) samples.*/\1/p' | paste -sd+ | bc)
echo "samples at full scale (clipped): ${clipped:-0}"
