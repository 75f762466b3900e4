#!/usr/bin/env bash
# Soaks the preview and the player for MINUTES (default 10): vantor2-preview plays the example
# demo's source while it is worked on, and vantor2-player plays the example demo in a loop beside
# it, each in a copy of build/example-demo/ under build/soak/. Not part of the tests.
#
#     scripts/soak.sh 60
#
# Every few seconds the soak does one thing to the preview, in turn: edits and saves demo.toml,
# edits and saves a shader (data/sky.frag), rebuilds the gradient plug-in from its source and
# copies the build over the one in use, seeks (Right, Shift+Right, Left, Page Down, Home), loops
# a scene and ends the loop (2, L), pauses and resumes (Space), shows and hides the overlay
# (Tab), and copies a test plug-in that crashes at its 600th call (a scene of its own from 0 s
# to the end) back in place, so the preview loads it again and it crashes again now and then.
# Keys go to the preview's window through xdotool. It runs on a virtual X server when there is no
# display (scripts/lib/with-display.sh), with SDL's dummy audio driver.
#
# Once a minute it samples the resident memory (VmRSS), open files (/proc/PID/fd) and threads of
# the preview (the process that plays, which a plug-in's crash replaces; the small parent that
# brings it back is sampled too) and of the player run under way, and prints them as a table.
# The rule: a figure grows without bound when every sample of the second half of the run lies
# above every sample of the first half by more than its margin (memory 8 MB + 5 %, files 4,
# threads 2). The first minute's sample is left out, as the programs are still loading then; a
# soak of less than five minutes has too few samples to judge.
# The soak fails on such a figure, when the preview ends before it is told to, or when a run of
# the player fails. Its logs stay in build/soak/: preview.log, player.log, samples.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
if ! [[ "$minutes" =~ ^[1-9][0-9]*$ ]]; then
  echo "soak: expected a whole number of minutes, found '$minutes'" >&2
  exit 2
fi

if [[ -z "${SOAK_ON_DISPLAY:-}" ]]; then
  "$root/scripts/build.sh" tools test_plugin_crasher
  SOAK_ON_DISPLAY=1 exec "$root/scripts/lib/with-display.sh" "$0" "$@"
fi

build="$root/build"
soak="$build/soak"
rm -rf "$soak"
mkdir -p "$soak"
cp -r "$build/example-demo" "$soak/preview"
cp -r "$build/example-demo" "$soak/player"
cp "$build/test-plugins/crasher.so" "$soak/crasher.so"
cp "$soak/crasher.so" "$soak/preview/plugins/crasher.so"
cat >>"$soak/preview/demo.toml" <<'EOF'

# The soak's own scene: a plug-in that crashes at its 600th call, about ten seconds in.
[[scenes]]
name = "Crasher"
blocks = [{from = "0s", to = "46s"}]

[[scenes.layers]]
lines = ["plugins/crasher.so null 600"]
EOF
export SDL_AUDIODRIVER=dummy
# Mesa's software renderer would take a thread per core for each program.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

# The gradient plug-in built from its source as its CMake rules build it, with -O1 or -O2 in turn
# so that every build differs from the one in use.
build_gradient() {
  local level=$1
  cc -std=c11 -shared -fPIC -O"$level" -fvisibility=hidden -I"$root/examples/plugins" -I"$root/sdk" \
    "$root/examples/plugins/gradient.c" "$root/examples/plugins/common/"*.c -lGL -lm -o "$soak/gradient-O$level.so"
}
build_gradient 1
build_gradient 2

(cd "$soak/preview" && exec "$build/vantor2-preview" demo.toml) >"$soak/preview.log" 2>&1 &
keeper=$!

player_runs=0
player_failures=0
(
  cd "$soak/player"
  while :; do
    status=0
    "$build/vantor2-player" -w >>"$soak/player.log" 2>&1 || status=$?
    echo "soak: player run ended with $status" >>"$soak/player.log"
  done
) &
player_loop=$!

stop() {
  kill "$player_loop" 2>/dev/null || true
  kill -TERM $(pgrep -P "$player_loop") 2>/dev/null || true
  kill -TERM "$keeper" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop EXIT

# The process that plays the preview: the keeper's child.
preview_pid() { pgrep -P "$keeper" | head -n 1; }
player_pid() { pgrep -P "$player_loop" -x vantor2-player | head -n 1; }

# The preview's window, by the playing process's id.
preview_window() {
  local pid
  pid=$(preview_pid) || return 1
  [[ -n "$pid" ]] || return 1
  xdotool search --onlyvisible --pid "$pid" --name 'Vantor2' 2>/dev/null | head -n 1
}

press() {
  local window
  window=$(preview_window) || return 0
  [[ -n "$window" ]] || return 0
  timeout 30 xdotool windowfocus --sync "$window" key "$@" >/dev/null 2>&1 || true
}

# The preview comes back paused after a crash, and pauses on the demo's exit line: Space, so that
# it plays on between the soak's own pauses.
resume() {
  local window
  window=$(preview_window) || return 0
  [[ -n "$window" ]] || return 0
  if [[ $(xdotool getwindowname "$window" 2>/dev/null) == *paused* ]]; then press space; fi
}

# "resident files threads" of a process, or "- - -" when there is none.
figures() {
  local pid=$1
  if [[ -z "$pid" || ! -r /proc/$pid/status ]]; then
    echo "- - -"
    return
  fi
  local rss threads files
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  files=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
  # A process that ended while it was read (a crash, the end of a player run) gives no figures.
  if [[ -z "$rss" || -z "$threads" || ! -d /proc/$pid ]]; then
    echo "- - -"
    return
  fi
  echo "$rss $files $threads"
}

step=0
stars=600
actions=0
do_action() {
  [[ $((step % 12)) -eq 9 ]] || resume
  case $((step % 12)) in
    0) # demo.toml: the first star field's count, 600 and 610 in turn
      local next=$((stars == 600 ? 610 : 600))
      sed -i "s|plugins/stars.so $stars,|plugins/stars.so $next,|" "$soak/preview/demo.toml"
      stars=$next ;;
    1) press Right ;;
    2) # the shader: its drift speed, 0.3 and 0.31 in turn
      if grep -q 'iTime \* 0.3;' "$soak/preview/data/sky.frag"; then
        sed -i 's|iTime \* 0.3;|iTime * 0.31;|' "$soak/preview/data/sky.frag"
      else
        sed -i 's|iTime \* 0.31;|iTime * 0.3;|' "$soak/preview/data/sky.frag"
      fi ;;
    3) press shift+Right ;;
    4) cp "$soak/gradient-O$((step / 12 % 2 + 1)).so" "$soak/preview/plugins/gradient.so" ;;
    5) press 2 l ;;
    6) press Left ;;
    7) press l ;;
    8) press Next ;;
    9) press space ;;
    10) press Tab; cp "$soak/crasher.so" "$soak/preview/plugins/crasher.so" ;;
    11) press Tab Home ;;
  esac
  step=$((step + 1))
  actions=$((actions + 1))
}

samples="$soak/samples.txt"
printf '%-6s %-28s %-24s %-24s\n' minute "preview: KiB files threads" "keeper: KiB files threads" \
  "player: KiB files threads" | tee "$samples"
started=$SECONDS
next_sample=$((started + 60))
minute=0
preview_rows=()
player_rows=()
while :; do
  if ! kill -0 "$keeper" 2>/dev/null; then
    echo "soak: FAILED: the preview ended by itself after $((SECONDS - started))s (build/soak/preview.log)"
    tail -n 20 "$soak/preview.log"
    exit 1
  fi
  if [[ $SECONDS -ge $next_sample ]]; then
    minute=$((minute + 1))
    p=$(figures "$(preview_pid)")
    k=$(figures "$keeper")
    q=$(figures "$(player_pid)")
    printf '%-6s %-28s %-24s %-24s\n' "$minute" "$p" "$k" "$q" | tee -a "$samples"
    preview_rows+=("$p")
    player_rows+=("$q")
    next_sample=$((next_sample + 60))
    [[ $minute -lt $minutes ]] || break
  fi
  do_action
  sleep 4
done

# A figure grows without bound when the second half's smallest sample is above the first half's
# largest by more than the margin. The first minute's sample is left out (the programs are still
# loading: shaders compiled, fonts and music read), and so are rows with a missing process ("-").
# Fewer than four samples judge nothing.
grows() {
  local column=$1 margin_abs=$2 margin_rel=$3
  shift 3
  printf '%s\n' "$@" | tail -n +2 | awk -v c="$column" -v abs="$margin_abs" -v rel="$margin_rel" '
    $c != "-" { v[n++] = $c }
    END {
      if (n < 4) { print "unknown"; exit }
      half = int(n / 2); first_max = -1; second_min = -1
      for (i = 0; i < half; ++i) if (v[i] > first_max) first_max = v[i]
      for (i = n - half; i < n; ++i) if (second_min < 0 || v[i] < second_min) second_min = v[i]
      print (second_min > first_max + abs + first_max * rel) ? "yes" : "no"
    }'
}

crashes=$(grep -c 'started again after a crash' "$soak/preview.log" || true)
player_runs=$(grep -c '^soak: player run ended' "$soak/player.log" || true)
player_failures=$(grep '^soak: player run ended' "$soak/player.log" | grep -vc 'ended with 0$' || true)
echo "soak: $minutes minute(s), $actions actions on the preview, $crashes crash(es) it came back from, $player_runs player run(s) ended, $player_failures failed"

failed=0
judged=true
for who in preview player; do
  if [[ $who == preview ]]; then rows=("${preview_rows[@]}"); else rows=("${player_rows[@]}"); fi
  for figure in "1 resident-memory 8192 0.05" "2 open-files 4 0" "3 threads 2 0"; do
    read -r column name abs rel <<<"$figure"
    case $(grows "$column" "$abs" "$rel" "${rows[@]}") in
      yes) echo "soak: FAILED: the $who's $name grows through the run"; failed=1 ;;
      unknown) echo "soak: too few samples of the $who's $name to judge (a soak of 5 minutes or more judges)"; judged=false ;;
    esac
  done
done
if [[ $player_failures -gt 0 ]]; then
  echo "soak: FAILED: $player_failures run(s) of the player failed (build/soak/player.log)"
  failed=1
fi
[[ $failed -eq 0 ]] && $judged && echo "soak: memory, files and threads stay flat"
exit "$failed"
