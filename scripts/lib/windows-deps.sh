#!/usr/bin/env bash
# Builds the libraries the Windows player links (SDL2, libogg, libvorbis, mpg123, libopenmpt,
# FreeType, libzip, Google Benchmark) for one architecture from Debian 12's own source packages
# and prints the folder that holds them. All are static libraries but mpg123, whose licence (LGPL
# 2.1) wants it replaceable: it is a DLL (bin/libmpg123.dll) that travels beside the player.
#
#   scripts/lib/windows-deps.sh x86_64|i686
#
# The result is cached in ~/.cache/vantor2/windows-deps/<arch>/<hash> (VANTOR_DEPS_CACHE moves
# the cache), keyed by this script, the toolchain files, the source packages' versions and the
# compiler's version, so a second run on the same machine builds nothing. A build goes into a
# temporary folder and is moved into place only when complete, so a half-built folder is never
# used. The sources come through `apt-get source` with a deb-src entry for bookworm: apt checks
# each file against the signed archive index. JOBS sets the parallel compile jobs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
arch=${1:?usage: windows-deps.sh x86_64|i686}
case "$arch" in x86_64|i686) ;; *) echo "windows-deps: unknown architecture '$arch'" >&2; exit 2 ;; esac
triple=$arch-w64-mingw32
toolchain=$root/cmake/toolchain-mingw-$arch.cmake
jobs=${JOBS:-$(nproc)}
cache=${VANTOR_DEPS_CACHE:-$HOME/.cache/vantor2/windows-deps}
packages=(libsdl2 libogg libvorbis mpg123 libopenmpt freetype libzip benchmark)
log() { echo "windows-deps[$arch]: $*" >&2; }

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# The source index of the same Debian release; its versions are bookworm's, signed like the rest.
sources_entry=/etc/apt/sources.list.d/vantor2-deb-src.sources
if ! apt-cache showsrc libogg 2>/dev/null | grep -q '^Version:'; then
  log "adding a deb-src entry for bookworm ($sources_entry)"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo[@]}" tee "$sources_entry" >/dev/null
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
fi

source_version() {
  apt-cache showsrc --only-source "$1" | awk '/^Version:/ { print $2; exit }'
}
declare -A version
for p in "${packages[@]}"; do
  version[$p]=$(source_version "$p")
  [[ -n ${version[$p]} ]] || { log "no source package $p in the index"; exit 1; }
done

key=$( {
  cat "$0" "$toolchain" "$root/cmake/toolchain-mingw-common.cmake"
  for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done
  "$triple-g++-posix" --version | head -n1
} | sha256sum | cut -c1-16)
prefix=$cache/$arch/$key
if [[ -f $prefix/.complete ]]; then
  log "cached: $prefix"
  echo "$prefix"
  exit 0
fi

# Downloads are shared by both architectures.
downloads=$cache/sources
mkdir -p "$downloads" "$cache/$arch"
fetch() {  # fetch PACKAGE: leaves its .dsc and files in $downloads, each checked against the .dsc
  local p=$1 v=${version[$1]} dsc
  dsc=$downloads/${p}_${v#*:}.dsc
  if [[ ! -f $dsc ]]; then
    log "downloading the source of $p $v"
    # apt checks every file it fetches against the signed index. mpg123's .dsc names an upstream
    # signature that the archive lacks, so apt exits 100 after fetching everything else.
    (cd "$downloads" && apt-get source --download-only -qq "$p=$v" >&2) || true
    [[ -f $dsc ]] || { log "apt-get source $p=$v fetched no .dsc"; exit 1; }
  fi
  local sum size name
  while read -r sum size name; do
    if [[ ! -f $downloads/$name ]]; then
      [[ $name == *.asc ]] && continue
      log "$name is missing"; exit 1
    fi
    echo "$sum  $downloads/$name" | sha256sum -c --quiet - >&2 || { log "$name does not match $dsc"; exit 1; }
  done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF == 3' "$dsc")
  echo "$dsc"
}

work=$(mktemp -d "$cache/$arch/.build-$key-XXXXXX")
trap 'rm -rf "$work"' EXIT
stage=$work/stage          # `make install DESTDIR=$stage` puts the files at $stage$prefix
staged=$stage$prefix
export PKG_CONFIG_LIBDIR=$staged/lib/pkgconfig
export PKG_CONFIG_SYSROOT_DIR=$stage
# ccache, when there, with paths taken relative to the build folder, whose name changes each run.
export CCACHE_BASEDIR=$work CCACHE_NOHASHDIR=1
cc=("$triple-gcc-posix") cxx=("$triple-g++-posix")
if command -v ccache >/dev/null; then cc=(ccache "${cc[@]}") cxx=(ccache "${cxx[@]}"); fi

unpack() {  # unpack PACKAGE: prints the unpacked source folder
  local dsc dir=$work/src/$1
  dsc=$(fetch "$1")
  mkdir -p "$work/src"
  # The files were checked above; the .asc apt could not fetch would fail dpkg-source's own check.
  dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
  echo "$dir"
}

cmake_package() {  # cmake_package PACKAGE [CMAKE OPTIONS...]
  local p=$1 src start=$SECONDS; shift
  src=$(unpack "$p")
  cmake -S "$src" -B "$work/build/$p" -G "Unix Makefiles" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVANTOR_WINDOWS_DEPS="$staged" \
    -DCMAKE_C_COMPILER_LAUNCHER="$(command -v ccache || true)" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$work/$p.log" 2>&1 ||
    { tail -n 40 "$work/$p.log" >&2; log "configuring $p failed"; exit 1; }
  { cmake --build "$work/build/$p" --parallel "$jobs" &&
    DESTDIR=$stage cmake --install "$work/build/$p"; } >>"$work/$p.log" 2>&1 ||
    { tail -n 40 "$work/$p.log" >&2; log "building $p failed"; exit 1; }
  log "$p ${version[$p]}: $((SECONDS - start)) s"
}

log "building into $prefix ($jobs jobs)"
total_start=$SECONDS
cmake_package libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
cmake_package libvorbis -DBUILD_TESTING=OFF
mpg123_src=$(unpack mpg123)
start=$SECONDS
cmake -S "$mpg123_src/ports/cmake" -B "$work/build/mpg123" -G "Unix Makefiles" -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_C_COMPILER_LAUNCHER="$(command -v ccache || true)" \
  -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF >"$work/mpg123.log" 2>&1 &&
  cmake --build "$work/build/mpg123" --parallel "$jobs" >>"$work/mpg123.log" 2>&1 &&
  DESTDIR=$stage cmake --install "$work/build/mpg123" >>"$work/mpg123.log" 2>&1 ||
  { tail -n 40 "$work/mpg123.log" >&2; log "building mpg123 failed"; exit 1; }
log "mpg123 ${version[mpg123]}: $((SECONDS - start)) s"

# libopenmpt: autotools; only the library, against the ogg, vorbis and mpg123 above. -O2 without
# -g, since the default debug information makes a 121 MB archive.
openmpt_src=$(unpack libopenmpt)
start=$SECONDS
mkdir -p "$work/build/libopenmpt"
(cd "$work/build/libopenmpt" &&
  "$openmpt_src/configure" --host="$triple" --prefix="$prefix" CC="${cc[*]}" CXX="${cxx[*]}" \
    CFLAGS=-O2 CXXFLAGS=-O2 --disable-shared --enable-static --disable-openmpt123 \
    --disable-examples --disable-tests --disable-doxygen-doc --without-zlib --without-portaudio \
    --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac &&
  make -j"$jobs" && make install DESTDIR="$stage") >"$work/libopenmpt.log" 2>&1 ||
  { tail -n 40 "$work/libopenmpt.log" >&2; log "building libopenmpt failed"; exit 1; }
log "libopenmpt ${version[libopenmpt]}: $((SECONDS - start)) s"

cmake_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
cmake_package freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_package libzip -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
  -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triple/include"
# Debian's rules give the version, which the build would otherwise ask git for.
benchmark_version=${version[benchmark]#*:}
cmake_package benchmark -DGIT_VERSION="${benchmark_version%%-*}" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON

# The licences travel with the release (scripts/package-windows.sh).
mkdir -p "$staged/share/licenses"
for p in "${packages[@]}"; do
  cp "$work/src/$p/debian/copyright" "$staged/share/licenses/$p.copyright"
done
for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done >"$staged/versions.txt"
touch "$staged/.complete"
rm -rf "$prefix"
mv "$staged" "$prefix"
# Builds under other keys (an older recipe or compiler) are never used again.
for old in "$cache/$arch"/*; do
  [[ $old == "$prefix" || ! -f $old/.complete ]] || rm -rf "$old"
done
log "built in $((SECONDS - total_start)) s: $prefix"
echo "$prefix"
