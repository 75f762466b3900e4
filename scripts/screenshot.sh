#!/usr/bin/env bash
# Captures the README's screenshot from a real run of the example demo on a virtual X server:
# the player plays the demo windowed (silent, with SDL's dummy audio driver) while grab-window
# waits for the demo time in the window's title to reach AT milliseconds and saves what the
# window shows.
#   scripts/screenshot.sh [AT [OUTPUT.png]]      defaults: 31000, docs/screenshot.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
at=${1:-31000}
out=$(realpath -m "${2:-$root/docs/screenshot.png}")
"$root/scripts/build.sh" vantor2-player example_demo grab-window
mkdir -p "$(dirname "$out")"
cd "$root/build/example-demo"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  "$1" -w & player=$!
  grabbed=0
  "$2" --pid "$player" --at "$3" "$4" || grabbed=$?
  wait "$player"
  exit "$grabbed"' _ "$root/build/vantor2-player" "$root/build/tools/window_grab/grab-window" "$at" "$out"
