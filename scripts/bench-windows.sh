#!/usr/bin/env bash
# The Windows players' speed under Wine (x86-64, and x86 in Wine's WoW64 mode) beside the Linux
# player's, on this machine, one after the other under the same virtual X server:
#   - the dispatch benchmark (vantor2-bench's BM_Dispatch) of each build, five repetitions each;
#   - the example demo's frame rate: each player plays it windowed from start to end, and the
#     frame rate its title shows is read once a second from 5 s to 40 s. The players take turns,
#     ROUNDS times (3 unless set), so that a change in the machine's load falls on all of them;
#     each round's ratios are printed, and the table compares the medians.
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

# The median frame_ns of BM_Dispatch from a benchmark's console output (its colours and CR line ends
# taken out: the Linux build colours even a pipe, and the Windows builds end lines with CR LF).
# Then, after a space, its ratio to the baseline frame that the same build timed alternately with
# it: the Windows builds time both in wall-clock time (the thread's CPU time is too coarse there),
# so on a loaded machine that ratio says more than the one to the Linux build's.
median_frame_ns() {
  # Columns: name, time, unit, cpu, unit, iterations, baseline_ns, calls, frame_ns, ratio.
  sed 's/\x1b\[[0-9;]*m//g; s/\r$//' | awk '/BM_Dispatch\/manual_time_median/ { print $9, $10 }'
}
dispatch_args=(--benchmark_filter=BM_Dispatch --benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
# windows_dispatch ARCH: the Windows build's figure, its DLLs beside it.
windows_dispatch() {
  local build=$root/build-windows/$1
  (cd "$build/bench" && WINEPATH="Z:${build//\//\\}" "$root/scripts/lib/wine-run.sh" ./vantor2-bench.exe \
    "${dispatch_args[@]}" 2>/dev/null | median_frame_ns)
}
linux_dispatch=$("$root/build/bench/vantor2-bench" "${dispatch_args[@]}" 2>/dev/null | median_frame_ns)
win64_dispatch=$(windows_dispatch x86_64)
win32_dispatch=none
[[ $VANTOR_WOW64 != 1 ]] || win32_dispatch=$(windows_dispatch i686)

# The mean of the frame rates the title shows from 5 s to 40 s of the example.
example_fps() {
  local folder=$1; shift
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
cp -r "$root/build/example-demo" "$work/linux"
for arch in x86_64 i686; do
  cp -r "$root/build-windows/$arch/example-demo" "$work/$arch"
  cp "$root/build-windows/$arch/vantor2-player.exe" "$root/build-windows/$arch"/*.dll "$work/$arch/"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "none" }'; }
linux_rounds=() win64_rounds=() win32_rounds=()
for round in $(seq 1 "${ROUNDS:-3}"); do
  linux_rounds+=("$(cd "$work/linux" && SDL_AUDIODRIVER=dummy example_fps . "$root/build/vantor2-player" -w)")
  win64_rounds+=("$(cd "$work/x86_64" && example_fps . "$root/scripts/lib/wine-run.sh" vantor2-player.exe -w)")
  if [[ $VANTOR_WOW64 == 1 ]]; then
    win32_rounds+=("$(cd "$work/i686" && example_fps . "$root/scripts/lib/wine-run.sh" vantor2-player.exe -w)")
  else
    win32_rounds+=(none)
  fi
  echo "round $round: Linux ${linux_rounds[-1]} fps, Windows x86-64 ${win64_rounds[-1]} fps (ratio" \
    "$(ratio "${win64_rounds[-1]}" "${linux_rounds[-1]}")), Windows x86 ${win32_rounds[-1]} fps (ratio" \
    "$(ratio "${win32_rounds[-1]}" "${linux_rounds[-1]}"))"
done
linux_fps=$(printf '%s\n' "${linux_rounds[@]}" | median)
win64_fps=$(printf '%s\n' "${win64_rounds[@]}" | median)
win32_fps=$(printf '%s\n' "${win32_rounds[@]}" | grep -v none | median)

# Google Benchmark writes "12.3k" for thousands.
strip_k() { awk -v v="$1" 'BEGIN { if (v == "" || v == "none") print "none"; else if (v ~ /k$/) printf "%.0f", substr(v, 1, length(v) - 1) * 1000; else printf "%.0f", v }'; }
lw=$(strip_k "${linux_dispatch% *}") w64=$(strip_k "${win64_dispatch% *}") w32=$(strip_k "${win32_dispatch% *}")
own() { [[ $1 == *' '* ]] && printf '%.2f' "${1#* }" || echo none; }
[[ $VANTOR_WOW64 == 1 ]] || echo "bench-windows: no 32-bit code runs here: the x86 build was not measured" >&2
row() { printf '%-56s %8s %8s %6s %8s %6s %s\n' "$@"; }
row "figure" "Linux" "Win64" "ratio" "Win32" "ratio" "goal"
row "dispatch: PlayFrame, ns per frame (median of 5)" "$lw" "$w64" "$(ratio "$w64" "$lw")" "$w32" "$(ratio "$w32" "$lw")" "<= 1.50"
row "dispatch: PlayFrame / the same build's baseline frame" "$(own "$linux_dispatch")" "$(own "$win64_dispatch")" "" \
  "$(own "$win32_dispatch")" "" ""
row "example demo: frames per second (median of the rounds)" "$linux_fps" "$win64_fps" "$(ratio "$win64_fps" "$linux_fps")" \
  "$win32_fps" "$(ratio "$win32_fps" "$linux_fps")" ">= 0.90"
