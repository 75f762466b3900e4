#!/usr/bin/env bash
# The Linux release on a machine without the project's libraries: makes the example demo's
# release with vantor2-release (the player, data/, the plug-ins, and in lib/ the libraries a
# desktop lacks, copied as release-bundle copies them; release-bundle also checks that nothing
# needs more than the desktop's C library), then plays it to its end in a clean Debian 12 root
# (debootstrap's minimal base and a desktop's libraries only, scripts/lib/clean-root-packages.txt)
# under a virtual X server, started from another working folder, and compares what a probe
# plug-in in it received with the same demo played by the build's player outside the root, at
# the same time.
#
# The root is made once and cached as a tarball in ~/.cache/vantor2/clean-root/<hash of its
# package list>; each run unpacks a fresh copy. The root is entered with chroot in a mount
# namespace of its own, so the bind mounts (the X socket, the release) vanish with it.
#
# Exit status 3, after a loud message, when it cannot run here (not root, or debootstrap or
# Debian's mirror out of reach); any other failure is a failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
work=$build/linux-release

skip() {
  echo "test-linux-release: ******************************************************************" >&2
  echo "test-linux-release: THE LINUX RELEASE TEST IS SKIPPED: $1" >&2
  echo "test-linux-release: ******************************************************************" >&2
  exit 3
}

# The environment each player gets, the same inside and outside the root: nothing of the
# caller's (no LD_LIBRARY_PATH), the display, and SDL's silent audio.
player_env() {
  player_env=(DISPLAY="$DISPLAY" XAUTHORITY="$1" HOME=/tmp PATH=/usr/bin:/bin
              SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1)
}

# Inside the mount namespace: the X socket and the release bound into the root, then the player
# started in it, in RELEASE_WORK_DIR. The long timeout only keeps a player that hangs
# (a message box waiting for a click) from holding the run for ever.
if [[ ${1:-} == --in-namespace ]]; then
  clean=$2 release=$3
  mkdir -p "$clean/tmp/.X11-unix" "$clean/opt/release" "$clean/tmp/work"
  # A display reached over TCP has no socket folder; the root shares the network with it.
  [[ ! -d /tmp/.X11-unix ]] || mount --bind /tmp/.X11-unix "$clean/tmp/.X11-unix"
  mount --bind "$release" "$clean/opt/release"
  mount -t proc proc "$clean/proc"
  player_env /tmp/xauthority
  exec timeout 300 chroot "$clean" /usr/bin/env -i -C "$RELEASE_WORK_DIR" "${player_env[@]}" \
    /opt/release/vantor2-player -w
fi

# Under the virtual display: both players at once (the demo plays in real time), then the
# probe's calls compared.
if [[ ${1:-} == --under-display ]]; then
  clean=$work/root release=$work/release
  : >"$clean/tmp/xauthority"
  [[ -n "${XAUTHORITY:-}" && -f "$XAUTHORITY" ]] && cp "$XAUTHORITY" "$clean/tmp/xauthority"
  player_env "${XAUTHORITY:-}"
  timeout 300 env -i -C "$work/outside" "${player_env[@]}" "$build/vantor2-player" -w 2>"$work/outside.err" &
  outside=$!
  inside_status=0
  unshare --mount --fork "$0" --in-namespace "$clean" "$release" 2>"$work/inside.err" || inside_status=$?
  outside_status=0
  wait "$outside" || outside_status=$?
  [[ $inside_status -eq 0 ]] || {
    tail -20 "$work/inside.err" >&2
    echo "test-linux-release: the release FAILED in the clean root (exit $inside_status)" >&2
    exit 1
  }
  [[ $outside_status -eq 0 ]] || {
    tail -20 "$work/outside.err" >&2
    echo "test-linux-release: the build's player FAILED outside the root (exit $outside_status)" >&2
    exit 1
  }
  # What the probe received, every text once: its start-up calls and the lines of its scenes
  # (six seconds and longer, which every run reaches however loaded the machine), not the times
  # nor the blocks, which differ from run to run.
  digest() { grep -E '^probe [^:]*: (InitDLL|AssignController|ExecuteDLL|FreeDLL) ' "$1" | sort -u; }
  digest "$work/inside.err" >"$work/inside.calls"
  digest "$work/outside.err" >"$work/outside.calls"
  grep -q ' ExecuteDLL ' "$work/inside.calls" || {
    echo "test-linux-release: the probe received no ExecuteDLL in the clean root" >&2
    exit 1
  }
  diff -u "$work/outside.calls" "$work/inside.calls" || {
    echo "test-linux-release: the plug-in calls in the clean root DIFFER from the build's player's" >&2
    exit 1
  }
  echo "test-linux-release: the release played to its end in the clean root; its $(wc -l <"$work/inside.calls") distinct plug-in calls equal the build's player's"
  exit 0
fi

[[ $(id -u) -eq 0 ]] || skip "making and entering the clean root needs root"
"$root/scripts/setup.sh" "$root/scripts/lib/packages-linux-release.txt" ||
  skip "debootstrap and zstd (scripts/lib/packages-linux-release.txt) could not be installed"

started=$SECONDS
step() { echo "test-linux-release: $1 after $((SECONDS - started))s"; }
# Up to date after scripts/test.sh's build; built here when the phase runs alone.
"$root/scripts/build.sh" vantor2-player vantor2-release example_demo release-bundle >/dev/null

# The clean root, from the mirror this machine's apt uses for bookworm.
mirror=$(grep -h -A3 -E '^(URIs|Suites):' /etc/apt/sources.list.d/*.sources 2>/dev/null |
  awk '/^URIs:/ {uri=$2} /^Suites:/ && / bookworm( |$)/ && uri {print uri; exit}')
if [[ -z "$mirror" ]]; then
  mirror=$(awk '$1 == "deb" && $3 == "bookworm" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
fi
mirror=${mirror:-http://deb.debian.org/debian}
mapfile -t clean_packages < <(grep -v -e '^#' -e '^[[:space:]]*$' "$root/scripts/lib/clean-root-packages.txt")
include=$(IFS=,; echo "${clean_packages[*]}")
key=$(printf 'bookworm minbase %s\n' "$include" | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vantor2/clean-root/$key
tarball=$cache/root.tar.zst
if [[ ! -f "$tarball" ]]; then
  mkdir -p "$cache"
  making=$(mktemp -d "$cache/making.XXXXXX")
  trap 'rm -rf "$making"' EXIT
  if ! debootstrap --variant=minbase --include="$include" bookworm "$making/root" "$mirror" >"$making/log" 2>&1; then
    tail -20 "$making/log" >&2
    if grep -q -E "Failed getting release file|Couldn't download|Could not resolve|Temporary failure|Connection refused|Unable to fetch" "$making/log"; then
      skip "debootstrap could not reach $mirror"
    fi
    echo "test-linux-release: debootstrap FAILED" >&2
    exit 1
  fi
  rm -f "$making"/root/var/cache/apt/archives/*.deb
  tar -C "$making/root" --numeric-owner -I 'zstd -T0 -3' -cf "$making/root.tar.zst" .
  mv "$making/root.tar.zst" "$tarball"  # whole or not at all, for a run beside this one
  rm -rf "$making"
  trap - EXIT
  step "clean root made from $mirror and cached in $cache"
fi

# A fresh copy of the root, and the release beside it.
rm -rf "$work"
mkdir -p "$work/root" "$work/release/plugins" "$work/outside/plugins"
tar -C "$work/root" --numeric-owner -I zstd -xf "$tarball"
step "clean root unpacked"

# The release as an author makes it: vantor2-release's Linux archive of the example (the player,
# its data and plug-ins, the libraries that travel, checked before it is written), unpacked. The
# probe plug-in then stands in for the text plug-in, in the release and in the comparison's
# folder, so that what the plug-ins receive can be compared.
release=$work/release
example=$build/example-demo
"$build/vantor2-release" --linux --name example -o "$work/archive" "$root/examples/demo" >"$work/release-tool.log" 2>&1 ||
  { cat "$work/release-tool.log" >&2; echo "test-linux-release: vantor2-release FAILED" >&2; exit 1; }
rm -rf "$release"
tar -C "$work" -xzf "$work/archive/example-linux-x86_64.tar.gz"
mv "$work/example-linux-x86_64" "$release"
cp -L "$example/plugins/probe.so" "$release/plugins/text.so"
"$build/lib/release_bundle/release-bundle" check "$release/vantor2-player" "$release"/plugins/*.so "$release"/lib/* >/dev/null
cp -rL "$example/data" "$work/outside/"
cp -L "$release"/plugins/*.so "$work/outside/plugins/"
step "release made by vantor2-release and unpacked, nothing in it above the desktop's C library"

# The folder the player starts in, inside the root: another than the release's, as a shortcut or
# a command line starts it; it plays the demo beside itself.
export RELEASE_WORK_DIR=/tmp/work
"$root/scripts/lib/with-display.sh" "$0" --under-display
step "the release played in the clean root"
