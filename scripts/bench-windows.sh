#!/usr/bin/env bash
# The Windows player's speed under Wine beside the Linux player's, on this machine, one after the
# other under the same virtual X server:
#   - the dispatch benchmark (vantor2-bench's BM_Dispatch) of both builds, five repetitions each;
#   - the example demo's frame rate: each player plays it windowed from start to end, and the
#     frame rate its title shows is read once a second from 5 s to 40 s. The two players take
#     turns, ROUNDS times (3 unless set), so that a change in the machine's load falls on both;
#     each round's ratio is printed, and the table compares the medians.
# Needs scripts/build.sh and scripts/phases/build-windows.sh x86_64 to have run; prints one table.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} != --under-display ]]; then
  cmake --build "$root/build" --parallel "$(nproc)" --target vantor2-bench vantor2-player example_demo >/dev/null
  cmake --build "$root/build-windows/x86_64" --parallel "$(nproc)" --target vantor2-bench vantor2-player example_demo >/dev/null
  exec "$root/scripts/lib/with-display.sh" "$0" --under-display
fi

source "$root/scripts/lib/wine-session.sh"
wine_session_start
work=$(mktemp -d)
trap 'wine_session_end; rm -rf "$work"' EXIT
windows=$root/build-windows/x86_64
export WINEPATH="Z:${windows//\//\\}"

# The median frame_ns of BM_Dispatch from a benchmark's console output.
median_frame_ns() {
  # Columns: name, time, unit, cpu, unit, iterations, baseline_ns, calls, frame_ns, ratio.
  awk '/BM_Dispatch\/manual_time_median/ { print $9 }'
}
linux_dispatch=$("$root/build/bench/vantor2-bench" --benchmark_filter=BM_Dispatch --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | median_frame_ns)
windows_dispatch=$(cd "$windows/bench" && "$root/scripts/lib/wine-run.sh" ./vantor2-bench.exe --benchmark_filter=BM_Dispatch \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | median_frame_ns)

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
cp -r "$windows/example-demo" "$work/windows"
cp "$windows/vantor2-player.exe" "$windows"/*.dll "$work/windows/"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 > 0) printf "%.2f", a / b; else print "-" }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "none" }'; }
linux_rounds=() windows_rounds=()
for round in $(seq 1 "${ROUNDS:-3}"); do
  linux_rounds+=("$(cd "$work/linux" && SDL_AUDIODRIVER=dummy example_fps . "$root/build/vantor2-player" -w)")
  windows_rounds+=("$(cd "$work/windows" && example_fps . "$root/scripts/lib/wine-run.sh" vantor2-player.exe -w)")
  echo "round $round: Linux ${linux_rounds[-1]} fps, Windows ${windows_rounds[-1]} fps," \
    "ratio $(ratio "${windows_rounds[-1]}" "${linux_rounds[-1]}")"
done
linux_fps=$(printf '%s\n' "${linux_rounds[@]}" | median)
windows_fps=$(printf '%s\n' "${windows_rounds[@]}" | median)

strip_k() { sed 's/k$//' <<<"$1" | awk '{ printf "%.0f", $1 * 1000 }'; }
lw=$(strip_k "$linux_dispatch") ww=$(strip_k "$windows_dispatch")
printf '%-58s %10s %10s %8s %s\n' "figure" "Linux" "Windows" "ratio" "goal"
printf '%-58s %10s %10s %8s %s\n' "dispatch: PlayFrame, ns per frame (median of 5)" "$lw" "$ww" "$(ratio "$ww" "$lw")" "<= 1.50"
printf '%-58s %10s %10s %8s %s\n' "example demo: frames per second (median of the rounds)" "$linux_fps" "$windows_fps" \
  "$(ratio "$windows_fps" "$linux_fps")" ">= 0.90"
