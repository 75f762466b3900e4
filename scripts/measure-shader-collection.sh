#!/usr/bin/env bash
# Measures which shaders of a collection the shader plug-in runs as they are stored.
#     scripts/measure-shader-collection.sh [--build DIR] SHADERS [IMAGE...]
# SHADERS is a folder of shader files as a collection keeps them (its buffers, common parts and
# includes beside them); each IMAGE (a path inside SHADERS; by default every *.glsl, *.frag and
# *.fs file directly in it) is drawn by a one-line demo, `plugins/shader.so IMAGE`, captured by
# DIR's vantor2-capture (build/ by default) at 800x600, 5 frames a second for one second, with
# Mesa's software renderer and no display. A shader runs when
#   - its files read and compile (no "does not compile", "does not link" or "cannot read" from
#     the plug-in),
#   - one of its frames is not all one colour,
#   - and no frame takes longer than 5 s (the capture's watchdog ends it otherwise).
# One line a shader goes to standard output (its name, "runs" or why not, seconds per frame),
# then the count; the capture's own words for each are kept in OUT (a temporary folder unless
# MEASURE_OUT names one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if [[ "${1:-}" == --build ]]; then
    build=$(cd "$2" && pwd)
    shift 2
fi
[[ $# -ge 1 ]] || { echo "usage: $0 [--build DIR] SHADERS [IMAGE...]" >&2; exit 2; }
shaders=$(cd "$1" && pwd)
shift
capture="$build/vantor2-capture"
plugin="$build/example-demo/plugins/shader.so"
for f in "$capture" "$plugin"; do
    [[ -x "$f" || -f "$f" ]] || { echo "$0: $f is missing: build it first (scripts/build.sh tools)" >&2; exit 2; }
done
command -v python3 >/dev/null || { echo "$0: needs python3 (scripts/setup.sh installs it)" >&2; exit 2; }

images=("$@")
if [[ ${#images[@]} -eq 0 ]]; then
    while IFS= read -r -d '' f; do images+=("${f#"$shaders"/}"); done \
        < <(find "$shaders" -maxdepth 1 -type f \( -name '*.glsl' -o -name '*.frag' -o -name '*.fs' \) -print0 | sort -z)
fi
out=${MEASURE_OUT:-$(mktemp -d)}
mkdir -p "$out"

# Succeeds when every frame named is all one colour. The capture writes its PNGs with the "up"
# filter (lib/png), so a picture is one colour exactly when its first row is and every later
# row repeats the one above; rows with another filter are decoded in full.
one_colour() {
    python3 - "$@" <<'EOF'
import struct, sys, zlib

def uniform(path):
    data = open(path, "rb").read()
    at, idat, width, height, channels = 8, b"", 0, 0, 4
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            channels = {2: 3, 6: 4, 0: 1, 4: 2}[colour]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    previous = bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 2 and y > 0:
            if any(row):
                return False  # differs from the row above
            continue
        if kind in (1, 3, 4):
            for i in range(stride):
                left = row[i - channels] if i >= channels else 0
                up, corner = previous[i], previous[i - channels] if i >= channels else 0
                if kind == 1:
                    row[i] = (row[i] + left) & 255
                elif kind == 3:
                    row[i] = (row[i] + (left + up) // 2) & 255
                else:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        # Filter 0, and "up" on the first row (over zeros), are the bytes themselves.
        if bytes(row) != bytes(row[:channels]) * width or (y > 0 and bytes(row) != previous):
            return False
        previous = bytes(row)
    return True

sys.exit(0 if all(uniform(p) for p in sys.argv[1:]) else 1)
EOF
}

runs=0
total=0
for image in "${images[@]}"; do
    total=$((total + 1))
    name=$(basename "$image")
    demo="$out/$total"
    rm -rf "$demo"
    mkdir -p "$demo/data" "$demo/plugins"
    cp "$plugin" "$demo/plugins/shader.so"
    # The collection's files under names without blanks (a script line's file name ends at one).
    cp -r "$shaders" "$demo/shaders"
    line_file="shaders/${image// /_}"
    [[ "shaders/$image" == "$line_file" ]] || mv "$demo/shaders/$image" "$demo/$line_file"
    cat > "$demo/demo.toml" <<EOF
title = "shader"

[[scenes]]
name = "Shader"
blocks = [{from = "0s", to = "10s"}]

[[scenes.layers]]
name = "Shader"
lines = ["plugins/shader.so $line_file"]
EOF
    (cd "$demo" && "$build/vantor2-demo" build -q demo.toml)
    start=$(date +%s.%N)
    status=0
    (cd "$demo" && LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy timeout 120 "$capture" --fps 5 --to 1 --size 800x600 \
        --watchdog 5 frames) > "$demo/said.txt" 2>&1 || status=$?
    frames=$(find "$demo/frames" -name 'frame-*.png' 2>/dev/null | wc -l)
    per_frame=$(awk -v s="$start" -v e="$(date +%s.%N)" -v n="$frames" 'BEGIN { print n ? sprintf("%.2f", (e - s) / n) : "-" }')
    if grep -q "does not compile\|does not link" "$demo/said.txt"; then
        result="does not compile"
    elif grep -q "shader.so: .*cannot read\|has no part" "$demo/said.txt"; then
        result="a file it names does not read"
    elif ((status != 0)); then
        result="capture ended with status $status (a frame over 5 s, or a crash)"
    elif ((frames == 0)); then
        result="no frames"
    elif one_colour "$demo"/frames/frame-*.png; then
        result="all one colour"
    else
        result="runs"
        runs=$((runs + 1))
    fi
    printf '%s\t%s\t%s s/frame\n' "$name" "$result" "$per_frame"
done
echo "runs: $runs of $total (the capture's words in $out/N/said.txt)"
