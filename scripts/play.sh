#!/usr/bin/env bash
# Installs what is missing, builds, and plays the example demo in a window, with its music.
# The player reads data/demo.file and the plug-ins the demo names from its working directory:
# the example's folder that the build assembles, build/example-demo/. Without an X display the
# demo plays on a virtual one, unseen, and still ends by itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Only what playing needs: the player, the example plug-ins and the demo's folder.
"$root/scripts/build.sh" vantor2-player example_demo
cd "$root/build/example-demo"
exec "$root/scripts/with-display.sh" "$root/build/vantor2-player" -w "$@"
