#!/usr/bin/env bash
# Captures the example demo with its music, frame-exact and with no display needed: a video by
# default (build/example-demo.mp4), or PNG frames and a WAV file when OUTPUT is a folder.
#   scripts/capture-example.sh [OUTPUT [CAPTURE OPTIONS...]]
#   scripts/capture-example.sh build/example.webm --fps 30
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/example-demo.mp4}
# A folder keeps its trailing slash, which realpath would drop.
[[ $out == */ ]] && out=$(realpath -m "$out")/ || out=$(realpath -m "$out")
"$root/scripts/build.sh" vantor2-capture example_demo
cd "$root/build/example-demo"
"$root/build/vantor2-capture" "${@:2}" "$out"
echo "$out"
