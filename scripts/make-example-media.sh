#!/usr/bin/env bash
# Rewrites the generated files of the example demo in examples/demo/data/:
#   demo.file   from examples/demo/generator/example_demo.cpp
#   music.ogg   from examples/demo/music/compose.sh (sox and oggenc)
#   loading.xm  a tune from the project's module writer (make-module)
# They are checked in; run this after changing what makes them, then commit the result.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
data=$root/examples/demo/data
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target make-example-demo make-module >/dev/null
"$root/build/examples/demo/generator/make-example-demo" "$data/demo.file"
"$root/examples/demo/music/compose.sh" "$data/music.ogg"
"$root/build/tools/module_writer/make-module" --format xm --seconds 16 --bpm 125 "$data/loading.xm"
