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
started=$(date +%s%N)
status=0
"$root/scripts/lib/with-display.sh" "$root/build/vantor2-player" -w "$@" || status=$?
length=$(( ($(date +%s%N) - started) / 1000000 ))
length=$(printf '%d.%01d s' $((length / 1000)) $((length % 1000 / 100)))
# One line on how the run ended: the player's exit status says it (0 for its exit line, Escape
# and the window's close button alike).
case $status in
  0) how="ended" ;;
  1) how="stopped on an error (exit status 1; the message is above)" ;;
  *) if (( status > 128 )); then how="was killed by signal $(kill -l $((status - 128)) 2>/dev/null || echo $((status - 128)))"
     else how="ended with exit status $status"; fi ;;
esac
echo "play.sh: the player $how after $length" >&2
exit "$status"
