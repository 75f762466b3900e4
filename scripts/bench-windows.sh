#!/usr/bin/env bash
# The Windows players' speed under Wine (x86-64, and x86 in Wine's WoW64 mode) beside the Linux
# player's, on this machine, under the same virtual X server, the players taking turns ROUNDS
# times (3 unless set) so that a change in the machine's load falls on all of them alike; each
# round's figures are printed, the table compares the medians of the rounds, and the load
# average is printed before and after.
#   - dispatch: vantor2-bench's BM_DispatchWall of each build (five repetitions a run): the same
#     frame of 3072 plug-in calls timed in wall time by every build alike, with the system
#     clock's reads and without them (clock:0), which shows what those cost on each system;
#   - frame rate: each player plays the example demo windowed from start to end, and the frame
#     rate its title shows is read once a second from 5 s to 40 s; then the same with every
#     plug-in replaced by the no-op one, so that the scenes and lines are the example's and the
#     plug-ins make no OpenGL call (what is left is the player's own frame).
# Run it at a quiet moment: wall time counts whatever else the machine does.
# Needs scripts/build.sh and scripts/phases/build-windows.sh x86_64 and i686 to have run; prints
# one table. Where no 32-bit code runs (the session's probe), the x86 column says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} != --under-display ]]; then
  cmake --build "$root/build" --parallel "$(nproc)" --target vantor2-bench vantor2-player example_demo >/dev/null
  for arch in x86_64 i686; do
    cmake --build "$root/build-windows/$arch" --parallel "$(nproc)" --target vantor2-bench vantor2-player example_demo >/dev/null
  done
  exec "$root/scripts/lib/with-display.sh" "$0" --under-display
fi

source "$root/scripts/lib/wine-session.sh"
wine_session_start
work=$(mktemp -d)
trap 'wine_session_end; rm -rf "$work"' EXIT
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "bench-windows: load average $(load) at the start"
players=(linux x86_64)
[[ $VANTOR_WOW64 != 1 ]] || players+=(i686)

# One figure of the benchmark's closing table, by its label: the measured column.
figure() { sed 's/\x1b\[[0-9;]*m//g; s/\r$//' | awk -v label="$1" 'index($0, label) == 1 { v = substr($0, 60, 12); gsub(/ /, "", v); print v }'; }
dispatch_args=(--benchmark_filter=BM_DispatchWall --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
# dispatch PLAYER: "<ns with clock reads> <ns without>" of that player's build.
dispatch() {
  local out build
  if [[ $1 == linux ]]; then
    out=$("$root/build/bench/vantor2-bench" "${dispatch_args[@]}" 2>/dev/null)
  else
    build=$root/build-windows/$1
    out=$(cd "$build/bench" && WINEPATH="Z:${build//\//\\}" "$root/scripts/lib/wine-run.sh" ./vantor2-bench.exe \
      "${dispatch_args[@]}" 2>/dev/null)
  fi
  echo "$(figure "dispatch, wall clock: PlayFrame, ns per frame" <<<"$out")" \
    "$(figure "dispatch, wall clock, no clock reads: PlayFrame, ns" <<<"$out")"
}

# The mean of the frame rates the title shows from 5 s to 40 s of the demo in the working folder.
demo_fps() {
  "$@" >/dev/null 2>&1 &
  local pid=$! samples=() title second
  for second in $(seq 1 60); do
    sleep 1
    title=$(xdotool search --name 'Vantor2 Player' getwindowname %@ 2>/dev/null | grep -o '\[[0-9]* FPS\] Time: [0-9]*' | head -n 1 || true)
    [[ $title =~ \[([0-9]+)\ FPS\]\ Time:\ ([0-9]+) ]] || continue
    ((BASH_REMATCH[2] >= 5000 && BASH_REMATCH[2] <= 40000)) && samples+=("${BASH_REMATCH[1]}")
    ((BASH_REMATCH[2] > 40000)) && break
  done
  wait "$pid" || true
  printf '%s\n' "${samples[@]}" | awk '{ s += $1; n++ } END { if (n) printf "%.1f", s / n; else print "none" }'
}
# The example's folder for each player, and a copy whose plug-ins are all the no-op one.
for player in "${players[@]}"; do
  if [[ $player == linux ]]; then
    cp -r "$root/build/example-demo" "$work/linux"
    noop=$root/build/bench-plugins/noop.so
  else
    cp -r "$root/build-windows/$player/example-demo" "$work/$player"
    cp "$root/build-windows/$player/vantor2-player.exe" "$root/build-windows/$player"/*.dll "$work/$player/"
    noop=$root/build-windows/$player/bench-plugins/noop.dll
  fi
  cp -r "$work/$player" "$work/$player-noop"
  for plugin in "$work/$player-noop"/plugins/*; do cp "$noop" "$plugin"; done
done
# fps PLAYER FOLDER
fps() {
  if [[ $1 == linux ]]; then
    (cd "$2" && SDL_AUDIODRIVER=dummy demo_fps "$root/build/vantor2-player" -w)
  else
    (cd "$2" && demo_fps "$root/scripts/lib/wine-run.sh" vantor2-player.exe -w)
  fi
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "none" }'; }
declare -A got  # got[<figure> <player>]: one value per round, one a line
note() { got["$1 $2"]+="$3"$'\n'; }
for round in $(seq 1 "${ROUNDS:-3}"); do
  for player in "${players[@]}"; do
    read -r with without <<<"$(dispatch "$player")"
    note dispatch "$player" "$with"
    note dispatch0 "$player" "$without"
  done
  for player in "${players[@]}"; do
    note example "$player" "$(fps "$player" "$work/$player")"
    note noop "$player" "$(fps "$player" "$work/$player-noop")"
  done
  line="round $round (load $(load)):"
  for player in "${players[@]}"; do
    line+=" $player dispatch $(tail -n 1 <<<"${got[dispatch $player]%$'\n'}") ns,"
    line+=" $(tail -n 1 <<<"${got[dispatch0 $player]%$'\n'}") ns without clock reads,"
    line+=" example $(tail -n 1 <<<"${got[example $player]%$'\n'}") fps, no-op $(tail -n 1 <<<"${got[noop $player]%$'\n'}") fps;"
  done
  echo "$line"
done
echo "bench-windows: load average $(load) at the end"
[[ $VANTOR_WOW64 == 1 ]] || echo "bench-windows: no 32-bit code runs here: the x86 build was not measured" >&2

med() { [[ -n ${got[$1 $2]:-} ]] && printf '%s' "${got[$1 $2]}" | grep -v none | median || echo none; }
row() { printf '%-58s %8s %8s %6s %8s %6s %s\n' "$@"; }
row "figure (median of the rounds)" "Linux" "Win64" "ratio" "Win32" "ratio" "goal"
for figure in dispatch dispatch0 example noop; do
  case $figure in
    dispatch) label="dispatch: PlayFrame, ns per frame (wall clock)" goal="<= 1.50" ;;
    dispatch0) label="dispatch without the clock's reads, ns per frame" goal="" ;;
    example) label="example demo: frames per second" goal=">= 0.90" ;;
    noop) label="example demo, no-op plug-ins: frames per second" goal="" ;;
  esac
  l=$(med "$figure" linux) w64=$(med "$figure" x86_64) w32=$(med "$figure" i686)
  row "$label" "$l" "$w64" "$(ratio "$w64" "$l")" "$w32" "$(ratio "$w32" "$l")" "$goal"
done
