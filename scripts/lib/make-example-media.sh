#!/usr/bin/env bash
# Rewrites the generated media of the example demo in examples/demo/data/:
#   music.ogg   from examples/demo/music/compose.sh (sox and oggenc)
#   loading.xm  a tune from the project's module writer (make-module)
# They are checked in; run this after changing what makes them, then commit the result. The demo
# file is not among them: the build makes it from examples/demo/demo.toml (vantor2-demo build).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
data=$root/examples/demo/data
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target make-module >/dev/null
"$root/examples/demo/music/compose.sh" "$data/music.ogg"
"$root/build/lib/module_writer/make-module" --format xm --seconds 16 --bpm 125 "$data/loading.xm"
