#!/usr/bin/env bash
# Takes the README's pictures from the example demo with the capture tool: the frame shown at AT
# milliseconds (the first frame at or after it, at 60 frames per second), exactly as the player
# draws it, with no display needed.
#   scripts/screenshot.sh [AT [OUTPUT.png]]      defaults: 31000 (frame 1860), docs/screenshot.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
at=${1:-31000}
out=$(realpath -m "${2:-$root/docs/screenshot.png}")
"$root/scripts/build.sh" vantor2-capture example_demo
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
cd "$root/build/example-demo"
# Up to 17 ms later holds the next frame, whatever AT is.
"$root/build/vantor2-capture" --from "$(seconds "$at")" --to "$(seconds $((at + 17)))" "$frames"
first=$(ls "$frames"/frame-*.png | head -n 1)
mkdir -p "$(dirname "$out")"
cp "$first" "$out"
echo "$(basename "$first") -> $out"
